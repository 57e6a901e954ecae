// The one setting: build-time default, overridden by a non-empty environment
// variable, and the two page addresses built from it.
#include "app/WebHost.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(WebHost, OverrideWinsOnlyWhenNotEmpty)
{
    struct Case {
        const char* pszOverride;
        std::u16string strExpected;
    };
    const Case cases[] = {
        {nullptr, u"default.example:80"},
        {"", u"default.example:80"},
        {"127.0.0.1:9000", u"127.0.0.1:9000"},
        {" ", u" "},  // set and not empty: taken as it stands
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveWebHost(c.pszOverride, "default.example:80"), c.strExpected)
            << (c.pszOverride ? c.pszOverride : "(unset)");
}

// The environment is read once, at the first use; each check runs in a fresh
// child process so that nothing read earlier in this process counts.
class WebHostProcess : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(WebHostProcess, EnvironmentOverridesBuildDefault)
{
    EXPECT_EXIT(
        {
            ::setenv("VARNEK_WEB_HOST", "games.example.net:8080", 1);
            const bool bOk = StartPageUrl() == u"http://games.example.net:8080/server/client/" &&
                             ServerListUrl() == u"http://games.example.net:8080/server/client/services.shtml";
            ::setenv("VARNEK_WEB_HOST", "changed.example", 1);
            std::exit(bOk && WebHost() == u"games.example.net:8080" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(WebHostProcess, EmptyEnvironmentKeepsBuildDefault)
{
    EXPECT_EXIT(
        {
            ::setenv("VARNEK_WEB_HOST", "", 1);
            const std::u16string strDefault = ResolveWebHost(nullptr, VARNEK_DEFAULT_WEB_HOST);
            std::exit(StartPageUrl() == u"http://" + strDefault + u"/server/client/" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
