/*
 * Connects to a view's load-failed signal and answers it with the error page, loaded as alternate
 * content under the failed address.
 */
#include "platform/gtk/WebKitErrorPage.h"

#include <webkit2/webkit2.h>

namespace web {
namespace {

gboolean OnLoadFailed(WebKitWebView* view, WebKitLoadEvent, const gchar* failingUri, GError* error, gpointer)
{
    // FALSE leaves these to WebKit, while TRUE below stops its own handling. A null error matches
    // none of them and gets the page with an empty reason.
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
        (error && error->domain == WEBKIT_POLICY_ERROR) ||
        g_error_matches(error, WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD))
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

void ShowErrorPagesOnFailedLoads(WebKitWebView* view)
{
    g_signal_connect(view, "load-failed", G_CALLBACK(OnLoadFailed), nullptr);
}

}  // namespace web
