#include "platform/webkit/WebKitErrorPage.h"

#include <webkit2/webkit2.h>

namespace web {
namespace {

// The engine's words are missing for a load it drops; these say what it
// does so for.
constexpr const char* kDroppedReason =
    "网页引擎拒绝打开此地址（它不连接的端口）。· The web engine refused to load this address (a port it does not "
    "contact).";

// A load is replaced when a navigation was decided after it started: the
// engine cancels the one in progress for the new one.
// The address of the load in progress, for a load the engine drops without
// a failure.
struct NavigationCount {
    unsigned decided = 0;
    unsigned decidedAtStart = 0;
    std::string started;
};

constexpr const char* kNavigations = "varnek-error-page-navigations";

NavigationCount& Navigations(WebKitWebView* view)
{
    return *static_cast<NavigationCount*>(g_object_get_data(G_OBJECT(view), kNavigations));
}

gboolean OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer)
{
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
        return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    // A redirect goes on with the same load.
    if (!webkit_navigation_action_is_redirect(action))
        ++Navigations(view).decided;
    return FALSE;
}

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer)
{
    NavigationCount& count = Navigations(view);
    const char* uri = webkit_web_view_get_uri(view);
    if (event == WEBKIT_LOAD_STARTED) {
        count.decidedAtStart = count.decided;
        count.started = uri ? uri : "";
    } else if (event == WEBKIT_LOAD_COMMITTED && EngineDroppedLoad(count.started, uri ? uri : "")) {
        ShowErrorPage(view, PageFailure::Load, count.started, kDroppedReason);
    }
}

gboolean OnLoadFailed(WebKitWebView* view, WebKitLoadEvent, const gchar* failingUri, GError* error, gpointer)
{
    const NavigationCount& count = Navigations(view);
    if (!FailedForTheUser(error, count.decided != count.decidedAtStart))
        return FALSE;
    ShowErrorPage(view, PageFailure::Load, failingUri ? failingUri : "", error ? error->message : "");
    return TRUE;
}

}  // namespace

void ShowErrorPage(WebKitWebView* view, PageFailure failure, const std::string& address, const std::string& reason)
{
    const std::string page = ErrorPageHtml(failure, address, reason);
    webkit_web_view_load_alternate_html(view, page.c_str(), address.c_str(), nullptr);
}

bool EngineDroppedLoad(std::string_view started, std::string_view committed)
{
    constexpr std::string_view kBlank = "about:blank";
    return committed == kBlank && !started.empty() && started != kBlank;
}

bool FailedForTheUser(const GError* error, bool replaced)
{
    // The host's own cancel, and a response handed to the download manager
    // or a plugin, leave the page as it was on purpose.
    if (g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
        g_error_matches(error, WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD))
        return false;
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED))
        return !replaced;
    return true;
}

void ShowErrorPagesOnFailedLoads(WebKitWebView* view)
{
    g_object_set_data_full(G_OBJECT(view), kNavigations, new NavigationCount,
                           [](gpointer count) { delete static_cast<NavigationCount*>(count); });
    g_signal_connect(view, "decide-policy", G_CALLBACK(OnDecidePolicy), nullptr);
    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), nullptr);
    g_signal_connect(view, "load-failed", G_CALLBACK(OnLoadFailed), nullptr);
}

}  // namespace web
