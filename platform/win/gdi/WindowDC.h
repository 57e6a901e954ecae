// Device contexts over window surfaces. The window system calls these for
// GetDC, GetWindowDC and BeginPaint; GDI implements them on top of
// win::GetWindowSurface, so a context always draws where the window is now.
#pragma once

#include "platform/win/gdi/Surface.h"
#include "platform/win/base/WinDef.h"

namespace win {

HDC CreateWindowDC(HWND hwnd, SurfaceArea area);
void ReleaseWindowDC(HDC hdc);

}  // namespace win
