#include "platform/webkit/WebKitFullScreen.h"

#include <webkit2/webkit2.h>

namespace web {
namespace {

constexpr const char* kExitScript = "if (document.fullscreenElement) document.exitFullscreen();";

// For a view without full screen (WebKit then leaves the API out): the
// standard answer of a document that may not go full screen, so a page
// that asks is told it failed.
constexpr const char* kRefusingScript = R"js((function () {
  Object.defineProperty(Element.prototype, 'requestFullscreen', {configurable: true, writable: true,
    value: function () {
      var element = this;
      requestAnimationFrame(function () {
        element.dispatchEvent(new Event('fullscreenerror', {bubbles: true, composed: true}));
      });
      return Promise.reject(new TypeError('Full screen is not allowed here.'));
    }});
  Object.defineProperty(Document.prototype, 'fullscreenEnabled', {configurable: true, get: function () { return false; }});
  Object.defineProperty(Document.prototype, 'fullscreenElement', {configurable: true, get: function () { return null; }});
  Object.defineProperty(Document.prototype, 'exitFullscreen', {configurable: true, writable: true,
    value: function () { return Promise.reject(new TypeError('Not in full screen.')); }});
})();)js";

gboolean OnEnter(WebKitWebView*, gpointer data) { return static_cast<WebKitFullScreen*>(data)->Enter() ? TRUE : FALSE; }

gboolean OnLeave(WebKitWebView*, gpointer data) { return static_cast<WebKitFullScreen*>(data)->Leave() ? TRUE : FALSE; }

}  // namespace

WebKitFullScreen::WebKitFullScreen(WebKitWebView* view, EngineHost& host)
    : m_view(WEBKIT_WEB_VIEW(g_object_ref(view))),
      m_host(host)
{
    const bool allowed = m_host.AllowsFullScreen();
    webkit_settings_set_enable_fullscreen(webkit_web_view_get_settings(m_view), allowed);
    if (!allowed) {
        WebKitUserScript* script =
            webkit_user_script_new(kRefusingScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(m_view), script);
        webkit_user_script_unref(script);
    }
    g_signal_connect(m_view, "enter-fullscreen", G_CALLBACK(OnEnter), this);
    g_signal_connect(m_view, "leave-fullscreen", G_CALLBACK(OnLeave), this);
}

WebKitFullScreen::~WebKitFullScreen()
{
    g_signal_handlers_disconnect_by_data(m_view, this);
    g_object_unref(m_view);
}

bool WebKitFullScreen::Enter()
{
    // Handled either way: WebKit's default would fullscreen the GTK window.
    // The page's element already fills the view; a host that cannot cover
    // the monitor now has the page leave again at once, so the element
    // never stays blown up inside a window of the usual size.
    m_granted = m_host.EnterFullScreen() == FullScreenVerdict::Granted;
    if (!m_granted)
        webkit_web_view_evaluate_javascript(m_view, kExitScript, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    return true;
}

bool WebKitFullScreen::Leave()
{
    if (m_granted) {
        m_granted = false;
        m_host.LeaveFullScreen();
    }
    return true;
}

void WebKitFullScreen::Exit()
{
    if (m_granted)
        webkit_web_view_evaluate_javascript(m_view, kExitScript, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace web
