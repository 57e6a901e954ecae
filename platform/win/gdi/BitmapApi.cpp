// Making bitmaps: DIB sections and bitmaps compatible with a context.
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/base/GdiObserver.h"

using namespace win::gdi;

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection, DWORD offset)
{
    HBITMAP result = nullptr;
    // Cleared before any check, so a caller sees null bits on each failure path.
    if (ppvBits)
        *ppvBits = nullptr;
    const BITMAPINFOHEADER* h = pbmi ? &pbmi->bmiHeader : nullptr;
    // The null test on h must come first, as the later terms read through it. A null hdc is
    // accepted; a non-null one is only checked for being a context and does not affect the format.
    bool ok = h && (!hdc || Find<DeviceContext>(hdc)) && usage == DIB_RGB_COLORS && !hSection && offset == 0 &&
              h->biSize >= sizeof(BITMAPINFOHEADER) && h->biPlanes == 1 && h->biCompression == BI_RGB &&
              (h->biBitCount == 24 || h->biBitCount == 32) && h->biWidth > 0 && h->biHeight != 0 &&
              h->biHeight != INT32_MIN;
    if (ok) {
        PixelFormat f = h->biBitCount == 32 ? PixelFormat::Bgrx32 : PixelFormat::Bgr24;
        bool bottomUp = h->biHeight > 0;
        result = NewBitmap(h->biWidth, bottomUp ? h->biHeight : -h->biHeight, f, true, bottomUp);
        // Points into storage the bitmap owns, so the caller's pointer ends with the bitmap.
        if (result && ppvBits)
            *ppvBits = Find<BitmapObject>(result)->storage.get();
    }
    if (CurrentObserver()) {
        CallRecord r("CreateDIBSection");
        r.Arg("hdc", HandleArg(hdc));
        if (h)
            r.Arg("biWidth", h->biWidth).Arg("biHeight", h->biHeight).Arg("biBitCount", h->biBitCount);
        r.Arg("usage", usage).Result(result);
    }
    return result;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc || cx < 0 || cy < 0)
        return nullptr;
    // A memory context makes bitmaps like the one selected into it, so a
    // fresh one (holding the monochrome default) makes monochrome bitmaps.
    PixelFormat f = PixelFormat::Bgrx32;
    // Looks at the bitmap's format, which is 32-bit even while it borrows 24-bit rows.
    if (dc->memory)
        f = Find<BitmapObject>(dc->bitmap)->format;
    // A zero extent is not an error, unlike a negative one: it gives a 1 x 1 monochrome bitmap
    // whatever the context's format.
    if (cx == 0 || cy == 0)
        return NewBitmap(1, 1, PixelFormat::Mono1, false, false);
    return NewBitmap(cx, cy, f, false, false);
}
