/*
 * Decodes icon images, picks the best image from an icon group, and draws, describes and destroys
 * the resulting icons. Image bytes go to the PNG or the DIB decoder, and both leave top-down BGRA
 * pixels with straight alpha plus one mask flag per pixel. FinishPixels must then run before the
 * icon enters the handle table, because it decides whether alpha or mask governs transparency and
 * builds the premultiplied copy. DrawIcon and GetIconInfo work from the straight pixels, while
 * GetIconPixels hands out the premultiplied ones.
 */
#include "platform/win/gdi/Icon.h"

#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/base/GdiObserver.h"

#include <cairo.h>

#include <cstring>
#include <limits>

namespace win::gdi {

namespace {

// Larger icon images are refused.
constexpr int kMaxIconSide = 512;

// The read position over the PNG bytes; at never passes the end, which keeps the subtraction in
// ReadPng from wrapping.
struct PngReader {
    std::span<const BYTE> bytes;
    std::size_t at = 0;
};

// Cairo calls this repeatedly for the next length bytes. A request beyond the end copies nothing
// and returns an error, which then shows up as the status of the surface.
cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length)
{
    auto* r = static_cast<PngReader*>(closure);
    if (length > r->bytes.size() - r->at)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes.data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

void FinishPixels(IconObject& icon)
{
    std::size_t n = static_cast<std::size_t>(icon.width) * icon.height;
    // Alpha counts only if some pixel has a nonzero value. A 24-bit image, or a 32-bit one whose
    // alpha bytes are all zero, falls back to the mask; otherwise it would come out wholly
    // invisible.
    icon.hasAlpha = false;
    for (std::size_t i = 0; i < n; ++i)
        if (icon.bgra[i * 4 + 3]) {
            icon.hasAlpha = true;
            break;
        }
    icon.premultiplied.resize(n * 4);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* s = &icon.bgra[i * 4];
        std::uint8_t* d = &icon.premultiplied[i * 4];
        unsigned a = icon.hasAlpha ? s[3] : (icon.mask[i] ? 0 : 255);
        // Adding 127 rounds the division by 255 to the nearest value: colour 200 at alpha 128
        // gives (25600 + 127) / 255 = 100.
        for (int c = 0; c < 3; ++c)
            d[c] = static_cast<std::uint8_t>((s[c] * a + 127) / 255);
        d[3] = static_cast<std::uint8_t>(a);
    }
}

std::unique_ptr<IconObject> FromPng(std::span<const BYTE> image)
{
    PngReader reader{image};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(ReadPng, &reader);
    std::unique_ptr<IconObject> icon;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        if (w > 0 && h > 0 && w <= kMaxIconSide && h <= kMaxIconSide) {
            // The decoded surface may have another pixel format, so it is painted into an ARGB32
            // one to give the loop below a single layout.
            cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
            cairo_t* cr = cairo_create(argb);
            cairo_set_source_surface(cr, s, 0, 0);
            // SOURCE copies colour and alpha as they are instead of blending them over the new
            // surface.
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_paint(cr);
            cairo_destroy(cr);
            // Cairo requires a flush before the pixel memory is read directly.
            cairo_surface_flush(argb);
            icon = std::make_unique<IconObject>();
            icon->width = w;
            icon->height = h;
            icon->bgra.resize(static_cast<std::size_t>(w) * h * 4);
            icon->mask.assign(static_cast<std::size_t>(w) * h, false);
            const unsigned char* data = cairo_image_surface_get_data(argb);
            int stride = cairo_image_surface_get_stride(argb);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const unsigned char* p = data + y * stride + x * 4;
                    std::uint8_t* q = &icon->bgra[(static_cast<std::size_t>(y) * w + x) * 4];
                    unsigned a = p[3];
                    // Cairo's colours are premultiplied, so they are divided by alpha again: 100
                    // at alpha 128 becomes (25500 + 64) / 128 = 199. Alpha zero would divide by
                    // zero and gives black instead.
                    for (int c = 0; c < 3; ++c)
                        q[c] = static_cast<std::uint8_t>(a ? std::min(255u, (p[c] * 255 + a / 2) / a) : 0);
                    q[3] = static_cast<std::uint8_t>(a);
                    // Masking clear pixels matters when the whole image is transparent:
                    // FinishPixels then finds no alpha and goes by the mask, and DrawIcon's XOR
                    // with black changes nothing.
                    icon->mask[static_cast<std::size_t>(y) * w + x] = a == 0;
                }
            cairo_surface_destroy(argb);
        }
    }
    cairo_surface_destroy(s);
    return icon;
}

std::unique_ptr<IconObject> FromDib(std::span<const BYTE> image)
{
    BITMAPINFOHEADER h;
    if (image.size() < sizeof h)
        return nullptr;
    std::memcpy(&h, image.data(), sizeof h);
    if (h.biSize < sizeof h || h.biSize > image.size() || h.biPlanes != 1 || h.biCompression != BI_RGB ||
        (h.biBitCount != 24 && h.biBitCount != 32))
        return nullptr;
    // The height counts the colour rows and the mask rows.
    if (h.biWidth <= 0 || h.biWidth > kMaxIconSide || h.biHeight <= 0 || h.biHeight % 2 ||
        h.biHeight / 2 > kMaxIconSide)
        return nullptr;
    int w = h.biWidth, ht = h.biHeight / 2;
    // Rows are padded to 32 bits. A 17-pixel row at 24 bits has 408 bits and takes 52 bytes; its
    // mask row takes 4.
    std::size_t colorRow = (static_cast<std::size_t>(w) * h.biBitCount + 31) / 32 * 4;
    std::size_t maskRow = (static_cast<std::size_t>(w) + 31) / 32 * 4;
    // Computed in 64 bits so that a huge biClrUsed cannot wrap. The offset is compared first,
    // which keeps the subtraction below from going negative.
    std::uint64_t offset = std::uint64_t{h.biSize} + std::uint64_t{h.biClrUsed} * sizeof(RGBQUAD);
    std::uint64_t need = (colorRow + maskRow) * ht;
    if (offset > image.size() || need > image.size() - offset)
        return nullptr;
    auto icon = std::make_unique<IconObject>();
    icon->width = w;
    icon->height = ht;
    icon->bgra.resize(static_cast<std::size_t>(w) * ht * 4);
    icon->mask.resize(static_cast<std::size_t>(w) * ht);
    const BYTE* colors = image.data() + offset;
    const BYTE* masks = colors + colorRow * ht;
    for (int y = 0; y < ht; ++y) {
        // Rows are bottom-up.
        const BYTE* c = colors + colorRow * (ht - 1 - y);
        const BYTE* m = masks + maskRow * (ht - 1 - y);
        for (int x = 0; x < w; ++x) {
            std::uint8_t* q = &icon->bgra[(static_cast<std::size_t>(y) * w + x) * 4];
            const BYTE* p = c + x * (h.biBitCount / 8);
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
            // A 24-bit pixel has no alpha; zero makes FinishPixels use the mask.
            q[3] = h.biBitCount == 32 ? p[3] : 0;
            // The leftmost pixel is the highest bit: x = 10 reads byte 1 with 0x80 >> 2 = 0x20. A
            // set bit means masked out.
            icon->mask[static_cast<std::size_t>(y) * w + x] = (m[x >> 3] & (0x80 >> (x & 7))) != 0;
        }
    }
    return icon;
}

IconObject* FindIcon(HICON h) { return Find<IconObject>(h); }

}  // namespace

// Returns null when the image cannot be decoded. A shared icon becomes permanent, which must be
// settled before InsertObject counts it.
HICON CreateIconFromImage(std::span<const BYTE> image, bool shared)
{
    static const BYTE kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::unique_ptr<IconObject> icon;
    if (image.size() >= 8 && std::memcmp(image.data(), kPng, 8) == 0)
        icon = FromPng(image);
    else
        icon = FromDib(image);
    if (!icon)
        return nullptr;
    FinishPixels(*icon);
    icon->permanent = shared;
    return static_cast<HICON>(InsertObject(std::move(icon)));
}

// Returns the id of the best entry, or 0 when the header is wrong, the group is empty or the
// entries do not fit in the span.
int LookupIconInGroup(std::span<const BYTE> group, int cx, int cy)
{
    auto word = [&](std::size_t at) { return static_cast<unsigned>(group[at] | (group[at + 1] << 8)); };
    if (group.size() < 6 || word(0) != 0 || word(2) != 1)
        return 0;
    std::size_t count = word(4);
    if (count == 0 || group.size() < 6 + count * 14)
        return 0;
    int best = 0;
    long bestScore = std::numeric_limits<long>::max();
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t e = 6 + i * 14;
        // Sides are stored in one byte each, where 0 stands for 256.
        int w = group[e] ? group[e] : 256, h = group[e + 1] ? group[e + 1] : 256;
        int bits = static_cast<int>(word(e + 6));
        int id = static_cast<int>(word(e + 12));
        // Exact sizes first, then larger ones nearest first, then smaller
        // ones nearest first; within a size, deeper colour first.
        long dw = w - cx, dh = h - cy;
        // For a wanted 32 x 32, an exact entry scores 0, 48 x 48 scores 1032 and 16 x 16 scores
        // 100032. An entry short on either side lands in the last band.
        long sizeScore = (dw == 0 && dh == 0) ? 0 : (dw >= 0 && dh >= 0) ? 1000 + dw + dh : 100000 - dw - dh;
        // The factor 64 leaves room for the depth term of 0 to 63, so depth only separates equal
        // size scores. At the exact size, 32 bits give 31 and 8 bits give 55; on a full tie the
        // earlier entry stays.
        long score = sizeScore * 64 + (63 - std::min(bits, 63));
        if (score < bestScore) {
            bestScore = score;
            best = id;
        }
    }
    return best;
}

}  // namespace win::gdi

namespace win {

std::optional<display::IconPixels> GetIconPixels(HICON icon)
{
    gdi::IconObject* o = gdi::Find<gdi::IconObject>(icon);
    if (!o)
        return std::nullopt;
    // The pixel pointer leads into the icon's own premultiplied buffer, which goes away when the
    // icon is destroyed.
    return display::IconPixels{o->premultiplied.data(), o->width, o->height, o->width * 4};
}

}  // namespace win

using namespace win::gdi;

// Cursors (fIcon false) are refused. The version, the desired size and the flags are ignored, so
// the icon keeps the image's own size; it is not shared, so DestroyIcon really removes it.
HICON CreateIconFromResourceEx(LPBYTE presbits, DWORD dwResSize, BOOL fIcon, DWORD, int, int, UINT)
{
    if (!presbits || !fIcon)
        return nullptr;
    return CreateIconFromImage(std::span<const BYTE>(presbits, dwResSize), false);
}

int LookupIconIdFromDirectoryEx(LPBYTE presbits, BOOL fIcon, int cxDesired, int cyDesired, UINT Flags)
{
    if (!presbits || !fIcon)
        return 0;
    // The directory carries no length of its own: trust its count, as Win32 does.
    std::size_t count = static_cast<std::size_t>(presbits[4] | (presbits[5] << 8));
    // Zero asks for the system's icon size (SM_CXICON, SM_CYICON).
    (void)Flags;
    // Each side is defaulted on its own, so 0 x 48 looks for 32 x 48.
    if (cxDesired == 0)
        cxDesired = 32;
    if (cyDesired == 0)
        cyDesired = 32;
    return LookupIconInGroup(std::span<const BYTE>(presbits, 6 + count * 14), cxDesired, cyDesired);
}

BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon)
{
    IconObject* icon = FindIcon(hIcon);
    std::optional<DrawTarget> t = icon ? Resolve(hDC) : std::nullopt;
    if (!t)
        return FALSE;
    RECT at = ToPixels(RECT{X, Y, X, Y}, t->offset);
    RECT area{at.left, at.top, at.left + icon->width, at.top + icon->height};
    // The clip rectangles are disjoint, so no pixel is visited twice; a second pass would blend
    // again or undo the XOR.
    for (const RECT& c : t->clip) {
        RECT r = Intersect(area, c);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                // The index is taken from the unclipped area, so a clipped icon still shows the
                // right part of its image.
                std::size_t i = static_cast<std::size_t>(y - area.top) * icon->width + (x - area.left);
                const std::uint8_t* s = &icon->bgra[i * 4];
                COLORREF under = ReadPixel(t->pixels, x, y);
                BYTE d[3] = {GetBValue(under), GetGValue(under), GetRValue(under)};
                if (icon->hasAlpha) {
                    unsigned a = s[3];
                    for (int k = 0; k < 3; ++k)
                        d[k] = static_cast<BYTE>((s[k] * a + d[k] * (255 - a) + 127) / 255);
                } else if (icon->mask[i]) {
                    // Masked out: the colour inverts what is beneath (black leaves it).
                    for (int k = 0; k < 3; ++k)
                        d[k] = static_cast<BYTE>(d[k] ^ s[k]);
                } else {
                    for (int k = 0; k < 3; ++k)
                        d[k] = s[k];
                }
                WritePixel(t->pixels, x, y, RGB(d[2], d[1], d[0]));
            }
    }
    return TRUE;
}

BOOL DestroyIcon(HICON hIcon)
{
    IconObject* icon = FindIcon(hIcon);
    if (!icon)
        return FALSE;
    // A shared icon reports success but stays, since EraseObject would refuse a permanent object.
    if (icon->permanent)
        return TRUE;
    return EraseObject(hIcon, ObjectKind::Icon);
}

// Makes two new bitmaps on each call. They are ordinary, uncounted by the icon, and the caller has
// to delete both.
BOOL GetIconInfo(HICON hIcon, ICONINFO* piconinfo)
{
    IconObject* icon = FindIcon(hIcon);
    if (!icon || !piconinfo)
        return FALSE;
    HBITMAP color = NewBitmap(icon->width, icon->height, PixelFormat::Bgrx32, false, false);
    HBITMAP mask = NewBitmap(icon->width, icon->height, PixelFormat::Mono1, false, false);
    if (!color || !mask) {
        // Handles start well above zero, so DeleteObject finds nothing for a null one, and
        // whichever bitmap was made is released.
        DeleteObject(color);
        DeleteObject(mask);
        return FALSE;
    }
    PixelBuffer cp = Find<BitmapObject>(color)->View();
    PixelBuffer mp = Find<BitmapObject>(mask)->View();
    for (int y = 0; y < icon->height; ++y) {
        std::memcpy(cp.Row(y), &icon->bgra[static_cast<std::size_t>(y) * icon->width * 4],
                    static_cast<std::size_t>(icon->width) * 4);
        for (int x = 0; x < icon->width; ++x)
            WritePixel(mp, x, y, icon->mask[static_cast<std::size_t>(y) * icon->width + x] ? RGB(255, 255, 255) : 0);
    }
    piconinfo->fIcon = TRUE;
    // Icons store no hotspot, so the centre is reported: 16, 16 for a 32 x 32 icon.
    piconinfo->xHotspot = static_cast<DWORD>(icon->width / 2);
    piconinfo->yHotspot = static_cast<DWORD>(icon->height / 2);
    piconinfo->hbmMask = mask;
    piconinfo->hbmColor = color;
    return TRUE;
}
