/*
 * Settles a page's new-window requests without creating a view. Button and key presses on the view
 * advance a counter; Request asks the host first, then opens a web address in the desktop's
 * browser if the counter has moved since the last opening.
 */
#include "platform/webkit/WebKitNewWindows.h"

#include "platform/webkit/GtkDesktopBrowser.h"
#include "platform/gtk/GtkText.h"

#include <webkit2/webkit2.h>

#include <string>

namespace web {
namespace {

GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer data)
{
    static_cast<WebKitNewWindows*>(data)->Request(action);
    return nullptr;
}

}  // namespace

WebKitNewWindows::WebKitNewWindows(WebKitWebView* view, EngineHost& host)
    : m_view(WEBKIT_WEB_VIEW(g_object_ref(view))),
      m_host(host)
{
    g_signal_connect(m_view, "create", G_CALLBACK(OnCreate), this);
    // Before the view sees the input, so the page's handlers run after it.
    g_signal_connect(m_view, "button-press-event", G_CALLBACK(OnInput), this);
    g_signal_connect(m_view, "key-press-event", G_CALLBACK(OnInput), this);
}

int WebKitNewWindows::OnInput(void*, void*, void* data)
{
    ++static_cast<WebKitNewWindows*>(data)->m_gestures;
    return FALSE;
}

WebKitNewWindows::~WebKitNewWindows()
{
    g_signal_handlers_disconnect_by_data(m_view, this);
    g_object_unref(m_view);
}

void WebKitNewWindows::Request(WebKitNavigationAction* action)
{
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string address = uri ? uri : "";
    const std::u16string url = display::Utf16FromUtf8(address);
    NavigationRequest request;
    request.url = url;
    // The host may end other engines here, never this one.
    if (m_host.BeforeNavigate(request) == NavigationVerdict::Cancel || !IsWebAddress(address))
        return;
    // Both counters start at 0, so nothing opens before the first press. That press makes
    // m_gestures 1, an opening sets m_startedBy to 1, and further requests are refused until the
    // next press makes m_gestures 2.
    if (!webkit_navigation_action_is_user_gesture(action) || m_startedBy == m_gestures)
        return;
    m_startedBy = m_gestures;
    // For a view outside any window this is not a toplevel widget, and the browser is opened with
    // no parent window.
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(m_view));
    OpenInDesktopBrowser(address, gtk_widget_is_toplevel(top) ? GTK_WINDOW(top) : nullptr);
}

}  // namespace web
