/*
 * Brings a view back after its web process ends, in two steps. The signal handlers note the
 * committed address and load times, and at an end store the address, the policy's action and the
 * reason; an idle callback then obtains a new view and loads into it. While m_pending is set,
 * further ends and finished loads are ignored.
 */
#include "platform/webkit/WebKitCrashRecovery.h"

#include "platform/webkit/WebKitErrorPage.h"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <utility>

namespace web {

void ProcessEndPolicy::OnLoaded(Clock::time_point now) { m_loaded = now; }

ProcessEndPolicy::Action ProcessEndPolicy::OnEnded(Clock::time_point now)
{
    const std::optional<Clock::duration> ran = m_loaded ? std::optional(now - *m_loaded) : std::nullopt;
    m_loaded.reset();
    // A first end 3 seconds after loading reloads. The next must then come at least 10 seconds
    // after loading (twice 3, raised to the minimum) to reload again; after a run of 60 seconds
    // the bar is 120. ShowError leaves the stored run as it was.
    if (m_ranBeforeEnd && (!ran || *ran < std::clamp(2 * *m_ranBeforeEnd, kSoonAfter, kSettledAfter)))
        return Action::ShowError;
    m_ranBeforeEnd = ran.value_or(Clock::duration::zero());
    return Action::Reload;
}

WebKitCrashRecovery::WebKitCrashRecovery(RenewView renew) : m_renew(std::move(renew)) {}

WebKitCrashRecovery::~WebKitCrashRecovery()
{
    // The signal handlers and the idle source carry this pointer, so both must go with the object.
    Watch(nullptr);
    if (m_pending)
        g_source_remove(m_pending);
}

void WebKitCrashRecovery::Watch(WebKitWebView* view)
{
    if (m_view)
        g_signal_handlers_disconnect_by_data(m_view, this);
    m_view = view;
    if (!m_view)
        return;
    g_signal_connect(m_view, "load-changed", G_CALLBACK(OnLoadChanged), this);
    g_signal_connect(m_view, "web-process-terminated", G_CALLBACK(OnTerminated), this);
}

void WebKitCrashRecovery::OnLoadChanged(WebKitWebView* view, int event, void* data)
{
    auto* self = static_cast<WebKitCrashRecovery*>(data);
    if (event == WEBKIT_LOAD_COMMITTED) {
        const char* uri = webkit_web_view_get_uri(view);
        self->m_committedUri = uri ? uri : "";
        return;
    }
    // A load the ended process leaves behind tells nothing of the page that
    // comes back.
    if (event != WEBKIT_LOAD_FINISHED || self->m_pending)
        return;
    if (self->m_errorPageLoading) {
        self->m_errorPageLoading = false;
        return;
    }
    self->m_policy.OnLoaded(ProcessEndPolicy::Clock::now());
}

void WebKitCrashRecovery::OnTerminated(WebKitWebView* view, int reason, void* data)
{
    auto* self = static_cast<WebKitCrashRecovery*>(data);
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API || self->m_pending)
        return;
    // Before any commit the address being loaded is the one to come back to.
    std::string uri = self->m_committedUri;
    if (uri.empty()) {
        const char* current = webkit_web_view_get_uri(view);
        uri = current ? current : "";
    }
    if (uri.empty())
        return;
    self->m_pendingUri = std::move(uri);
    // Asked now and not in the idle callback, so that the wait for the loop does not count as
    // running time.
    self->m_pendingAction = self->m_policy.OnEnded(ProcessEndPolicy::Clock::now());
    self->m_pendingReason =
        reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "the page used too much memory" : "the web process ended";
    // After every view of the process has heard of its end, so the shared
    // process is started again once, for all of them.
    self->m_pending = g_idle_add(OnIdle, self);
}

int WebKitCrashRecovery::OnIdle(void* data)
{
    auto* self = static_cast<WebKitCrashRecovery*>(data);
    // Cleared first, so that events of the new view are heard again.
    self->m_pending = 0;
    self->Recover();
    return G_SOURCE_REMOVE;
}

void WebKitCrashRecovery::Recover()
{
    WebKitWebView* view = m_renew();
    if (!view)
        return;
    // Set before the load starts, so that the error page's finish is not timed as the page's; a
    // reload also clears a flag left by an error page that did not finish.
    m_errorPageLoading = m_pendingAction == ProcessEndPolicy::Action::ShowError;
    if (m_errorPageLoading) {
        ShowErrorPage(view, PageFailure::ProcessEnded, m_pendingUri, m_pendingReason);
        return;
    }
    webkit_web_view_load_uri(view, m_pendingUri.c_str());
}

}  // namespace web
