/*
 * Detects a window manager on an X11 screen by the name GDK reports, which is "unknown" when it
 * finds none.
 */
#include "platform/display/GtkWindowManager.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <cstring>

namespace display {

bool WindowManagerRunning()
{
#ifdef GDK_WINDOWING_X11
    GdkScreen* screen = gdk_screen_get_default();
    if (GDK_IS_X11_SCREEN(screen))
        return std::strcmp(gdk_x11_screen_get_window_manager_name(screen), "unknown") != 0;
#endif
    return true;
}

}  // namespace display
