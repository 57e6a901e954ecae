// The engine's own page for an address it could not show, in place of
// WebKit's one plain line: what failed (the address), why (the engine's
// reason) and a Retry button, in Chinese and English. It belongs to the
// engine as the platform control's error pages belonged to the control, so
// its text lives here, beside the engine, and not in the launcher's
// resources.
//
// The page is loaded as alternate content for the failed address: the view
// keeps that address, and Retry (like F5) reloads it, a navigation that
// asks the host like any other. The page's own rules are all !important, so
// neither the host style sheet nor the restyling after a load changes how
// it looks.
#pragma once

#include <string>
#include <string_view>

typedef struct _WebKitWebView WebKitWebView;

namespace web {

enum class PageFailure {
    // The address could not be loaded (no connection, no such host...).
    Load,
    // The page's web process ended, again soon after the last time.
    ProcessEnded,
};

// The text with &, <, >, " and ' as character references, safe inside an
// element and inside a quoted attribute.
[[nodiscard]] std::string HtmlEscape(std::string_view text);

// The whole page for `address` (UTF-8) failed for `reason` (the engine's own
// words, UTF-8); both are escaped.
[[nodiscard]] std::string ErrorPageHtml(PageFailure failure, std::string_view address, std::string_view reason);

// Shows the page in `view` as the content of `address`.
void ShowErrorPage(WebKitWebView* view, PageFailure failure, const std::string& address, const std::string& reason);

// From now on every failed top-level load of `view` shows the page, except
// the loads that did not fail for the user: one replaced by another
// navigation, one the host cancelled, one that became a download.
void ShowErrorPagesOnFailedLoads(WebKitWebView* view);

}  // namespace web
