// How a failed top-level load of the control comes to show the engines'
// error page (platform/web/ErrorPage.h): the control's own page is
// cancelled, a blank document is loaded in its place without asking the
// host, and once it is complete the page is written into it. A blank
// document that fails as well leaves the control's own page, and any other
// navigation in between forgets the failure.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace web {

// The blank document the error page is written into.
inline constexpr const wchar_t* kErrorPageBlank = L"about:blank";

struct FailedLoad {
    std::wstring address;
    LONG status = 0;
};

class ErrorPageFlow {
public:
    // The top-level load of `address` failed with the control's `status`:
    // true when the blank document is to be loaded (and the control's own
    // page cancelled), false when the control shows its own.
    [[nodiscard]] bool Failed(std::wstring_view address, LONG status);

    // A top-level navigation of `url` begins: true when it is the blank
    // document for the page, which the host is not asked about.
    [[nodiscard]] bool IsOwnNavigation(std::wstring_view url);

    // The host starts a navigation: a page still to come is not shown.
    void Forget() { m_pending.reset(); }

    // The top-level document is complete: the failed load whose page goes
    // into it, when it is the blank document.
    [[nodiscard]] std::optional<FailedLoad> Completed();

private:
    std::optional<FailedLoad> m_pending;
    bool m_blankStarted = false;
};

// The page for `load` as the control takes it: UTF-16 HTML, the address and
// the control's status in words (an HTTP status as such, any other code in
// hexadecimal).
[[nodiscard]] std::wstring ErrorPageFor(const FailedLoad& load);

}  // namespace web
