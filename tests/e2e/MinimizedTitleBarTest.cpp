// Minimized windows on desktops that do not show them: bare X (no window
// manager) and weston's Xwayland (which does not minimize X11 windows).
// There the window system shows a minimized window as a small title bar of
// its own at the bottom left of the work area; a click on it brings the
// same window back, whose controls then work as before.
#include "tests/e2e/DemoPages.h"
#include "tests/e2e/Desktop.h"
#include "tests/e2e/LauncherTest.h"
#include "tests/e2e/Weston.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <memory>
#include <thread>
#include <utility>

namespace {

// The desktop, its waits and the demo pages' coordinates.
using namespace e2e;

// The bar's size, and the caption's minimize button of the game window
// (the third button from the right, each 22 wide inside a 4-pixel frame).
constexpr int kBarWidth = 160;
constexpr int kBarHeight = 28;
constexpr int kCaptionMinimizeFromRight = 4 + 2 * 22 + 11;
constexpr int kScreenHeight = 1024;

bool IsBar(const WindowGeometry& w) { return w.width == kBarWidth && w.height == kBarHeight; }

enum class Kind { BareX, Xwayland };

void PrintTo(Kind kind, std::ostream* out) { *out << (kind == Kind::Xwayland ? "Xwayland" : "bare X"); }

class MinimizedTitleBarOn : public LauncherTest, public ::testing::WithParamInterface<Kind> {
protected:
    bool OnWeston() const { return GetParam() == Kind::Xwayland; }

    std::optional<std::string> MissingForDesktop() const override
    {
        return OnWeston() ? Weston::MissingTool() : std::nullopt;
    }
    void PrepareDesktop() override
    {
        if (OnWeston()) {
            m_weston = std::make_unique<Weston>(m_desktop);
            ASSERT_TRUE(m_weston->Start()) << m_weston->Error();
        }
        // The empty desktop, to tell what the bar changes on it.
        m_empty = m_desktop.Screenshot("00-desktop");
    }
    std::vector<std::string> LauncherEnvironment() const override
    {
        return OnWeston() ? m_weston->ClientEnvironment(true) : std::vector<std::string>{};
    }

    // The launcher's windows as the screen shows them.
    std::vector<WindowGeometry> Windows() const
    {
        return OnWeston() ? m_weston->XwaylandWindows("Quorvane") : m_desktop.VisibleWindows("Quorvane");
    }

    // The launcher's minimized title bar, which has no title: on the
    // launcher's own X server (Xwayland's through weston, where a window
    // outside the window manager's care is shown at its X position).
    std::optional<WindowGeometry> Bar() const
    {
        const std::vector<std::string> display =
            OnWeston() ? m_weston->ClientEnvironment(true) : std::vector<std::string>{};
        const auto ids = m_desktop.Run({"xdotool", "search", "--onlyvisible", "--classname", "^varnek$"}, display);
        std::istringstream list(ids.value_or(""));
        for (std::string id; std::getline(list, id);) {
            const auto shell = m_desktop.Run({"xdotool", "getwindowgeometry", "--shell", id}, display);
            WindowGeometry w;
            w.id = id;
            std::istringstream fields(shell.value_or(""));
            for (std::string field; std::getline(fields, field);) {
                const std::size_t eq = field.find('=');
                const int value = eq == std::string::npos ? 0 : std::atoi(field.c_str() + eq + 1);
                const std::string name = field.substr(0, eq);
                if (name == "X")
                    w.x = value;
                else if (name == "Y")
                    w.y = value;
                else if (name == "WIDTH")
                    w.width = value;
                else if (name == "HEIGHT")
                    w.height = value;
            }
            if (IsBar(w))
                return w;
        }
        return std::nullopt;
    }

    std::optional<WindowGeometry> Find(bool (*what)(const WindowGeometry&)) const
    {
        if (what == &IsBar)
            return Bar();
        for (const auto& w : Windows()) {
            if (what(w))
                return w;
        }
        return std::nullopt;
    }
    static bool Skinned(const WindowGeometry& w) { return IsSkinned(w); }
    static bool Game(const WindowGeometry& w) { return !IsSkinned(w); }

    // The window of the kind once two looks agree on its place: weston
    // places an X11 window a moment after Xwayland has mapped it.
    std::optional<WindowGeometry> Settled(bool (*what)(const WindowGeometry&)) const
    {
        std::optional<WindowGeometry> last;
        std::optional<WindowGeometry> now;
        Eventually([&] {
            last = std::exchange(now, Find(what));
            return now && last && now->id == last->id && now->x == last->x && now->y == last->y;
        });
        return now;
    }

    // The bottom of the work area: the screen's without a window manager,
    // weston's output through Xwayland.
    int WorkBottom() const { return OnWeston() ? Weston::kOutputHeight : kScreenHeight; }

    // A user's click: the pointer comes to the spot first. Xwayland loses a
    // press that arrives with the pointer's entry into a window just mapped.
    void Click(int x, int y) const
    {
        m_desktop.Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        m_desktop.Click(x, y);
    }

    WindowGeometry MainWithPage()
    {
        EXPECT_TRUE(Eventually([&] { return m_desktop.CountRequests("/site.css") >= 1; })) << "no start page";
        const auto main = Settled(&Skinned);
        EXPECT_TRUE(main.has_value()) << "no main window";
        if (main)
            StartPageScreenshot("00-start-page", *main);
        return main.value_or(WindowGeometry{});
    }

    // The bar at the bottom left of the work area, once it shows, with the
    // minimized window's title drawn on it.
    void BarShown(const std::string& shot)
    {
        std::optional<WindowGeometry> bar;
        ASSERT_TRUE(Eventually([&] { return (bar = Settled(&IsBar)).has_value(); })) << "no minimized title bar";
        EXPECT_EQ(bar->x, 0);
        EXPECT_EQ(bar->y, WorkBottom() - kBarHeight);
        int changed = 0;
        m_desktop.ScreenshotWhen(shot, [&](const std::string& png) {
            changed = 0;
            for (int x = 2; x < kBarWidth - 2; x += 2)
                changed += m_desktop.PixelAt(png, bar->x + x, bar->y + kBarHeight / 2) !=
                           m_desktop.PixelAt(m_empty, bar->x + x, bar->y + kBarHeight / 2);
            return changed > kBarWidth / 3;
        });
        EXPECT_GT(changed, kBarWidth / 3) << "the bar does not show on the screen";
        m_bar = *bar;
    }

    std::unique_ptr<Weston> m_weston;
    std::string m_empty;
    WindowGeometry m_bar;
};

TEST_P(MinimizedTitleBarOn, TheGameWindowMinimizedByItsCaptionComesBackFromItsBar)
{
    const WindowGeometry main = MainWithPage();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(m_desktop.ClickUntil(main.x + kStartButtonX, main.y + kStartButtonY,
                                     [&] { return m_desktop.CountRequests("/server/client/services.shtml") >= 1; }));
    EXPECT_TRUE(Eventually([&] { return m_desktop.CountRequests("/site.css") >= 2; }));
    const auto list = Settled(&Skinned);
    ASSERT_TRUE(list.has_value());
    ScreenshotWhenPainted("00-server-list", *list);
    ASSERT_TRUE(m_desktop.ClickUntil(list->x + kFirstServerX, list->y + kFirstServerY,
                                     [&] { return m_desktop.CountRequests(kGameTarget) >= 1; }));
    ASSERT_TRUE(Eventually([&] { return Find(&Game).has_value(); })) << "no game window";
    const auto game = Settled(&Game);
    ASSERT_TRUE(game.has_value());
    ScreenshotWhenPainted("01-game", *game);

    Click(game->x + game->width - kCaptionMinimizeFromRight, game->y + kCaptionY);
    ASSERT_TRUE(Eventually([&] { return !Find(&Game).has_value(); })) << "the caption's minimize button missed";
    BarShown("02-game-minimized");
    ASSERT_FALSE(HasFatalFailure());

    Click(m_bar.x + kBarWidth / 2, m_bar.y + kBarHeight / 2);
    std::optional<WindowGeometry> back;
    ASSERT_TRUE(Eventually([&] { return (back = Find(&Game)).has_value(); })) << "the bar's click restored nothing";
    back = Settled(&Game);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, game->width);
    EXPECT_EQ(back->height, game->height);
    EXPECT_TRUE(Eventually([&] { return !Find(&IsBar).has_value(); })) << "the bar stayed";
    ScreenshotWhenPainted("03-game-restored", *back);
    EXPECT_EQ(m_desktop.CountRequests(kGameTarget), 1) << "the game was loaded again instead of kept";

    // The same game window with its page: a click reaches the page, and the
    // caption's close button hides the window.
    Click(back->x + 600, back->y + 600);
    EXPECT_TRUE(Eventually([&] { return m_desktop.CountRequests("/game/report?event=mousedown&button=0") >= 1; }))
        << "the restored game page takes no clicks";
    Click(back->x + back->width - e2e::kCaptionCloseFromRight, back->y + kCaptionY);
    EXPECT_TRUE(Eventually([&] { return !Find(&Game).has_value(); })) << "the caption's close button missed";
    EXPECT_FALSE(Find(&IsBar).has_value()) << "a hidden window has no bar";
}

TEST_P(MinimizedTitleBarOn, TheMainWindowMinimizedByItsSkinComesBackFromItsBarAndItsCloseStillEnds)
{
    const WindowGeometry main = MainWithPage();
    ASSERT_FALSE(HasFailure());
    Click(main.x + kMainMinimizeX, main.y + kMainMinimizeY);
    ASSERT_TRUE(Eventually([&] { return !Find(&Skinned).has_value(); })) << "the skin's minimize button missed";
    BarShown("01-main-minimized");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(m_desktop.LauncherExitStatus(1).has_value());

    Click(m_bar.x + kBarWidth / 2, m_bar.y + kBarHeight / 2);
    std::optional<WindowGeometry> back;
    ASSERT_TRUE(Eventually([&] { return Find(&Skinned).has_value(); })) << "the bar's click restored nothing";
    back = Settled(&Skinned);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(Eventually([&] { return !Find(&IsBar).has_value(); })) << "the bar stayed";
    const std::string restored = ScreenshotWhenPainted("02-main-restored", *back);
    EXPECT_EQ(m_desktop.PixelAt(restored, back->x + kPageX, back->y + kPageY).value_or("none"), kPageColor)
        << "the main window came back without its page";
    EXPECT_EQ(m_desktop.CountRequests("/server/client/ "), 1) << "the start page was loaded again";

    Click(back->x + kSkinCloseX, back->y + kSkinCloseY);
    const auto status = m_desktop.LauncherExitStatus();
    ASSERT_TRUE(status.has_value()) << "the close button of the restored window missed";
    EXPECT_EQ(*status, 0);
}

INSTANTIATE_TEST_SUITE_P(, MinimizedTitleBarOn, ::testing::Values(Kind::BareX, Kind::Xwayland),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return info.param == Kind::Xwayland ? "Xwayland" : "BareX";
                         });

}  // namespace
