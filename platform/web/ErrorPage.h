// The engines' own page for an address they could not show, in place of
// the engine's plain one: what failed (the address), why (the engine's
// reason) and a Retry button, in Chinese and English. It belongs to the
// engines as the platform control's error pages belonged to the control, so
// its text lives beside them, and not in the launcher's resources; every
// engine shows the same page.
//
// Retry loads the failed address again, a navigation that asks the host
// like any other. The page's own rules are all !important, so neither the
// host style sheet nor the restyling after a load changes how it looks.
#pragma once

#include <string>
#include <string_view>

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

// The whole page (UTF-8, declared so) for `address` (UTF-8) failed for
// `reason` (the engine's own words, UTF-8); both are escaped.
[[nodiscard]] std::string ErrorPageHtml(PageFailure failure, std::string_view address, std::string_view reason);

}  // namespace web
