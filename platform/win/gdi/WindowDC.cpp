// Contexts over window surfaces for GetDC, GetWindowDC and BeginPaint.
#include "platform/win/gdi/WindowDC.h"

#include "platform/win/gdi/DeviceContext.h"

namespace win {

namespace {
WindowSurfaceResolver g_resolver = nullptr;
}

void SetWindowSurfaceResolver(WindowSurfaceResolver resolver) { g_resolver = resolver; }

std::optional<SurfaceTarget> GetWindowSurface(HWND hwnd, SurfaceArea area)
{
    if (!g_resolver)
        return std::nullopt;
    return g_resolver(hwnd, area);
}

HDC CreateWindowDC(HWND hwnd, SurfaceArea area)
{
    // Asked once up front, so that a handle without a surface fails here; the answer itself is
    // discarded.
    if (!GetWindowSurface(hwnd, area))
        return nullptr;
    // The callback keeps the handle, not the target, so each call to it looks up the window's
    // current surface and clip.
    return gdi::CreateSurfaceDC([hwnd, area] { return GetWindowSurface(hwnd, area); });
}

void ReleaseWindowDC(HDC hdc) { gdi::DeleteSurfaceDC(hdc); }

}  // namespace win
