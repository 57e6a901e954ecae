// BitBlt with SRCCOPY between memory and surface contexts, and the pixel
// copier underneath it. At 32 bits the fourth byte of a copied pixel comes
// from a 32-bit source unchanged and is 0 from any other source.
#include "platform/win/gdi/BitBlt.h"

#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/PixelRows.h"
#include "platform/win/base/GdiObserver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace win::gdi {

namespace {

void CopyRow(const std::uint8_t* s, PixelFormat sf, int sx, std::uint8_t* d, PixelFormat df, int dx, int w,
             const MonoMapping& m, const PixelBuffer& src, const PixelBuffer& dst, int sy, int dy)
{
    if (sf == df && sf != PixelFormat::Mono1) {
        int bpp = sf == PixelFormat::Bgrx32 ? 4 : 3;
        std::memmove(d + dx * bpp, s + sx * bpp, static_cast<std::size_t>(w) * bpp);
        return;
    }
    if (sf == PixelFormat::Bgr24 && df == PixelFormat::Bgrx32) {
        WidenBgr24Row(s + sx * 3, d + dx * 4, w);
        return;
    }
    if (sf == PixelFormat::Bgrx32 && df == PixelFormat::Bgr24) {
        const std::uint8_t* sp = s + sx * 4;
        std::uint8_t* dp = d + dx * 3;
        for (int i = 0; i < w; ++i, sp += 4, dp += 3) {
            dp[0] = sp[0];
            dp[1] = sp[1];
            dp[2] = sp[2];
        }
        return;
    }
    for (int i = 0; i < w; ++i) {
        COLORREF c = ReadPixel(src, sx + i, sy);
        if (sf == PixelFormat::Mono1 && df != PixelFormat::Mono1)
            c = c ? m.bkColor : m.textColor;
        else if (sf != PixelFormat::Mono1 && df == PixelFormat::Mono1)
            c = c == (m.srcBkColor & 0x00FFFFFF) ? RGB(255, 255, 255) : RGB(0, 0, 0);
        WritePixel(dst, dx + i, dy, c);
    }
}

}  // namespace

void CopyPixels(const PixelBuffer& src, int sx, int sy, const PixelBuffer& dst, int dx, int dy, int w, int h,
                const MonoMapping& m)
{
    if (w <= 0 || h <= 0)
        return;
    // Whole rows that follow each other without a gap, in the same order in
    // both buffers, are copied as one long row.
    const std::ptrdiff_t srcRow = std::ptrdiff_t{w} * BitsPerPixel(src.format) / 8;
    const std::ptrdiff_t dstRow = std::ptrdiff_t{w} * BitsPerPixel(dst.format) / 8;
    if (src.format != PixelFormat::Mono1 && dst.format != PixelFormat::Mono1 && sx == 0 && dx == 0 &&
        std::abs(src.step) == srcRow && std::abs(dst.step) == dstRow && (src.step > 0) == (dst.step > 0) &&
        std::int64_t{w} * h <= std::numeric_limits<int>::max()) {
        const int first = src.step > 0 ? 0 : h - 1;
        CopyRow(src.Row(sy + first), src.format, 0, dst.Row(dy + first), dst.format, 0, w * h, m, src, dst, sy, dy);
        return;
    }
    // Within one buffer, walk away from the overlap so no source row is
    // overwritten before it is read; a row itself is moved with memmove.
    bool upward = src.top == dst.top && dy > sy;
    for (int i = 0; i < h; ++i) {
        int r = upward ? h - 1 - i : i;
        CopyRow(src.Row(sy + r), src.format, sx, dst.Row(dy + r), dst.format, dx, w, m, src, dst, sy + r, dy + r);
    }
}

}  // namespace win::gdi

using namespace win::gdi;

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop)
{
    BOOL ok = FALSE;
    std::optional<DrawTarget> dst = rop == SRCCOPY ? Resolve(hdc) : std::nullopt;
    std::optional<DrawTarget> src = dst ? Resolve(hdcSrc, Access::Read) : std::nullopt;
    if (dst && src) {
        ok = TRUE;
        // Pixel coordinates, then the destination cut to where the source has pixels.
        auto far = [](int from, int extent) {
            return static_cast<LONG>(std::min<std::int64_t>(std::int64_t{from} + extent, MAXLONG));
        };
        RECT d = ToPixels(RECT{x, y, far(x, cx), far(y, cy)}, dst->offset);
        RECT s = ToPixels(RECT{x1, y1, x1, y1}, src->offset);
        // Source pixel = destination pixel + (sdx, sdy); both stay within
        // 2^30 since every coordinate above is saturated at 2^29.
        int sdx = s.left - d.left;
        int sdy = s.top - d.top;
        RECT srcInDst = ToPixels(src->bounds, POINT{-sdx, -sdy});
        d = Intersect(d, srcInDst);
        MonoMapping m{dst->dc->state.textColor, dst->dc->state.bkColor, src->dc->state.bkColor};
        for (const RECT& c : dst->clip) {
            RECT r = Intersect(d, c);
            if (IsEmpty(r))
                continue;
            CopyPixels(src->pixels, r.left + sdx, r.top + sdy, dst->pixels, r.left, r.top, r.right - r.left,
                       r.bottom - r.top, m);
        }
    }
    if (CurrentObserver())
        CallRecord("BitBlt")
            .Arg("hdc", HandleArg(hdc))
            .Arg("x", x)
            .Arg("y", y)
            .Arg("cx", cx)
            .Arg("cy", cy)
            .Arg("hdcSrc", HandleArg(hdcSrc))
            .Arg("x1", x1)
            .Arg("y1", y1)
            .Arg("rop", rop)
            .Result(ok);
    return ok;
}
