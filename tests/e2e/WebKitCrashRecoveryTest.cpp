#include "platform/webkit/WebKitCrashRecovery.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using web::ProcessEndPolicy;
using Action = ProcessEndPolicy::Action;
using std::chrono::milliseconds;

TEST(WebKitCrashRecovery, OnlyAnEndSoonAfterTheLastOneShowsTheErrorPage)
{
    const struct {
        std::vector<int> endsMs;
        std::vector<Action> actions;
        const char* what;
    } cases[] = {
        {{0}, {Action::Reload}, "the first end reloads"},
        {{0, 9999}, {Action::Reload, Action::ShowError}, "again just inside 10 s"},
        {{0, 10000}, {Action::Reload, Action::Reload}, "again after exactly 10 s reloads"},
        {{0, 60000, 61000},
         {Action::Reload, Action::Reload, Action::ShowError},
         "the window starts at the last end, not the first"},
        {{0, 5000, 12000},
         {Action::Reload, Action::ShowError, Action::ShowError},
         "an end soon after the error page's own counts too"},
    };
    const ProcessEndPolicy::Clock::time_point start{};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProcessEndPolicy policy;
        std::vector<Action> actions;
        for (const int ms : c.endsMs)
            actions.push_back(policy.OnEnded(start + milliseconds(ms)));
        EXPECT_EQ(actions, c.actions);
    }
}

}  // namespace
