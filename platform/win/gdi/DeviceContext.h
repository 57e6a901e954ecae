// Device contexts.
//
// A memory context draws into the bitmap selected into it (at first the
// shared 1 x 1 monochrome default bitmap); a surface context draws into a
// window surface that it asks for anew at every operation, so it always draws
// where the window is now. Coordinates: logical = device - viewport origin;
// the clip region is held in device coordinates; a surface context's device
// origin sits at the target's origin in the surface.
//
// Every drawing call resolves its context into a DrawTarget: the pixels, the
// offset from logical coordinates to pixel coordinates, and the disjoint
// rectangles (in pixel coordinates) it may touch.
#pragma once

#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/Region.h"
#include "platform/win/gdi/Surface.h"

#include <functional>
#include <optional>
#include <vector>

namespace win::gdi {

struct BrushObject : GdiObject {
    static constexpr ObjectKind kKind = ObjectKind::Brush;
    BrushObject() : GdiObject(kKind) {}
    COLORREF color = 0;
    bool hollow = false;
};

struct DcState {
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    POINT viewportOrg{0, 0};
    std::optional<Region> clip;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
};

using SurfaceResolver = std::function<std::optional<SurfaceTarget>()>;

struct DeviceContext : GdiObject {
    static constexpr ObjectKind kKind = ObjectKind::Dc;
    DeviceContext() : GdiObject(kKind) {}
    ~DeviceContext() override;

    bool memory = true;
    HBITMAP bitmap = nullptr;  // memory contexts
    SurfaceResolver surface;   // surface contexts
    DcState state;
    std::vector<DcState> saved;
};

struct DrawTarget {
    PixelBuffer pixels;
    POINT offset{0, 0};
    RECT bounds{0, 0, 0, 0};  // the pixels the context reaches at all
    std::vector<RECT> clip;   // bounds cut by the clip region
    DeviceContext* dc = nullptr;
};

// Fills the pixels of a rectangle (pixel coordinates) that the clip allows.
void FillPixels(const DrawTarget& t, const RECT& pixelRect, COLORREF color);

// What the caller does with the pixels: a memory context's bitmap that still
// borrows its rows gets its own before anything draws into it.
enum class Access { Draw, Read };

// Nullopt when the handle is not a context, its window has no surface, or
// its bitmap cannot get its own rows to draw into.
std::optional<DrawTarget> Resolve(HDC hdc, Access access = Access::Draw);

// A context over a window surface; `resolve` is asked at every operation.
HDC CreateSurfaceDC(SurfaceResolver resolve);
// Deletes a context made by CreateSurfaceDC.
bool DeleteSurfaceDC(HDC hdc);

// The permanent objects.
HBITMAP DefaultBitmap();
HGDIOBJ DefaultFont();

// A logical rectangle moved to pixel coordinates, saturating instead of
// overflowing so that absurd coordinates merely miss the target.
RECT ToPixels(const RECT& logical, POINT offset);

// The rectangle intersection, empty (all zero) when they do not meet.
RECT Intersect(const RECT& a, const RECT& b);
bool IsEmpty(const RECT& r);

}  // namespace win::gdi
