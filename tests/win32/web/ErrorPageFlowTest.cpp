/*
 * Checks the state kept between a failed load and the error page that replaces it. Failed stores
 * the address and status and answers whether a page is to be shown, IsOwnNavigation recognises the
 * blank document opened for it, and Completed hands the failure over once for writing. The last
 * test covers the page text itself.
 */
#include "platform/win32/web/ErrorPageFlow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using web::ErrorPageFlow;
using web::kErrorPageBlank;

// The cast keeps the bits and makes the value negative, as the status is a signed LONG.
constexpr LONG kDownloadFailure = static_cast<LONG>(0x800C0008);
constexpr LONG kNoDocument = static_cast<LONG>(0x800C0010);

TEST(ErrorPageFlow, AFailedLoadShowsItsPageInTheBlankDocumentThatTheHostIsNotAskedAbout)
{
    ErrorPageFlow flow;
    EXPECT_FALSE(flow.IsOwnNavigation(L"http://h/list.html")) << "the host's own navigation";
    ASSERT_TRUE(flow.Failed(L"http://h/list.html", kDownloadFailure));
    EXPECT_TRUE(flow.IsOwnNavigation(kErrorPageBlank));
    // Completed empties the flow as it answers, so a second call has nothing to give.
    const std::optional<web::FailedLoad> load = flow.Completed();
    ASSERT_TRUE(load);
    EXPECT_EQ(load->address, L"http://h/list.html");
    EXPECT_EQ(load->status, kDownloadFailure);
    EXPECT_FALSE(flow.Completed()) << "written once";
    // A later blank document is the page's or the host's.
    EXPECT_FALSE(flow.IsOwnNavigation(kErrorPageBlank));
}

TEST(ErrorPageFlow, ABlankDocumentThatFailsTooLeavesTheControlsOwnPageInsteadOfAskingAgain)
{
    // As under a control that cannot show documents at all.
    ErrorPageFlow flow;
    ASSERT_TRUE(flow.Failed(L"http://127.0.0.1:9/x.html", kDownloadFailure));
    ASSERT_TRUE(flow.IsOwnNavigation(kErrorPageBlank));
    // A failure of the blank document itself must answer false, or each failed error page would
    // ask for another one without end.
    EXPECT_FALSE(flow.Failed(kErrorPageBlank, kNoDocument));
    EXPECT_FALSE(flow.Completed());

    // Also when the control started the blank document without saying so.
    ErrorPageFlow silent;
    // A separate flow, because this case must skip IsOwnNavigation and go straight from one
    // failure to the next.
    ASSERT_TRUE(silent.Failed(L"http://127.0.0.1:9/x.html", kDownloadFailure));
    EXPECT_FALSE(silent.Failed(kErrorPageBlank, kNoDocument));

    // The next failure has its page again.
    EXPECT_TRUE(flow.Failed(L"http://127.0.0.1:9/y.html", kDownloadFailure));
}

TEST(ErrorPageFlow, AnotherNavigationBeforeThePageCameForgetsTheFailure)
{
    const struct {
        const char* what;
        bool hostNavigates;
        const wchar_t* next;
    } cases[] = {
        {"the page goes elsewhere", false, L"http://h/other.html"},
        {"the host starts a navigation", true, nullptr},
        {"the host itself asks for a blank document", true, kErrorPageBlank},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ErrorPageFlow flow;
        ASSERT_TRUE(flow.Failed(L"http://h/list.html", kDownloadFailure));
        // Forget alone must be enough, as in the second case, where no address follows. In the
        // third it comes before the blank address, which then counts as the host's own.
        if (c.hostNavigates)
            flow.Forget();
        if (c.next) {
            // Asking about another address is also what drops the failure in the first case, so
            // this call is a step of the test as well as a check.
            EXPECT_FALSE(flow.IsOwnNavigation(c.next));
        }
        EXPECT_FALSE(flow.Completed());
    }
}

TEST(ErrorPageFlow, ThePageNamesTheAddressEscapedAndTheStatusInWords)
{
    const struct {
        LONG status;
        const wchar_t* reason;
    } cases[] = {
        {404, L"HTTP 404"},
        {kDownloadFailure, L"0x800C0008"},
    };
    for (const auto& c : cases) {
        // The address holds the characters with a meaning in HTML, so it must appear escaped: <b>
        // becomes &lt;b&gt; and & becomes &amp;. The characters outside ASCII stay as they are.
        const std::wstring page = web::ErrorPageFor({L"http://h/\x767B\x5F55?a=<b>&c=\"d\"", c.status});
        EXPECT_NE(page.find(L"http://h/\x767B\x5F55?a=&lt;b&gt;&amp;c=&quot;d&quot;"), std::wstring::npos);
        EXPECT_EQ(page.find(L"<b>"), std::wstring::npos);
        EXPECT_NE(page.find(c.reason), std::wstring::npos) << c.status;
        EXPECT_NE(page.find(L"id=\"retry\""), std::wstring::npos);
    }
}

}  // namespace
