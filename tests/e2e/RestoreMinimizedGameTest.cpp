// A minimized game window brought back the ways the README gives, under a
// window manager (Openbox): by its window id with wmctrl, since every
// launcher window has the same title, and with Alt+Tab. Each brings back the
// same game where it was, without loading it again.
#include "tests/e2e/DemoPages.h"
#include "tests/e2e/Desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace {

using namespace e2e;

enum class Way { WmctrlById, AltTab };

std::string Name(Way way) { return way == Way::WmctrlById ? "wmctrl -i -a" : "Alt+Tab"; }
std::string TestName(Way way) { return way == Way::WmctrlById ? "WmctrlById" : "AltTab"; }

// The ids (as numbers) and titles `wmctrl -l` lists.
std::vector<std::pair<unsigned long, std::string>> WmctrlList(const Desktop& desktop)
{
    std::vector<std::pair<unsigned long, std::string>> windows;
    std::istringstream lines(desktop.Run({"wmctrl", "-l"}).value_or(""));
    for (std::string line; std::getline(lines, line);) {
        // "0x00400002  0 host Title": the title is what follows the host.
        std::istringstream fields(line);
        std::string id, desk, host;
        fields >> id >> desk >> host;
        std::string title;
        std::getline(fields, title);
        title.erase(0, title.find_first_not_of(' '));
        windows.emplace_back(std::strtoul(id.c_str(), nullptr, 16), title);
    }
    return windows;
}

class RestoreMinimizedGame : public ::testing::TestWithParam<Way> {
protected:
    void SetUp() override
    {
        if (const auto missing = Desktop::MissingTool())
            GTEST_SKIP() << *missing;
        if (const auto missing = Desktop::MissingWindowManager())
            GTEST_SKIP() << *missing;
        ASSERT_TRUE(m_desktop.Start()) << m_desktop.Error();
        ASSERT_TRUE(m_desktop.StartWindowManager()) << m_desktop.Error();
        ASSERT_TRUE(m_desktop.StartLauncher()) << m_desktop.Error();
    }
    void TearDown() override { FinishTest(m_desktop); }

    bool Minimized(const std::string& id) const
    {
        const auto ids = m_desktop.ManagedWindows();
        return std::find(ids.begin(), ids.end(), id) != ids.end() && !m_desktop.VisibleLauncherWindow(id);
    }

    Desktop m_desktop{"e2e-work/RestoreMinimizedGame" + TestName(GetParam())};
};

TEST_P(RestoreMinimizedGame, BringsBackTheSameGameWhereItWas)
{
    std::optional<WindowGeometry> main;
    ASSERT_TRUE(Eventually([&] { return (main = FindWindow(m_desktop, true)).has_value(); })) << "no main window";
    ASSERT_TRUE(Eventually([&] { return m_desktop.CountRequests("/site.css") >= 1; })) << "start page not loaded";
    ASSERT_TRUE(m_desktop.ClickUntil(main->x + kStartButtonX, main->y + kStartButtonY,
                                     [&] { return m_desktop.CountRequests("/server/client/services.shtml") >= 1; }));
    std::optional<WindowGeometry> list;
    ASSERT_TRUE(Eventually([&] { return (list = FindWindow(m_desktop, true)).has_value() && list->id != main->id; }));
    ASSERT_TRUE(Eventually([&] { return m_desktop.CountRequests("/site.css") >= 2; }));
    ASSERT_TRUE(m_desktop.ClickUntil(list->x + kFirstServerX, list->y + kFirstServerY,
                                     [&] { return m_desktop.CountRequests("/game/play.html") >= 1; }));
    std::optional<WindowGeometry> game;
    ASSERT_TRUE(Eventually([&] { return (game = FindWindow(m_desktop, false)).has_value(); }));

    m_desktop.Minimize(game->id);
    ASSERT_TRUE(Eventually([&] { return Minimized(game->id); })) << "the window manager's minimize";
    m_desktop.Screenshot("01-game-minimized");

    // The list and the game share one title, so a title picks neither.
    const unsigned long gameId = std::strtoul(game->id.c_str(), nullptr, 10);
    const auto listed = WmctrlList(m_desktop);
    const auto entry = std::find_if(listed.begin(), listed.end(), [&](const auto& w) { return w.first == gameId; });
    ASSERT_NE(entry, listed.end()) << "wmctrl -l does not list the minimized game";
    EXPECT_EQ(entry->second, "Quorvane");
    const auto sameTitle =
        std::count_if(listed.begin(), listed.end(), [](const auto& w) { return w.second == "Quorvane"; });
    EXPECT_GE(sameTitle, 2) << "the server list and the game";

    if (GetParam() == Way::WmctrlById) {
        std::ostringstream hex;
        hex << "0x" << std::hex << gameId;
        ASSERT_TRUE(m_desktop.Run({"wmctrl", "-i", "-a", hex.str()}).has_value());
    } else {
        m_desktop.Key("alt+Tab");
    }
    std::optional<WindowGeometry> back;
    EXPECT_TRUE(Eventually([&] {
        back = m_desktop.VisibleLauncherWindow(game->id);
        return back && back->x == game->x && back->y == game->y && back->width == game->width &&
               back->height == game->height;
    })) << Name(GetParam())
        << " did not bring the game back where it was";
    EXPECT_TRUE(Eventually([&] {
        return m_desktop.Run({"xdotool", "getactivewindow"}).value_or("") == game->id + "\n";
    })) << "the game came back without the keyboard";
    EXPECT_EQ(m_desktop.CountRequests("/game/play.html"), 1) << "the game was loaded again instead of kept";
    m_desktop.Screenshot("02-game-restored");
}

INSTANTIATE_TEST_SUITE_P(Ways, RestoreMinimizedGame, ::testing::Values(Way::WmctrlById, Way::AltTab),
                         [](const ::testing::TestParamInfo<Way>& info) { return TestName(info.param); });

}  // namespace
