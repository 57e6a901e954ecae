/*
 * Plays scripted timelines of page loads and process ends to a ProcessEndPolicy and checks the
 * action it returns for each end. The caller passes the time in, so an hour goes by without
 * waiting. Together the cases pin one rule: a first end reloads, and a later one reloads again
 * only if the page, counted from its latest load, has run twice as long as it did before, held
 * between 10 s and 5 min.
 */
#include "platform/webkit/WebKitCrashRecovery.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using web::ProcessEndPolicy;
using Action = ProcessEndPolicy::Action;
using std::chrono::milliseconds;

// One event of a view: its page finished loading, or its process ended.
struct Event {
    enum { Loaded, Ended } kind;
    // Milliseconds from the start of the case, not from the event before.
    int ms;
};
constexpr auto L = Event::Loaded;
constexpr auto E = Event::Ended;
constexpr int kHour = 3600000;

TEST(WebKitCrashRecovery, AnEndBeforeTheReloadedPageHasSettledShowsTheErrorPage)
{
    // Paired cases sit 1 ms either side of a limit. After a 14 s run the limit is 28 s, so a page
    // loaded at 30000 settles at 58000, and an end at 57999 still shows the error page. After 3 s,
    // twice the run would be 6 s, so the 10 s minimum applies: 3500 + 10000 = 13500.
    const struct {
        std::vector<Event> events;
        // One action for each E in events, in order; an L yields none.
        std::vector<Action> actions;
        const char* what;
    } cases[] = {
        {{{L, 0}, {E, 3000}}, {Action::Reload}, "a single end reloads"},
        {{{E, 0}}, {Action::Reload}, "so does one before the page had ever loaded"},
        {{{L, 0}, {E, 3000}, {E, 3500}},
         {Action::Reload, Action::ShowError},
         "the reload ends its process before it has loaded"},
        {{{L, 0}, {E, 3000}, {L, 3500}, {E, 6500}},
         {Action::Reload, Action::ShowError},
         "the reload ends it as soon after loading as before"},
        {{{L, 0}, {E, 3000}, {L, 23000}, {E, 26000}},
         {Action::Reload, Action::ShowError},
         "a reload that took 20 s to load does not make the next end a late one"},
        {{{L, 0}, {E, 14000}, {L, 30000}, {E, 57999}},
         {Action::Reload, Action::ShowError},
         "a slow machine: the page ran 14 s, so it settles only after 28 s"},
        {{{L, 0}, {E, 14000}, {L, 30000}, {E, 58000}}, {Action::Reload, Action::Reload}, "and has settled then"},
        {{{L, 0}, {E, 3000}, {L, 3500}, {E, 13499}},
         {Action::Reload, Action::ShowError},
         "a page that ran 3 s settles after 10 s at the least"},
        {{{L, 0}, {E, 3000}, {L, 3500}, {E, 13500}, {L, 14000}, {E, 16000}},
         {Action::Reload, Action::Reload, Action::ShowError},
         "the next end after it settled reloads, and the page is on trial again"},
        {{{L, 0}, {E, kHour}, {L, kHour + 1000}, {E, kHour + 300999}},
         {Action::Reload, Action::ShowError},
         "after an hour's run a page settles after 5 min"},
        {{{L, 0}, {E, kHour}, {L, kHour + 1000}, {E, kHour + 301000}},
         {Action::Reload, Action::Reload},
         "and settled then, however long it ran before"},
        {{{L, 0}, {E, 3000}, {E, 3500}, {E, kHour}, {E, 2 * kHour}},
         {Action::Reload, Action::ShowError, Action::ShowError, Action::ShowError},
         "while the error page shows, every end brings it back"},
        {{{L, 0}, {E, 3000}, {E, 3500}, {L, kHour}, {E, kHour + 9999}},
         {Action::Reload, Action::ShowError, Action::ShowError},
         "a Retry that ends before it settled shows the error page at once"},
        {{{L, 0}, {E, 3000}, {E, 3500}, {L, kHour}, {E, kHour + 10000}},
         {Action::Reload, Action::ShowError, Action::Reload},
         "a Retry that settled reloads on the next end"},
    };
    const ProcessEndPolicy::Clock::time_point start{};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh policy for each case, since it remembers earlier loads and ends.
        ProcessEndPolicy policy;
        std::vector<Action> actions;
        for (const Event& event : c.events) {
            const auto now = start + milliseconds(event.ms);
            if (event.kind == Event::Loaded)
                policy.OnLoaded(now);
            else
                actions.push_back(policy.OnEnded(now));
        }
        EXPECT_EQ(actions, c.actions);
    }
}

}  // namespace
