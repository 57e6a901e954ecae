// When a game window's page ends, end to end: a game window the user closes
// stays hidden but its page is unloaded at once, so it stops talking to the
// game server; and F5 pressed faster than the game loads ends each
// unfinished page cleanly, the last one left running and taking keys.
#include "tests/e2e/DemoPages.h"
#include "tests/e2e/LauncherTest.h"
#include "tests/e2e/OwnSite.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using e2e::Eventually;
using e2e::FindWindow;
using e2e::WindowGeometry;

constexpr const char* kPoll = "/game/report?event=poll&page=";

// The start page walks to the server list once; the list is one link over
// the whole window to the game; each game page polls the server every
// 100 ms under an id of its own, and reports the keys it gets.
void WritePollingSite(const e2e::OwnSite& site)
{
    site.Page("/server/client/index.html",
              "if (!localStorage.toList) { localStorage.toList = 1; location.href = 'services.shtml'; }");
    site.Page("/server/client/services.shtml", "",
              "<a href=\"/game/poll.html?seqid=1&openid=demo&openkey=k1&platform=demo\""
              " style=\"display:block;width:100vw;height:100vh\">play</a>");
    site.Page("/game/poll.html", "var id = Math.random().toString(36).slice(2);"
                                 "setInterval(function () { fetch('/game/report?event=poll&page=' + id); }, 100);"
                                 "document.addEventListener('keydown', function (e) {"
                                 " fetch('/game/report?event=keydown&key=' + e.key + '&page=' + id); });");
}

// Polls per page id, and the ids in the order they first polled.
struct Polls {
    std::map<std::string, int> counts;
    std::vector<std::string> pages;
};

Polls PollsOf(const e2e::OwnSite& site)
{
    Polls polls;
    const std::string prefix = kPoll;
    for (const std::string& target : site.Targets()) {
        if (target.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string id = target.substr(prefix.size());
        if (polls.counts[id]++ == 0)
            polls.pages.push_back(id);
    }
    return polls;
}

class GamePageEnd : public e2e::LauncherTest {
protected:
    void SetUp() override
    {
        LauncherTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(Eventually([&] {
            return (m_list = FindWindow(m_desktop, true)).has_value() &&
                   m_site.Count("/server/client/services.shtml") >= 1;
        })) << "no server list";
    }
    void PrepareDesktop() override
    {
        WritePollingSite(m_site);
        const auto error = m_site.Start();
        ASSERT_FALSE(error.has_value()) << *error;
    }
    std::vector<std::string> LauncherEnvironment() const override { return {m_site.WebHostSetting()}; }

    // Clicks the list until a new game page polls; its id.
    std::string OpenPollingGame()
    {
        const std::size_t before = PollsOf(m_site).pages.size();
        EXPECT_TRUE(m_desktop.ClickUntil(m_list->x + 400, m_list->y + 300, [&] {
            return PollsOf(m_site).pages.size() > before;
        })) << "no game page";
        const auto pages = PollsOf(m_site).pages;
        return pages.size() > before ? pages.back() : "";
    }

    e2e::OwnSite m_site{m_desktop.WorkDir() + "/site"};
    std::optional<WindowGeometry> m_list;
};

TEST_F(GamePageEnd, AClosedGameWindowsPageStopsAtOnce)
{
    const std::string first = OpenPollingGame();
    ASSERT_FALSE(first.empty());
    std::optional<WindowGeometry> game;
    ASSERT_TRUE(Eventually([&] { return (game = FindWindow(m_desktop, false)).has_value(); }));
    ASSERT_TRUE(Eventually([&] { return PollsOf(m_site).counts[first] >= 3; }));

    m_desktop.Click(game->x + game->width - e2e::kCaptionCloseFromRight, game->y + e2e::kCaptionY);
    ASSERT_TRUE(Eventually([&] { return !FindWindow(m_desktop, false).has_value(); })) << "the game did not close";
    // One poll may have been on its way.
    const int atClose = PollsOf(m_site).counts[first] + 1;

    // A second game polls twenty times, two seconds in which the first page,
    // were it still running, would have polled as often.
    const std::string second = OpenPollingGame();
    ASSERT_FALSE(second.empty());
    ASSERT_TRUE(Eventually([&] { return PollsOf(m_site).counts[second] >= 20; }));
    EXPECT_LE(PollsOf(m_site).counts[first], atClose) << "the closed game's page goes on polling";
}

TEST_F(GamePageEnd, FastF5EndsEveryUnfinishedPageAndTheLastOneRuns)
{
    ASSERT_FALSE(OpenPollingGame().empty());
    std::optional<WindowGeometry> game;
    ASSERT_TRUE(Eventually([&] { return (game = FindWindow(m_desktop, false)).has_value(); }));
    m_desktop.Click(game->x + game->width / 2, game->y + game->height / 2);
    const int pagesBefore = m_site.Count("/game/poll.html");
    ASSERT_TRUE(m_desktop.Run({"xdotool", "key", "--repeat", "40", "--delay", "20", "F5"}).has_value());
    // A press that comes before the fresh window has the keyboard reaches
    // none, so a slower build reopens the game less often.
    ASSERT_TRUE(Eventually([&] { return m_site.Count("/game/poll.html") >= pagesBefore + 10; }))
        << "F5 reopened the game " << m_site.Count("/game/poll.html") - pagesBefore << " times";

    // One game window, whose page runs: it polls and takes keys.
    std::vector<WindowGeometry> games;
    ASSERT_TRUE(Eventually([&] {
        games.clear();
        for (const auto& w : m_desktop.VisibleWindows("Quorvane")) {
            if (!e2e::IsSkinned(w))
                games.push_back(w);
        }
        return games.size() == 1;
    })) << games.size()
        << " game windows";
    std::string last;
    ASSERT_TRUE(Eventually([&] {
        const Polls polls = PollsOf(m_site);
        last = polls.pages.back();
        return polls.counts.at(last) >= 5;
    }));
    m_desktop.Focus(games.front().id);
    m_desktop.Click(games.front().x + 600, games.front().y + 600);
    m_desktop.Key("b");
    EXPECT_TRUE(Eventually([&] { return m_site.Count("/game/report?event=keydown&key=b&page=" + last) >= 1; }))
        << "the last game page takes no keys";
    // Pages the presses ended never poll again.
    const Polls ended = PollsOf(m_site);
    ASSERT_TRUE(Eventually([&] { return PollsOf(m_site).counts.at(last) >= ended.counts.at(last) + 10; }));
    const Polls later = PollsOf(m_site);
    int goingOn = 0;
    for (const auto& [id, count] : ended.counts)
        goingOn += id != last && later.counts.at(id) > count + 1 ? 1 : 0;
    EXPECT_EQ(goingOn, 0) << "pages F5 ended go on polling";
}

}  // namespace
