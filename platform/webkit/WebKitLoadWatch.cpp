/*
 * Guards a view's top-level loads with a main-loop timer and an idle callback, both ending in
 * ShowErrorPage. A load's start records its address and arms the timer; its commit or finish
 * disarms it. An error response with a length of 0 is ignored at the policy decision, and the idle
 * callback then loads the error page. Both callbacks hold a bare pointer to the object, so the
 * destructor removes the pending sources along with the signal handlers.
 */
#include "platform/webkit/WebKitLoadWatch.h"

#include "platform/webkit/WebKitErrorPage.h"

#include <webkit2/webkit2.h>

namespace web {

WebKitLoadWatch::WebKitLoadWatch(WebKitWebView* view) : m_view(view)
{
    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), this);
    g_signal_connect(view, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
}

WebKitLoadWatch::~WebKitLoadWatch()
{
    StopWaiting();
    if (m_emptyError)
        g_source_remove(m_emptyError);
    g_signal_handlers_disconnect_by_data(m_view, this);
}

void WebKitLoadWatch::StopWaiting()
{
    // A zero id means no timer is pending, so repeated calls do nothing.
    if (m_timeout)
        g_source_remove(m_timeout);
    m_timeout = 0;
}

void WebKitLoadWatch::OnLoadChanged(WebKitWebView* view, int event, void* data)
{
    auto* self = static_cast<WebKitLoadWatch*>(data);
    if (event == WEBKIT_LOAD_STARTED) {
        self->StopWaiting();
        const char* uri = webkit_web_view_get_uri(view);
        self->m_address = uri ? uri : "";
        self->m_timeout = g_timeout_add_seconds(static_cast<guint>(kAnswerTimeout.count()), OnTimeout, self);
    } else if (event == WEBKIT_LOAD_COMMITTED || event == WEBKIT_LOAD_FINISHED) {
        // A load that failed finishes too.
        self->StopWaiting();
    }
}

// The response of the top-level document: an HTTP error that says it has
// no body would show as an empty page.
int WebKitLoadWatch::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, int type, void* data)
{
    auto* self = static_cast<WebKitLoadWatch*>(data);
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
        return FALSE;
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (!webkit_response_policy_decision_is_main_frame_main_resource(response))
        return FALSE;
    WebKitURIResponse* uriResponse = webkit_response_policy_decision_get_response(response);
    const guint status = webkit_uri_response_get_status_code(uriResponse);
    // A 404 of length 0 goes on; a 200, or a 500 with 1200 bytes, is left to the default handling.
    if (status < 400 || webkit_uri_response_get_content_length(uriResponse) != 0)
        return FALSE;
    self->StopWaiting();
    const char* uri = webkit_uri_response_get_uri(uriResponse);
    self->m_address = uri ? uri : "";
    self->m_status = std::to_string(status);
    if (const char* reason = soup_status_get_phrase(status); reason && *reason)
        self->m_status += std::string(" ") + reason;
    // The load then fails as interrupted by policy, which FailedForTheUser turns down, so no
    // second error page competes with this one.
    webkit_policy_decision_ignore(decision);
    // One pending idle callback is enough: it reads the newest address and status when it runs.
    if (!self->m_emptyError)
        self->m_emptyError = g_idle_add(OnEmptyError, self);
    return TRUE;
}

int WebKitLoadWatch::OnTimeout(void* data)
{
    auto* self = static_cast<WebKitLoadWatch*>(data);
    // The source ends with this call, so its id is cleared first; otherwise the start of the error
    // page's load would make StopWaiting remove it again.
    self->m_timeout = 0;
    // The error page's own load replaces the one still waiting.
    ShowErrorPage(self->m_view, PageFailure::Load, self->m_address, "the site did not answer");
    return G_SOURCE_REMOVE;
}

int WebKitLoadWatch::OnEmptyError(void* data)
{
    auto* self = static_cast<WebKitLoadWatch*>(data);
    self->m_emptyError = 0;
    ShowErrorPage(self->m_view, PageFailure::Load, self->m_address,
                  "the site answered with the HTTP error " + self->m_status + " and no page");
    return G_SOURCE_REMOVE;
}

}  // namespace web
