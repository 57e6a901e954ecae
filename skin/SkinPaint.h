// Painting of the skinned windows: the whole skin picture over the client
// area, or the window icon centred in a minimized window.
#pragma once

#include "platform/afx/Wnd.h"

// Copies skin bitmap nIDBitmap, at its own size, to (0, 0) of pWnd's client
// area. The picture is loaded for this paint and freed after it; when it
// cannot be loaded nothing is drawn.
void PaintSkin(CWnd* pWnd, UINT nIDBitmap);

// The whole paint of a minimized window: begins and ends painting, lets the
// window erase its icon background and draws hIcon centred.
void PaintMinimizedIcon(CWnd* pWnd, HICON hIcon);

// Where an icon of extent nIcon goes in a client extent nClient:
// (nClient - nIcon + 1) / 2, truncated toward zero as C++ divides.
int CenteredIconOffset(int nClient, int nIcon);
