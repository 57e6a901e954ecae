/*
 * Takes the view's topmost ancestor, which for an unparented view is no window, hence the
 * gtk_widget_is_toplevel check.
 */
#include "platform/webkit/WebKitShownWindow.h"

#include <webkit2/webkit2.h>

namespace web {

GtkWindow* ShownWindowOf(WebKitWebView* view)
{
    GtkWidget* top = view ? gtk_widget_get_toplevel(GTK_WIDGET(view)) : nullptr;
    if (!top || !gtk_widget_is_toplevel(top) || !gtk_widget_get_visible(top))
        return nullptr;
    return GTK_WINDOW(top);
}

}  // namespace web
