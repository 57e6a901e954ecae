/*
 * Creates bitmaps, works out their row layout, and reads and writes single pixels. PixelBytes and
 * RowBytes size a bitmap and refuse bad dimensions before NewBitmap allocates it and registers it
 * as a handle. Pixels are reached through a PixelBuffer, which hides whether the rows run up or
 * down in memory. A resource block is either converted into a new bitmap or borrowed in place; a
 * borrowing bitmap is read through View and gets its own 32-bit rows on the first successful call
 * of Own.
 */
#include "platform/win/gdi/Bitmap.h"

#include "platform/win/base/AllocationFaults.h"
#include "platform/win/base/GdiObserver.h"
#include "platform/win/gdi/BitBlt.h"

#include <cstring>
#include <limits>
#include <new>
#include <optional>

namespace win::gdi {

namespace {

// Larger pictures are refused before anything is allocated.
constexpr std::uint64_t kMaxPixelBytes = std::uint64_t{1} << 28;

// Rounds a row up to whole 32-bit units, or 16-bit ones for a monochrome bitmap that is not a DIB.
// Five 24-bit pixels are 120 bits, so 4 units or 16 bytes; 17 monochrome pixels take 2 units of 16
// bits, 4 bytes.
std::optional<int> RowBytes(int width, PixelFormat f, bool dib)
{
    std::uint64_t bits = static_cast<std::uint64_t>(width) * BitsPerPixel(f);
    std::uint64_t align = (dib || f != PixelFormat::Mono1) ? 32 : 16;
    std::uint64_t bytes = (bits + align - 1) / align * (align / 8);
    if (bytes > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(bytes);
}

// The bytes of a bitmap's pixels; nullopt for an invalid or refused size.
std::optional<std::uint64_t> PixelBytes(int width, int height, PixelFormat format, bool dib)
{
    if (width <= 0 || height <= 0)
        return std::nullopt;
    std::optional<int> rowBytes = RowBytes(width, format, dib);
    if (!rowBytes)
        return std::nullopt;
    // Both factors fit in 31 bits, so the product cannot wrap. A 32-bit bitmap of 8192 x 8192 is
    // exactly 2^28 bytes and still passes.
    std::uint64_t total = static_cast<std::uint64_t>(*rowBytes) * static_cast<std::uint64_t>(height);
    if (total > kMaxPixelBytes)
        return std::nullopt;
    return total;
}

// Describes the storage top row first. For three bottom-up rows of 16 bytes, top is storage + 32
// and step is -16, so Row(2) lands on the first byte. The view does not own the storage and must
// not outlive it.
PixelBuffer OwnRows(const BitmapObject& bm)
{
    PixelBuffer p;
    p.width = bm.width;
    p.height = bm.height;
    p.format = bm.format;
    if (bm.bottomUp) {
        p.top = bm.storage.get() + static_cast<std::ptrdiff_t>(bm.height - 1) * bm.widthBytes;
        p.step = -bm.widthBytes;
    } else {
        p.top = bm.storage.get();
        p.step = bm.widthBytes;
    }
    return p;
}

}  // namespace

int BitsPerPixel(PixelFormat f)
{
    switch (f) {
    case PixelFormat::Mono1:
        return 1;
    case PixelFormat::Bgr24:
        return 24;
    case PixelFormat::Bgrx32:
        return 32;
    }
    return 0;
}

COLORREF ReadPixel(const PixelBuffer& p, int x, int y)
{
    const std::uint8_t* row = p.Row(y);
    switch (p.format) {
    case PixelFormat::Mono1:
        // The leftmost pixel is the highest bit: x = 10 reads byte 1 with mask 0x20.
        return (row[x >> 3] & (0x80 >> (x & 7))) ? RGB(255, 255, 255) : RGB(0, 0, 0);
    case PixelFormat::Bgr24:
        return RGB(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
    case PixelFormat::Bgrx32:
        return RGB(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
    }
    return 0;
}

void WritePixel(const PixelBuffer& p, int x, int y, COLORREF c)
{
    std::uint8_t* row = p.Row(y);
    switch (p.format) {
    case PixelFormat::Mono1: {
        // 384 is 3 * 128: a grey of 128 sums to 384 and turns white, 127 sums to 381 and turns
        // black.
        bool white = GetRValue(c) + GetGValue(c) + GetBValue(c) >= 384;
        std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
        row[x >> 3] = static_cast<std::uint8_t>(white ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit));
        break;
    }
    case PixelFormat::Bgr24:
        row[x * 3] = GetBValue(c);
        row[x * 3 + 1] = GetGValue(c);
        row[x * 3 + 2] = GetRValue(c);
        break;
    case PixelFormat::Bgrx32:
        row[x * 4] = GetBValue(c);
        row[x * 4 + 1] = GetGValue(c);
        row[x * 4 + 2] = GetRValue(c);
        row[x * 4 + 3] = 0;
        break;
    }
}

PixelBuffer BitmapObject::View() const
{
    if (borrowed)
        return *borrowed;
    return OwnRows(*this);
}

// The borrowed rows are dropped last, after they have been converted, so each failure return
// leaves the bitmap still borrowing. The new bytes need no clearing because 32-bit rows have no
// padding and CopyPixels writes all of them. Views taken before the conversion still point at the
// resource's rows.
std::optional<PixelBuffer> BitmapObject::Own()
{
    if (!borrowed)
        return OwnRows(*this);
    const std::size_t total = static_cast<std::size_t>(widthBytes) * static_cast<std::size_t>(height);
    if (!AllocationAllowed(total))
        return std::nullopt;
    storage.reset(new (std::nothrow) std::uint8_t[total]);
    if (!storage)
        return std::nullopt;
    PixelBuffer own = OwnRows(*this);
    CopyPixels(*borrowed, 0, 0, own, 0, 0, width, height, MonoMapping{});
    borrowed.reset();
    return own;
}

HBITMAP NewBitmap(int width, int height, PixelFormat format, bool dibSection, bool bottomUp, BitmapBytes bytes)
{
    std::optional<std::uint64_t> total = PixelBytes(width, height, format, dibSection);
    if (!total || !AllocationAllowed(static_cast<std::size_t>(*total)))
        return nullptr;
    auto bitmap = std::make_unique<BitmapObject>();
    bitmap->storage.reset(new (std::nothrow) std::uint8_t[*total]);
    if (!bitmap->storage)
        return nullptr;
    if (bytes == BitmapBytes::Zeroed)
        std::memset(bitmap->storage.get(), 0, *total);
    bitmap->width = width;
    bitmap->height = height;
    bitmap->format = format;
    // PixelBytes has already accepted the same width, format and row rule, so RowBytes has a value
    // here.
    bitmap->widthBytes = *RowBytes(width, format, dibSection);
    bitmap->dibSection = dibSection;
    bitmap->bottomUp = bottomUp;
    return static_cast<HBITMAP>(InsertObject(std::move(bitmap)));
}

}  // namespace win::gdi

namespace win {

HBITMAP CreateBitmapFromResourceBlock(std::span<const BYTE> block, BlockUse use)
{
    using namespace gdi;
    BITMAPINFOHEADER h;
    if (block.size() < sizeof h)
        return nullptr;
    // Copied out because the block is plain bytes with no promised alignment for the header
    // struct.
    std::memcpy(&h, block.data(), sizeof h);
    if (h.biSize < sizeof h || h.biSize > block.size() || h.biPlanes != 1 || h.biCompression != BI_RGB)
        return nullptr;
    if (h.biBitCount != 24 && h.biBitCount != 32)
        return nullptr;
    // The smallest LONG has no positive counterpart, so negating it below would overflow.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == std::numeric_limits<LONG>::min())
        return nullptr;
    bool bottomUp = h.biHeight > 0;
    int height = bottomUp ? h.biHeight : -h.biHeight;
    // A colour table is not used at these depths, but when present it lies
    // between the header and the rows.
    std::uint64_t offset = std::uint64_t{h.biSize} + std::uint64_t{h.biClrUsed} * sizeof(RGBQUAD);
    std::uint64_t rowBytes = (static_cast<std::uint64_t>(h.biWidth) * h.biBitCount + 31) / 32 * 4;
    // Cannot wrap: even the largest width and height at 32 bits stay just under 2^64.
    std::uint64_t need = rowBytes * static_cast<std::uint64_t>(height);
    if (h.biSizeImage != 0 && h.biSizeImage < need)
        return nullptr;
    // The offset is tested first, so the unsigned subtraction cannot go below zero.
    if (offset > block.size() || need > block.size() - offset)
        return nullptr;

    // A block's rows as they lie in it; nothing writes through this view.
    PixelBuffer rows;
    rows.width = h.biWidth;
    rows.height = height;
    rows.format = h.biBitCount == 32 ? PixelFormat::Bgrx32 : PixelFormat::Bgr24;
    rows.step = bottomUp ? -static_cast<std::ptrdiff_t>(rowBytes) : static_cast<std::ptrdiff_t>(rowBytes);
    rows.top = const_cast<std::uint8_t*>(block.data() + offset) + (bottomUp ? rowBytes * (height - 1) : 0);

    if (use == BlockUse::Borrowed) {
        // Nothing is allocated yet, but the later 32-bit copy is sized now, so a picture too large
        // for Own to convert is refused here, as it is on the copying path.
        if (!PixelBytes(h.biWidth, height, PixelFormat::Bgrx32, false))
            return nullptr;
        auto bitmap = std::make_unique<BitmapObject>();
        bitmap->width = h.biWidth;
        bitmap->height = height;
        bitmap->widthBytes = *RowBytes(h.biWidth, PixelFormat::Bgrx32, false);
        // The bitmap's format and widthBytes describe the 32-bit rows it will own; the block's
        // real depth and direction are held only in this view.
        bitmap->borrowed = rows;
        return static_cast<HBITMAP>(InsertObject(std::move(bitmap)));
    }
    // Every byte of the rows is written below (32-bit rows have no padding).
    HBITMAP hbm = NewBitmap(h.biWidth, height, PixelFormat::Bgrx32, false, false, BitmapBytes::Unset);
    if (!hbm)
        return nullptr;
    CopyPixels(rows, 0, 0, Find<BitmapObject>(hbm)->View(), 0, 0, h.biWidth, height, MonoMapping{});
    return hbm;
}

}  // namespace win
