#include "platform/webkit/WebKitSound.h"

#include <webkit2/webkit2.h>

namespace web {
namespace {

// A minimized window stays mapped and keeps playing, as a minimized browser
// does; only a hidden one goes silent.
void OnMap(GtkWidget* view, gpointer) { webkit_web_view_set_is_muted(WEBKIT_WEB_VIEW(view), FALSE); }

void OnUnmap(GtkWidget* view, gpointer) { webkit_web_view_set_is_muted(WEBKIT_WEB_VIEW(view), TRUE); }

}  // namespace

WebKitWebsitePolicies* NewSoundPolicies()
{
    return webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
}

void MuteWhileHidden(WebKitWebView* view)
{
    webkit_web_view_set_is_muted(view, !gtk_widget_get_mapped(GTK_WIDGET(view)));
    g_signal_connect(view, "map", G_CALLBACK(OnMap), nullptr);
    g_signal_connect(view, "unmap", G_CALLBACK(OnUnmap), nullptr);
}

}  // namespace web
