#include "platform/webkit/WebKitCrashRecovery.h"

#include "platform/webkit/WebKitErrorPage.h"

#include <webkit2/webkit2.h>

#include <utility>

namespace web {

ProcessEndPolicy::Action ProcessEndPolicy::OnEnded(Clock::time_point now)
{
    const bool soon = m_lastEnd && now - *m_lastEnd < kSoonAfter;
    m_lastEnd = now;
    return soon ? Action::ShowError : Action::Reload;
}

WebKitCrashRecovery::WebKitCrashRecovery(RenewView renew) : m_renew(std::move(renew)) {}

WebKitCrashRecovery::~WebKitCrashRecovery()
{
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
    if (event != WEBKIT_LOAD_COMMITTED)
        return;
    const char* uri = webkit_web_view_get_uri(view);
    static_cast<WebKitCrashRecovery*>(data)->m_committedUri = uri ? uri : "";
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
    self->m_pending = 0;
    self->Recover();
    return G_SOURCE_REMOVE;
}

void WebKitCrashRecovery::Recover()
{
    WebKitWebView* view = m_renew();
    if (!view)
        return;
    if (m_pendingAction == ProcessEndPolicy::Action::ShowError) {
        ShowErrorPage(view, PageFailure::ProcessEnded, m_pendingUri, m_pendingReason);
        return;
    }
    webkit_web_view_load_uri(view, m_pendingUri.c_str());
}

}  // namespace web
