// A minimized game window brought back the ways the README gives, under a
// window manager (Openbox): by its window id with wmctrl, since every
// launcher window has the same title, and with Alt+Tab. Each brings back the
// same game where it was, without loading it again.
#include "tests/e2e/DemoPages.h"
#include "tests/e2e/Desktop.h"
#include "tests/e2e/LauncherTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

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

class RestoreMinimizedGame : public LauncherTest, public ::testing::WithParamInterface<Way> {
protected:
    bool WithWindowManager() const override { return true; }
};

TEST_P(RestoreMinimizedGame, BringsBackTheSameGameWhereItWas)
{
    const GameRoad road = RoadToAGame();
    ASSERT_FALSE(HasFatalFailure());

    m_desktop.Minimize(road.game->id);
    ASSERT_TRUE(Eventually([&] { return m_desktop.Minimized(road.game->id); })) << "the window manager's minimize";
    ScreenshotWhenChanged("01-game-minimized", m_desktop.WorkDir() + "/game-shown.png", road.game->x + kPageX,
                          road.game->y + kPageY);

    // The list and the game share one title, so a title picks neither.
    const unsigned long gameId = std::strtoul(road.game->id.c_str(), nullptr, 10);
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
        back = m_desktop.VisibleLauncherWindow(road.game->id);
        return back && back->x == road.game->x && back->y == road.game->y && back->width == road.game->width &&
               back->height == road.game->height;
    })) << Name(GetParam())
        << " did not bring the game back where it was";
    EXPECT_TRUE(Eventually([&] {
        return m_desktop.Run({"xdotool", "getactivewindow"}).value_or("") == road.game->id + "\n";
    })) << "the game came back without the keyboard";
    EXPECT_EQ(m_desktop.CountRequests("/game/play.html"), 1) << "the game was loaded again instead of kept";
    ScreenshotWhenPainted("02-game-restored", back.value_or(*road.game));
}

INSTANTIATE_TEST_SUITE_P(Ways, RestoreMinimizedGame, ::testing::Values(Way::WmctrlById, Way::AltTab),
                         [](const ::testing::TestParamInfo<Way>& info) { return TestName(info.param); });

}  // namespace
