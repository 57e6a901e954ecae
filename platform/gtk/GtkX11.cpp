#include "platform/gtk/GtkX11.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#endif

#include <cstring>

namespace display {

void PrepareXlibThreads()
{
#ifdef GDK_WINDOWING_X11
    // The web engine renders with GL from threads of its own on the same
    // connection; without this, replies get lost and the main thread waits
    // for one forever.
    XInitThreads();
#endif
}

void LoadXlibsLateLibraries()
{
#ifdef GDK_WINDOWING_X11
    GdkDisplay* display = gdk_display_get_default();
    if (!GDK_IS_X11_DISPLAY(display))
        return;
    Display* xdisplay = gdk_x11_display_get_xdisplay(display);
    // Xlib tries its cursor library once, when it first notices a bitmap.
    const Pixmap bitmap = XCreatePixmap(xdisplay, DefaultRootWindow(xdisplay), 1, 1, 1);
    XFreePixmap(xdisplay, bitmap);
#endif
}

bool WindowManagerRunning()
{
#ifdef GDK_WINDOWING_X11
    GdkScreen* screen = gdk_screen_get_default();
    if (GDK_IS_X11_SCREEN(screen))
        return std::strcmp(gdk_x11_screen_get_window_manager_name(screen), "unknown") != 0;
#endif
    return true;
}

void KeepDevicePixels()
{
#ifdef GDK_WINDOWING_X11
    GdkDisplay* display = gdk_display_get_default();
    if (GDK_IS_X11_DISPLAY(display))
        gdk_x11_display_set_window_scale(display, 1);
#endif
}

bool WindowManagerIconifies()
{
#ifdef GDK_WINDOWING_X11
    GdkScreen* screen = gdk_screen_get_default();
    if (GDK_IS_X11_SCREEN(screen))
        return WindowManagerRunning() &&
               gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_WM_STATE_HIDDEN"));
#endif
    return true;
}

bool ScreenPositionsKnown()
{
#ifdef GDK_WINDOWING_X11
    return GDK_IS_X11_DISPLAY(gdk_display_get_default());
#else
    return false;
#endif
}

}  // namespace display
