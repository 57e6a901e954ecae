// What the presenter needs to know about a Wayland desktop, whether the
// launcher runs there as a native client or through Xwayland.
//
// Natively the compositor places every window and never tells a client
// where: a top-level window keeps the origin the window system gave it,
// pointer input is that origin plus the offset inside the window the
// compositor delivered it to (and names that window, so hit testing looks
// at it alone), and moves run by the compositor leave the origin as it
// was. Minimizing is a request the client never hears the outcome of; a
// minimized window comes back when the compositor gives it the keyboard
// focus again.
#pragma once

// GDK's own declarations, so that this header stays free of the GTK headers.
typedef struct _GdkVisual GdkVisual;
typedef struct _GdkScreen GdkScreen;

namespace display {

// Names the display backends GTK may open, in the launcher's order of
// preference; GDK_BACKEND still picks one of them. Must run before GTK
// opens the display.
void ChooseDisplayBackends();

// A visual with an alpha channel when the screen composites windows, so
// that what lies outside a window's shape can be painted transparent: a
// compositor that ignores XShape (Xwayland's) shows the window's own
// pixels there. nullptr where the screen does not composite.
[[nodiscard]] GdkVisual* TransparentVisual(GdkScreen* screen);

}  // namespace display
