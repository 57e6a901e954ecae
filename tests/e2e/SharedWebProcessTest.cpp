// The one web process all windows share, end to end: after it is killed
// every window comes back in one new process, not one each; and a page that
// allocates without end has that process ended by the engine's memory
// limit, its window coming back and then showing the error page, while the
// launcher and its other windows go on, however long the page takes to
// reach the limit.
#include "tests/e2e/DemoPages.h"
#include "tests/e2e/LauncherTest.h"
#include "tests/e2e/OwnSite.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <string>

namespace {

using e2e::Eventually;
using e2e::FindWindow;
using e2e::WindowGeometry;

constexpr const char* kStartPage = "/server/client/ ";
constexpr const char* kServerList = "/server/client/services.shtml ";
constexpr const char* kRunaway = "/game/runaway.html?seqid=1&openid=demo&openkey=k1&platform=demo";
// The game window's caption, above its page.
constexpr int kGamePageTop = 30;

// Pages that walk the launcher to the game window by themselves, once (a
// page that comes back after its process ended stays put), and a game page
// that allocates 32 MiB, touched, every `blockMs` until its process ends;
// it stops at 6 GiB, twice the highest limit, so a launcher without one
// fails the case without taking the machine's memory.
void WriteRunawaySite(const e2e::OwnSite& site, int blockMs)
{
    site.Page("/server/client/index.html",
              "if (!localStorage.toList) { localStorage.toList = 1; location.href = 'services.shtml'; }");
    site.Page("/server/client/services.shtml",
              "if (!localStorage.toGame) { localStorage.toGame = 1;"
              " location.href = '/game/runaway.html?seqid=1&openid=demo&openkey=k1&platform=demo'; }");
    site.Page("/game/runaway.html", "var kept = []; setInterval(function () {"
                                    " if (kept.length >= 192) return;"
                                    " var block = new Uint8Array(32 * 1024 * 1024); block.fill(1);"
                                    " kept.push(block); }, " +
                                        std::to_string(blockMs) + ");");
}

// A case points the launcher at the demo site or at pages of its own.
class SharedWebProcess : public e2e::LauncherTest {
protected:
    bool StartsLauncher() const override { return false; }

    bool PixelIs(const WindowGeometry& window, int x, int y, const std::string& colour, const std::string& name)
    {
        const std::string shot = m_desktop.Screenshot(name);
        return m_desktop.PixelAt(shot, window.x + x, window.y + y) == colour;
    }

    // The game page runs away at one block every `blockMs`.
    void RunAway(int blockMs);
};

TEST_F(SharedWebProcess, AfterItIsKilledEveryWindowComesBackInOneNewProcess)
{
    ASSERT_TRUE(m_desktop.StartLauncher()) << m_desktop.Error();
    std::optional<WindowGeometry> main;
    ASSERT_TRUE(Eventually([&] { return (main = FindWindow(m_desktop, true)).has_value(); })) << "no main window";
    ASSERT_TRUE(m_desktop.ClickUntil(main->x + e2e::kStartButtonX, main->y + e2e::kStartButtonY,
                                     [&] { return m_desktop.CountRequests(kServerList) == 1; }));
    std::optional<WindowGeometry> list;
    ASSERT_TRUE(Eventually([&] { return (list = FindWindow(m_desktop, true)).has_value(); }));
    ASSERT_TRUE(m_desktop.ClickUntil(list->x + e2e::kFirstServerX, list->y + e2e::kFirstServerY,
                                     [&] { return m_desktop.CountRequests(e2e::kGameTarget) == 1; }));
    ASSERT_TRUE(Eventually([&] { return FindWindow(m_desktop, false).has_value(); })) << "no game window";
    // The game page has the keyboard.
    ASSERT_TRUE(Eventually([&] {
        m_desktop.Key("a");
        return m_desktop.CountRequests("/game/report?event=keydown&key=a") >= 1;
    }));
    const std::vector<pid_t> shared = m_desktop.WebProcesses();
    ASSERT_EQ(shared.size(), 1u) << "the three windows do not share one web process to begin with";

    kill(shared.front(), SIGKILL);
    // Every window's page is requested again: the hidden main window's too.
    ASSERT_TRUE(Eventually([&] {
        return m_desktop.CountRequests(kStartPage) == 2 && m_desktop.CountRequests(kServerList) == 2 &&
               m_desktop.CountRequests(e2e::kGameTarget) == 2;
    })) << "not every window came back";
    ASSERT_TRUE(Eventually([&] { return m_desktop.CountRequests("/game/report?event=body") >= 2; }));
    const std::vector<pid_t> now = m_desktop.WebProcesses();
    ASSERT_EQ(now.size(), 1u) << "the windows came back in processes of their own";
    EXPECT_NE(now.front(), shared.front());

    // The game in the new process has the keyboard, as the old one had.
    m_desktop.Key("b");
    EXPECT_TRUE(Eventually([&] { return m_desktop.CountRequests("/game/report?event=keydown&key=b") >= 1; }))
        << "the game page came back without the keyboard";
}

void SharedWebProcess::RunAway(int blockMs)
{
    e2e::OwnSite site(m_desktop.WorkDir() + "/runaway");
    WriteRunawaySite(site, blockMs);
    const auto error = site.Start();
    ASSERT_FALSE(error.has_value()) << *error;
    ASSERT_TRUE(m_desktop.StartLauncher({site.WebHostSetting()})) << m_desktop.Error();
    auto Requests = [&](const std::string& prefix) { return site.Count(prefix); };

    // The pages walk to the game, which runs away.
    ASSERT_TRUE(Eventually([&] { return Requests(kRunaway) >= 1; }, 600)) << "the game page was not loaded";
    std::optional<WindowGeometry> game;
    ASSERT_TRUE(Eventually([&] { return (game = FindWindow(m_desktop, false)).has_value(); }));
    const std::vector<pid_t> first = m_desktop.WebProcesses();
    ASSERT_EQ(first.size(), 1u);

    // Nobody kills it: the engine ends the process at its limit, the game
    // window comes back once, ends again and shows the error page.
    ASSERT_TRUE(Eventually([&] { return Requests(kRunaway) >= 2; }, 900)) << "the process was not ended";
    EXPECT_TRUE(
        Eventually([&] { return PixelIs(*game, 8, kGamePageTop + 170, e2e::kErrorPageGrey, "01-error-page"); }, 900))
        << "no error page in the game window";
    EXPECT_EQ(Requests(kRunaway), 2) << "the page was loaded into another end";

    // The launcher goes on: the server list is still up, its page there,
    // and the processes are one again.
    EXPECT_FALSE(m_desktop.LauncherExitStatus(1).has_value()) << "the launcher ended";
    EXPECT_TRUE(FindWindow(m_desktop, true).has_value()) << "the server list is gone";
    EXPECT_GE(Requests("/server/client/services.shtml"), 2) << "the server list did not come back with its process";
    EXPECT_TRUE(Eventually([&] { return m_desktop.WebProcesses().size() == 1; }));
    EXPECT_NE(m_desktop.WebProcesses(), first);
}

TEST_F(SharedWebProcess, ARunawayPageIsEndedByTheEnginesMemoryLimitAndTheLauncherGoesOn) { RunAway(20); }

// As on a slow machine: the page takes about 15 s to reach the highest
// limit, each time it loads, and is not loaded into a third end.
TEST_F(SharedWebProcess, APageThatRunsAwaySlowlyEndsOnTheErrorPageToo) { RunAway(150); }

}  // namespace
