// WebKitGTK's side of the engines' error page (platform/web/ErrorPage.h),
// in place of WebKit's one plain line.
//
// The page is loaded as alternate content for the failed address: the view
// keeps that address, and Retry (like F5) reloads it.
#pragma once

#include "platform/web/ErrorPage.h"

#include <string>
#include <string_view>

typedef struct _GError GError;
typedef struct _WebKitWebView WebKitWebView;

namespace web {

// Shows the page in `view` as the content of `address`.
void ShowErrorPage(WebKitWebView* view, PageFailure failure, const std::string& address, const std::string& reason);

// Whether a failed top-level load failed for the user, so that the page
// shows in its place: every failure does (a refused or blocked port, a
// policy, TLS, a cancel from anywhere else), except a load the host
// cancelled, one that became a download, and one cancelled because
// `replaced`: another navigation of the view took its place.
[[nodiscard]] bool FailedForTheUser(const GError* error, bool replaced);

// Whether a load of `started` that committed `committed` was dropped by the
// engine: it does so, reporting no failure, for an address on a port it
// refuses to contact, and commits an empty page in its place.
[[nodiscard]] bool EngineDroppedLoad(std::string_view started, std::string_view committed);

// From now on every top-level load of `view` that failed for the user
// shows the page. Call before any other handler of the view's
// decide-policy signal is connected: it counts the navigations that were
// decided, whatever the verdict.
void ShowErrorPagesOnFailedLoads(WebKitWebView* view);

}  // namespace web
