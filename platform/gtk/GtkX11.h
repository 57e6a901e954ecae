// What the presenter needs to know and do about an X11 display. Kept apart
// from the presenter because the X11 headers define names (None, Status)
// that clash with ordinary C++.
#pragma once

namespace display {

// Makes Xlib safe for the engine threads that draw on GTK's connection;
// must run before GTK opens the display.
void PrepareXlibThreads();

// Has Xlib load now what it loads through the dynamic linker on the first
// bitmap a window makes (its cursor library), so that the first window
// does not wait for a library being linked on another thread.
void LoadXlibsLateLibraries();

// Whether a window manager runs on the display GTK opened; true on a
// non-X11 display, where there always is a compositor.
[[nodiscard]] bool WindowManagerRunning();

// Windows in pixels of the device whatever scale the desktop asks for
// (GDK_SCALE on X11).
void KeepDevicePixels();

// Whether the display tells where its top-level windows are (X11 does; a
// Wayland compositor keeps that to itself).
[[nodiscard]] bool ScreenPositionsKnown();

// Whether the desktop takes a window off the screen when asked to minimize
// it: an X11 window manager that supports the hidden state (weston's
// Xwayland window manager does not and leaves the window where it is), and
// every Wayland compositor.
[[nodiscard]] bool WindowManagerIconifies();

}  // namespace display
