// Contexts over window surfaces for GetDC, GetWindowDC and BeginPaint.
#include "platform/win/WindowDC.h"

#include "platform/win/DeviceContext.h"

namespace win {

HDC CreateWindowDC(HWND hwnd, SurfaceArea area) {
    if (!GetWindowSurface(hwnd, area))
        return nullptr;
    return gdi::CreateSurfaceDC([hwnd, area] { return GetWindowSurface(hwnd, area); });
}

void ReleaseWindowDC(HDC hdc) { gdi::DeleteSurfaceDC(hdc); }

}  // namespace win
