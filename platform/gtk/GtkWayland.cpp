#include "platform/gtk/GtkWayland.h"

#include <gtk/gtk.h>

namespace display {

void ChooseDisplayBackends()
{
    // Natively first: weston's Xwayland support neither shapes X windows nor
    // minimizes them, while a native window is cut to its input region and
    // goes away when asked. Through Xwayland (GDK_BACKEND=x11) the windows
    // keep their screen positions, which a native client never learns.
    gdk_set_allowed_backends("wayland,x11");
}

GdkVisual* TransparentVisual(GdkScreen* screen)
{
    if (!screen || !gdk_screen_is_composited(screen))
        return nullptr;
    return gdk_screen_get_rgba_visual(screen);
}

}  // namespace display
