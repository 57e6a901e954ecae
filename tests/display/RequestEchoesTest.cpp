/*
 * Exercises a log that tells whether a reported value answers one of the caller's own requests.
 * Requested adds a value, and Answer looks a report up among the outstanding ones, using up the
 * match and the requests older than it. A report that matches nothing uses up nothing.
 */
#include "platform/display/RequestEchoes.h"

#include <gtest/gtest.h>

namespace {

using display::RequestEchoes;

TEST(RequestEchoes, AReportIsAnEchoOnlyOfWhatWasAskedAndNotYetAnswered)
{
    struct Case {
        std::vector<int> requests;
        std::vector<int> reports;
        std::vector<bool> echoes;
        const char* what;
    };
    // In the fourth case the first 1 has to match the oldest request. Matching the newest would
    // use up all three, and the 2 after it would no longer count as an echo.
    for (const Case& c : {
             Case{{1}, {1, 1}, {true, false}, "an answered request has no second echo"},
             Case{{1, 2}, {2, 1}, {true, false}, "a newer answer passes over the older request"},
             Case{{1, 2}, {1, 2}, {true, true}, "answers in order"},
             Case{{1, 2, 1}, {1, 2, 1}, {true, true, true}, "a value asked twice is answered twice"},
             Case{{1, 2}, {3, 2}, {false, true}, "a step on the way leaves the requests outstanding"},
             Case{{}, {0}, {false}, "nothing asked"},
         }) {
        RequestEchoes<int> log;
        for (int r : c.requests)
            log.Requested(r);
        std::vector<bool> echoes;
        for (int r : c.reports)
            echoes.push_back(log.Answer(r));
        EXPECT_EQ(echoes, c.echoes) << c.what;
    }
}

TEST(RequestEchoes, KeepsTheNewestRequestsOnly)
{
    RequestEchoes<int> log;
    // Four requests more than the limit, numbered from 0, push out the oldest four, so 0 is gone
    // while kLimit + 3 is the newest.
    for (int i = 0; i < static_cast<int>(RequestEchoes<int>::kLimit) + 4; ++i)
        log.Requested(i);
    EXPECT_EQ(log.Newest(), static_cast<int>(RequestEchoes<int>::kLimit) + 3);
    EXPECT_FALSE(log.Answer(0)) << "forgotten";
    EXPECT_TRUE(log.Outstanding());
    log.Forget();
    EXPECT_FALSE(log.Outstanding());
    log.Requested(7);
    EXPECT_TRUE(log.Answer(7));
    EXPECT_FALSE(log.Newest().has_value());
}

}  // namespace
