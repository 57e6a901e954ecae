// Bitmaps: pixel rows in one of three formats.
//
// Device-dependent bitmaps (loaded pictures, compatible bitmaps) are 32 bits
// per pixel, top-down, laid out like a window surface so that cairo draws on
// them in place; monochrome bitmaps hold one bit per pixel, most significant
// bit first, rows padded to 16 bits. A DIB section keeps the exact layout its
// BITMAPINFOHEADER asks for (rows padded to 4 bytes, bottom-up when biHeight
// is positive), since its caller reads the pixels through its own pointer.
//
// A picture loaded from resources that last as long as the process keeps
// reading from the resource's own rows, whatever their format, until
// something draws into it: only then does it get its 32-bit rows, so a
// picture that is only copied from is converted once, straight into where it
// is copied to.
//
// Pixel values: blue, green, red bytes; at 32 bits a fourth byte that GDI
// writes as 0 whenever it colours a pixel itself and carries unchanged when it
// copies from another 32-bit bitmap (see BitBlt). In a monochrome bitmap bit 0
// is black and bit 1 white.
#pragma once

#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/WinGdi.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace win::gdi {

enum class PixelFormat { Mono1, Bgr24, Bgrx32 };

int BitsPerPixel(PixelFormat f);

// A view of pixel rows, top row first whatever the memory order: row y
// starts at top + y * step, step being negative for bottom-up storage.
struct PixelBuffer {
    std::uint8_t* top = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t step = 0;
    PixelFormat format = PixelFormat::Bgrx32;

    std::uint8_t* Row(int y) const { return top + static_cast<std::ptrdiff_t>(y) * step; }
};

// Reads and writes one pixel as a COLORREF (0x00bbggrr). A monochrome write
// takes white for colours at least as light as mid-grey, else black.
COLORREF ReadPixel(const PixelBuffer& p, int x, int y);
void WritePixel(const PixelBuffer& p, int x, int y, COLORREF c);

struct BitmapObject : GdiObject {
    static constexpr ObjectKind kKind = ObjectKind::Bitmap;
    BitmapObject() : GdiObject(kKind) {}

    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::Bgrx32;
    int widthBytes = 0;  // bytes per row in memory
    bool dibSection = false;
    bool bottomUp = false;
    std::unique_ptr<std::uint8_t[]> storage;
    // The resource's rows while the bitmap has no storage of its own; never
    // written through.
    std::optional<PixelBuffer> borrowed;
    HDC selectedInto = nullptr;

    // The rows to read the pixels from.
    PixelBuffer View() const;
    // The bitmap's own rows, to draw into: a borrowing bitmap converts the
    // resource's rows into storage first. Nullopt when that storage cannot
    // be had; the bitmap then stays as it was.
    std::optional<PixelBuffer> Own();
};

// Unset leaves the pixel bytes as the heap gave them, for a caller that
// writes every one of them before the bitmap is handed out.
enum class BitmapBytes { Zeroed, Unset };

// A new bitmap, or null when the size is invalid or cannot be allocated.
HBITMAP NewBitmap(int width, int height, PixelFormat format, bool dibSection, bool bottomUp,
                  BitmapBytes bytes = BitmapBytes::Zeroed);

}  // namespace win::gdi

namespace win {
// A bitmap from a BITMAPINFOHEADER followed by its rows (the block of an
// RT_BITMAP resource), a 32-bit device-dependent bitmap. Null for a block
// that is truncated, malformed or of an unsupported format. Copied: the
// rows are converted into the bitmap at once; Borrowed: the bitmap reads the
// block's rows until it is drawn into, so the block must outlive it.
enum class BlockUse { Copied, Borrowed };
HBITMAP CreateBitmapFromResourceBlock(std::span<const BYTE> block, BlockUse use = BlockUse::Copied);
}  // namespace win
