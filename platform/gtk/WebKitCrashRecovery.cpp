/*
 * Two signal handlers share one object: a committed load records its address, and an unexpected
 * process end loads that address again or shows an error page for it. The policy chooses between
 * the two by the time since the previous end, and is asked only when there is an address to act
 * on.
 */
#include "platform/gtk/WebKitCrashRecovery.h"

#include "platform/gtk/WebKitErrorPage.h"

#include <webkit2/webkit2.h>

namespace web {

ProcessEndPolicy::Action ProcessEndPolicy::OnEnded(Clock::time_point now)
{
    // Ends at 0, 8 and 20 seconds give Reload, ShowError and Reload: the gap is measured from the
    // latest end, whichever action that one got.
    const bool soon = m_lastEnd && now - *m_lastEnd < kSoonAfter;
    m_lastEnd = now;
    return soon ? Action::ShowError : Action::Reload;
}

WebKitCrashRecovery::WebKitCrashRecovery(WebKitWebView* view) : m_view(view)
{
    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), this);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(OnTerminated), this);
}

// The handlers carry `this` as their data, so they must be disconnected while the view still
// exists.
WebKitCrashRecovery::~WebKitCrashRecovery() { g_signal_handlers_disconnect_by_data(m_view, this); }

void WebKitCrashRecovery::OnLoadChanged(WebKitWebView* view, int event, void* data)
{
    if (event != WEBKIT_LOAD_COMMITTED)
        return;
    const char* uri = webkit_web_view_get_uri(view);
    static_cast<WebKitCrashRecovery*>(data)->m_committedUri = uri ? uri : "";
}

void WebKitCrashRecovery::OnTerminated(WebKitWebView* view, int reason, void* data)
{
    auto* self = static_cast<WebKitCrashRecovery*>(data);
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API)
        return;
    // Before any commit the address being loaded is the one to come back to.
    std::string uri = self->m_committedUri;
    if (uri.empty()) {
        const char* current = webkit_web_view_get_uri(view);
        uri = current ? current : "";
    }
    if (uri.empty())
        return;
    if (self->m_policy.OnEnded(ProcessEndPolicy::Clock::now()) == ProcessEndPolicy::Action::ShowError) {
        ShowErrorPage(view, PageFailure::ProcessEnded, uri,
                      reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "the page used too much memory"
                                                                         : "the web process ended");
        return;
    }
    webkit_web_view_load_uri(view, uri.c_str());
}

}  // namespace web
