// Who the demo site's start page says is logged in.
#include "demo/DemoLogin.h"

#include <gtest/gtest.h>

namespace {

// Each header goes straight to LoggedInUser with no server running, and a mismatch prints the
// header that caused it. An empty user means nobody is logged in, which is also how StartPageFor
// is told so below.
TEST(DemoLogin, TheSessionCookieNamesTheUserElseTheRememberedOne)
{
    struct Case {
        const char* header;
        const char* user;
    };
    // The row with both cookies puts varnek_login first, so taking the first match would wrongly
    // give bob. The last-but-two row needs whole names: a substring search would find eve.
    const Case cases[] = {
        {"", ""},
        {"varnek_session=ann", "ann"},
        {"varnek_login=bob", "bob"},
        {"varnek_login=bob; varnek_session=ann", "ann"},
        {"varnek_session=; varnek_login=bob", "bob"},  // a session cookie being cleared
        {"other=1;varnek_session=ann;x=2", "ann"},     // no blank after the separator
        {"xvarnek_session=eve; varnek_sessionx=eve", ""},
        {"varnek_session=a<b>\"c", "abc"},  // nothing but letters and digits reaches the page
        {"varnek_session=<>", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(demo::LoggedInUser(c.header), c.user) << c.header;
}

TEST(DemoLogin, TheStartPageShowsTheLoginStateWithTheRightLink)
{
    const std::string page = "<h2>{{greeting}}</h2><p>{{account}}</p>";

    const std::string out = demo::StartPageFor(page, "");
    EXPECT_NE(out.find("Welcome"), std::string::npos) << out;
    // "Welcome" also begins "Welcome back", so the check above would pass for either page without
    // this one.
    EXPECT_EQ(out.find("Welcome back"), std::string::npos) << out;
    EXPECT_NE(out.find("href=\"login.html\""), std::string::npos) << out;
    EXPECT_EQ(out.find("logout"), std::string::npos) << out;

    const std::string in = demo::StartPageFor(page, "ydemox1");
    EXPECT_NE(in.find("Welcome back"), std::string::npos) << in;
    // The brackets on both sides require the name to be an element's whole text.
    EXPECT_NE(in.find(">ydemox1<"), std::string::npos) << in;
    EXPECT_NE(in.find("href=\"logout\""), std::string::npos) << in;
    EXPECT_EQ(in.find("login.html"), std::string::npos) << in;

    for (const std::string& filled : {out, in})
        EXPECT_EQ(filled.find("{{"), std::string::npos) << filled;
    EXPECT_EQ(demo::StartPageFor(page, "<script>").find('<' + std::string("script")), std::string::npos);
}

}  // namespace
