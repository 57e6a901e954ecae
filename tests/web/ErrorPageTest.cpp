/*
 * Checks that text from outside can't become markup in the error page. The first test takes
 * HtmlEscape through a table of inputs; the second builds whole pages and looks for the address
 * and reason in the form HtmlEscape gives them, so it relies on the first.
 */
#include "platform/web/ErrorPage.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorPage, EscapingLeavesNoMarkupAndNoWayOutOfAnAttribute)
{
    const struct {
        std::string text;
        std::string escaped;
        const char* what;
    } cases[] = {
        {"http://example.net/a?b=1", "http://example.net/a?b=1", "an ordinary address as it is"},
        {"a&amp;b", "a&amp;amp;b", "an ampersand, also one that already starts a reference"},
        {"<script>", "&lt;script&gt;", "no element can begin"},
        {"x\" onclick=\"y", "x&quot; onclick=&quot;y", "a double quote cannot end an attribute"},
        {"x' onclick='y", "x&#39; onclick=&#39;y", "nor a single quote"},
        {"\xe7\x99\xbb\xe5\xbd\x95", "\xe7\x99\xbb\xe5\xbd\x95", "UTF-8 text untouched"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(web::HtmlEscape(c.text), c.escaped);
    }
}

TEST(ErrorPage, AddressAndReasonReachThePageOnlyEscaped)
{
    const std::string address = "http://example.net/?q=\"></span><script>alert(1)</script>";
    const std::string reason = "Could not connect: <b>refused</b>";
    // Both kinds of failure are tried, as each must show both texts escaped and offer the retry
    // element.
    for (const web::PageFailure failure : {web::PageFailure::Load, web::PageFailure::ProcessEnded}) {
        const std::string page = web::ErrorPageHtml(failure, address, reason);
        EXPECT_NE(page.find(web::HtmlEscape(address)), std::string::npos);
        EXPECT_NE(page.find(web::HtmlEscape(reason)), std::string::npos);
        // The raw script ending and the raw bold tag come only from the inputs, so finding either
        // would mean that a text got in unescaped.
        EXPECT_EQ(page.find("alert(1)</script>"), std::string::npos);
        EXPECT_EQ(page.find("<b>"), std::string::npos);
        EXPECT_NE(page.find("id=\"retry\""), std::string::npos);
    }
}

}  // namespace
