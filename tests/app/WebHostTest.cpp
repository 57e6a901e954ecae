// The one setting: build-time default, overridden by a non-empty environment
// variable, checked at the first use, and the two page addresses built from
// its canonical form.
#include "app/WebHost.h"

#include <gtest/gtest.h>

#include <sysexits.h>

#include <cstdlib>

namespace {

TEST(WebHost, OverrideWinsOnlyWhenNotEmpty)
{
    struct Case {
        const char* pszOverride;
        std::string_view expected;
    };
    const Case cases[] = {
        {nullptr, "default.example:81"},
        {"", "default.example:81"},
        {"127.0.0.1:9000", "127.0.0.1:9000"},
        {" ", " "},  // set and not empty: the check refuses it
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseWebHostValue(c.pszOverride, "default.example:81"), c.expected)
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
            ::setenv("VARNEK_WEB_HOST", "Games.Example.net:8080", 1);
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
            const std::string_view value = VARNEK_DEFAULT_WEB_HOST;
            std::exit(
                StartPageUrl() == u"http://" + std::u16string(value.begin(), value.end()) + u"/server/client/" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(WebHostProcess, BadSettingEndsTheProcessAtTheFirstUse)
{
    EXPECT_EXIT(
        {
            ::setenv("VARNEK_WEB_HOST", "127.0.0.1:8808\n", 1);
            StartPageUrl();
            std::exit(0);
        },
        ::testing::ExitedWithCode(EX_CONFIG),
        R"(varnek: the setting VARNEK_WEB_HOST is "127\.0\.0\.1:8808\\n", which is not a web host: it holds a control character)");
}

}  // namespace
