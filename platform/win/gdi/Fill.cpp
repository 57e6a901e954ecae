// Solid fills and single pixels.
#include "platform/win/gdi/DeviceContext.h"

using namespace win::gdi;

namespace {

// Small integers stand for "system colour + 1", as window classes give
// their background brush.
std::optional<COLORREF> BrushColor(HBRUSH hbr)
{
    auto value = reinterpret_cast<std::uintptr_t>(hbr);
    // Handles in the object table start at 0x10000, so values 1 to 32 cannot collide with a real
    // brush; 6, for example, yields system colour 5.
    if (value > 0 && value <= 32)
        return GetSysColor(static_cast<int>(value - 1));
    BrushObject* b = Find<BrushObject>(hbr);
    if (!b)
        return std::nullopt;
    // CLR_INVALID marks a hollow brush, while nullopt means that no brush was found; FillRect
    // succeeds on the first and fails on the second.
    if (b->hollow)
        return CLR_INVALID;
    return b->color;
}

}  // namespace

namespace win::gdi {

void FillPixels(const DrawTarget& t, const RECT& pixelRect, COLORREF color)
{
    for (const RECT& c : t.clip) {
        // Where the two do not meet, Intersect gives an all-zero rectangle, so neither loop runs
        // and nothing is written.
        RECT r = Intersect(pixelRect, c);
        for (int y = r.top; y < r.bottom; ++y) {
            if (t.pixels.format == PixelFormat::Bgrx32) {
                std::uint8_t* p = t.pixels.Row(y) + r.left * 4;
                for (int x = r.left; x < r.right; ++x, p += 4) {
                    p[0] = GetBValue(color);
                    p[1] = GetGValue(color);
                    p[2] = GetRValue(color);
                    p[3] = 0;
                }
            } else {
                for (int x = r.left; x < r.right; ++x)
                    WritePixel(t.pixels, x, y, color);
            }
        }
    }
}

}  // namespace win::gdi

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    std::optional<COLORREF> color = BrushColor(hbr);
    if (!lprc || !color)
        return 0;
    std::optional<DrawTarget> t = Resolve(hDC);
    if (!t)
        return 0;
    // Checked after Resolve, so a hollow brush paints nothing yet still fails on a bad context.
    if (*color == CLR_INVALID)
        return 1;
    FillPixels(*t, ToPixels(*lprc, t->offset), *color);
    return 1;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    // Read access lets a memory bitmap keep borrowed rows, since nothing is drawn.
    std::optional<DrawTarget> t = Resolve(hdc, Access::Read);
    if (!t)
        return CLR_INVALID;
    // A rectangle without area carries the point through the saturating conversion.
    RECT p = ToPixels(RECT{x, y, x, y}, t->offset);
    int px = p.left, py = p.top;
    for (const RECT& c : t->clip)
        if (px >= c.left && px < c.right && py >= c.top && py < c.bottom)
            return ReadPixel(t->pixels, px, py);
    return CLR_INVALID;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    std::optional<DrawTarget> t = Resolve(hdc);
    if (!t)
        return CLR_INVALID;
    RECT p = ToPixels(RECT{x, y, x, y}, t->offset);
    int px = p.left, py = p.top;
    for (const RECT& c : t->clip) {
        if (px >= c.left && px < c.right && py >= c.top && py < c.bottom) {
            WritePixel(t->pixels, px, py, color);
            // Read back so that the caller gets the colour the target's format kept, not the one
            // asked for.
            return ReadPixel(t->pixels, px, py);
        }
    }
    return CLR_INVALID;
}
