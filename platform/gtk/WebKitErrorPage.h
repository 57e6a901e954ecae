// WebKitGTK's side of the engines' error page (platform/web/ErrorPage.h),
// in place of WebKit's one plain line.
//
// The page is loaded as alternate content for the failed address: the view
// keeps that address, and Retry (like F5) reloads it.
#pragma once

#include "platform/web/ErrorPage.h"

#include <string>

typedef struct _WebKitWebView WebKitWebView;

namespace web {

// Shows the page in `view` as the content of `address`.
void ShowErrorPage(WebKitWebView* view, PageFailure failure, const std::string& address, const std::string& reason);

// From now on every failed top-level load of `view` shows the page, except
// the loads that did not fail for the user: one replaced by another
// navigation, one the host cancelled, one that became a download.
void ShowErrorPagesOnFailedLoads(WebKitWebView* view);

}  // namespace web
