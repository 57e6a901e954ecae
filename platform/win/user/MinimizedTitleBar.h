// Minimized title bars: the way back to a minimized window on a desktop
// that does not show minimized windows itself (no window manager, or one
// that neither takes them off the screen nor lists them; see
// display::Presenter::ShowsMinimizedWindows).
//
// There, each shown and minimized top-level window is stood for by a small
// window of the window system's own: a caption band with the window's
// small icon and its title, SM_CXMINIMIZED x SM_CYMINIMIZED, in a row along
// the bottom of the work area of the window's monitor, from its left, each
// bar in the first place free on that monitor (a full row goes on above).
// A left click on the bar restores the window (SC_RESTORE posted to it, as
// a caption button posts its command, so the window's own handlers run); a
// right click opens the window's system menu over the bar.
//
// Invariants:
// - A window has a bar exactly while it is shown, minimized and not being
//   destroyed, and the presenter does not show minimized windows. An owned
//   window hidden with its minimized owner is not shown, so it has none.
// - A bar is never activated, takes neither focus nor a taskbar button, and
//   is no window's owner or owned window.
#pragma once

#include "platform/win/base/WinDef.h"

namespace win::detail {

void RegisterMinimizedTitleBarClass();

// Makes or removes the bar of the top-level window `hwnd` as its state
// now asks for; nothing for a bar itself.
void UpdateMinimizedTitleBar(HWND hwnd);
// Draws the bar of `hwnd` again, if it has one: its title or icon changed.
void RepaintMinimizedTitleBar(HWND hwnd);
// The window the bar `hwnd` stands for; nullptr when `hwnd` is no bar.
HWND MinimizedTitleBarTarget(HWND hwnd);

}  // namespace win::detail
