// Whether a window manager runs on the display GTK opened. Kept apart from
// the presenter because the X11 headers define names (None, Status) that
// clash with ordinary C++.
#pragma once

namespace display {

// True on a non-X11 display, where there always is a compositor.
[[nodiscard]] bool WindowManagerRunning();

}  // namespace display
