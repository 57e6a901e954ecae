// The launcher on a desktop of two monitors side by side, each 1280 x 1024,
// the left one primary, under a window manager (Openbox): real RandR
// outputs of Xorg's dummy driver, which GDK reports as two monitors (Xvfb
// has one output, and GDK drops an xrandr --setmonitor monitor that has
// none). A window moved to the right monitor by the window manager takes
// the windows that follow it there: the server list is centred on that
// monitor's work area, the game window over the server list and kept
// inside the same work area, and a maximize fills that monitor alone, also
// after xrandr has changed the monitor while the launcher runs; on a scaled
// desktop too, in pixels of the device.
#include "tests/e2e/DemoPages.h"
#include "tests/e2e/Desktop.h"
#include "tests/e2e/LauncherTest.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The desktop, its waits and the demo pages' coordinates.
using namespace e2e;

constexpr int kMonitorWidth = 1280;
constexpr int kMonitorHeight = 1024;
// The right monitor's left edge.
constexpr int kRight = kMonitorWidth;
// The game window's size on a 1280 x 1024 work area, the caption's
// maximize button one caption button left of its close button.
constexpr int kGameWidth = 1024;
constexpr int kGameHeight = 780;
constexpr int kCaptionMaximizeFromRight = kCaptionCloseFromRight + 22;

bool At(const std::optional<WindowGeometry>& w, int x, int y, int width, int height)
{
    return w && w->x == x && w->y == y && w->width == width && w->height == height;
}

std::string Describe(const std::optional<WindowGeometry>& w)
{
    if (!w)
        return "not shown";
    return std::to_string(w->x) + "," + std::to_string(w->y) + " " + std::to_string(w->width) + " x " +
           std::to_string(w->height);
}

// The desktop as it is, and scaled to twice its pixels with its text
// scaled apart: the launcher is DPI-aware, so monitors, work areas and
// windows are in pixels of the device either way.
struct Scale {
    const char* name;
    std::vector<std::string> environment;
};

void PrintTo(const Scale& scale, std::ostream* out) { *out << scale.name; }

class TwoMonitors : public LauncherTest, public ::testing::WithParamInterface<Scale> {
protected:
    std::optional<std::string> MissingForDesktop() const override { return Desktop::MissingDummyXorg(); }
    bool WithWindowManager() const override { return true; }
    bool StartDesktop() override
    {
        return m_desktop.StartOnDummyXorg() && SetMonitor("DUMMY0", kMonitorWidth, kMonitorHeight, "0x0") &&
               SetMonitor("DUMMY1", kMonitorWidth, kMonitorHeight, std::to_string(kRight) + "x0") &&
               m_desktop.Run({"xrandr", "--output", "DUMMY0", "--primary"}) && Eventually([&] {
                   return m_desktop.Run({"xrandr", "--listmonitors"}).value_or("").find("Monitors: 2") !=
                          std::string::npos;
               }) &&
               m_desktop.StartWindowManager();
    }
    std::vector<std::string> LauncherEnvironment() const override { return GetParam().environment; }

    // Turns `output` on at `position` ("XxY") in a mode of the given size,
    // made for it when the output has none of that size.
    bool SetMonitor(const std::string& output, int width, int height, const std::string& position)
    {
        const std::string mode = "varnek-" + std::to_string(width) + "x" + std::to_string(height);
        // A 60 Hz timing of that size; the dummy driver shows any.
        const std::string w = std::to_string(width);
        const std::string h = std::to_string(height);
        m_desktop.Run({"xrandr", "--newmode", mode, "100", w, std::to_string(width + 48), std::to_string(width + 160),
                       std::to_string(width + 408), h, std::to_string(height + 1), std::to_string(height + 4),
                       std::to_string(height + 42)});
        m_desktop.Run({"xrandr", "--addmode", output, mode});
        return m_desktop.Run({"xrandr", "--output", output, "--mode", mode, "--pos", position}).has_value();
    }

    // Waits for the window to show at (x, y); the screenshot taken then.
    std::string ShownAt(const std::string& id, int x, int y, const std::string& shot)
    {
        std::optional<WindowGeometry> w;
        EXPECT_TRUE(Eventually([&] {
            w = m_desktop.VisibleLauncherWindow(id);
            return w && w->x == x && w->y == y;
        })) << shot
            << ": " << Describe(w) << " instead of at " << x << "," << y;
        return ScreenshotWhenPainted(shot, w.value_or(WindowGeometry{id, x, y, 0, 0}));
    }

    // The same for the main window, which must show its page there.
    void MainShownAt(const std::string& id, int x, int y, const std::string& shot)
    {
        const std::string png = ShownAt(id, x, y, shot);
        EXPECT_EQ(m_desktop.PixelAt(png, x + kPageX, y + kPageY).value_or("none"), kPageColor)
            << shot << ": shown without its page";
    }

    // Picks the list's first server and waits for the game window.
    std::optional<WindowGeometry> OpenGame(const WindowGeometry& list, int gamesBefore)
    {
        std::optional<WindowGeometry> game;
        EXPECT_TRUE(m_desktop.ClickUntil(list.x + kFirstServerX, list.y + kFirstServerY, [&] {
            return m_desktop.CountRequests("/game/play.html") > gamesBefore;
        })) << "the server in the list missed";
        EXPECT_TRUE(Eventually([&] { return (game = FindWindow(m_desktop, false)).has_value(); })) << "no game window";
        if (game)
            ScreenshotWhenPainted("game-" + std::to_string(gamesBefore + 1), *game);
        return game;
    }
};

TEST_P(TwoMonitors, WindowsFollowTheMainWindowToTheRightMonitorAndStayInsideItsWorkArea)
{
    // The main window starts centred on the primary monitor; the window
    // manager moves it to the right one.
    std::optional<WindowGeometry> main;
    ASSERT_TRUE(Eventually([&] { return (main = FindWindow(m_desktop, true)).has_value(); })) << "no main window";
    ASSERT_TRUE(Eventually([&] { return m_desktop.CountRequests("/site.css") >= 1; })) << "start page not loaded";
    EXPECT_EQ(main->x, (kMonitorWidth - 800) / 2);
    EXPECT_EQ(main->y, (kMonitorHeight - 510) / 2);
    main->x = kRight + 100;
    main->y = 100;
    m_desktop.MoveWindow(main->id, main->x, main->y);
    MainShownAt(main->id, main->x, main->y, "01-main-on-the-right-monitor");
    ASSERT_FALSE(HasFatalFailure());

    // The main window hides before the server list centres itself, which
    // then centres on the work area of the main window's monitor.
    ASSERT_TRUE(m_desktop.ClickUntil(main->x + kStartButtonX, main->y + kStartButtonY, [&] {
        return m_desktop.CountRequests("/server/client/services.shtml") >= 1;
    })) << "the start button missed";
    std::optional<WindowGeometry> list;
    ASSERT_TRUE(Eventually([&] { return (list = FindWindow(m_desktop, true)).has_value() && list->id != main->id; }));
    ASSERT_TRUE(Eventually([&] { return m_desktop.CountRequests("/site.css") >= 2; }));
    EXPECT_TRUE(Eventually([&] {
        list = m_desktop.VisibleLauncherWindow(list->id);
        return At(list, kRight + (kMonitorWidth - 800) / 2, (kMonitorHeight - 510) / 2, 800, 510);
    })) << "the server list is not centred on the right monitor: "
        << Describe(list);
    ASSERT_TRUE(list.has_value());

    // The game window centres over the server list.
    std::optional<WindowGeometry> game = OpenGame(*list, 0);
    ASSERT_TRUE(game.has_value());
    m_desktop.Screenshot("02-game-centred-over-the-list");
    EXPECT_TRUE(At(game, list->x + 400 - kGameWidth / 2, list->y + 255 - kGameHeight / 2, kGameWidth, kGameHeight))
        << "the game window is not centred over the server list: " << Describe(game);
    m_desktop.Click(game->x + game->width - kCaptionCloseFromRight, game->y + kCaptionY);
    EXPECT_TRUE(Eventually([&] { return !m_desktop.VisibleLauncherWindow(game->id).has_value(); }))
        << "the caption's close missed";

    // Over a server list near the monitors' common edge and the screen's
    // top, the game window is kept inside the right monitor: not across
    // the edge, and not pushed onto the primary monitor.
    list->x = kRight + 20;
    list->y = 40;
    m_desktop.MoveWindow(list->id, list->x, list->y);
    ShownAt(list->id, list->x, list->y, "03-list-at-the-monitors-edge");
    game = OpenGame(*list, 1);
    ASSERT_TRUE(game.has_value());
    m_desktop.Screenshot("04-game-kept-inside-the-right-monitor");
    EXPECT_TRUE(At(game, kRight, 0, kGameWidth, kGameHeight))
        << "the game window is not kept inside the right monitor: " << Describe(game);

    // The caption's maximize fills the right monitor alone, and restores.
    const WindowGeometry normal = *game;
    m_desktop.Click(game->x + game->width - kCaptionMaximizeFromRight, game->y + kCaptionY);
    EXPECT_TRUE(Eventually([&] {
        game = m_desktop.VisibleLauncherWindow(normal.id);
        return At(game, kRight, 0, kMonitorWidth, kMonitorHeight);
    })) << "not maximized over the right monitor: "
        << Describe(game);
    ScreenshotWhenPainted("05-game-maximized-on-the-right-monitor", game.value_or(normal));
    m_desktop.Click(kRight + kMonitorWidth - kCaptionMaximizeFromRight, kCaptionY);
    EXPECT_TRUE(Eventually([&] {
        game = m_desktop.VisibleLauncherWindow(normal.id);
        return At(game, normal.x, normal.y, normal.width, normal.height);
    })) << "not restored: "
        << Describe(game);

    // The right monitor gets smaller while the launcher runs: the next
    // maximize fills it as it is now.
    ASSERT_TRUE(SetMonitor("DUMMY1", 1024, 768, std::to_string(kRight) + "x0"));
    ASSERT_TRUE(Eventually([&] {
        return m_desktop.Run({"xprop", "-root", "_NET_DESKTOP_GEOMETRY"}).value_or("").find("2304, 1024") !=
               std::string::npos;
    })) << "the window manager did not take the new layout";
    // The launcher's display connection has the new layout's events queued
    // ahead of the click's, so it knows the layout when the click comes.
    m_desktop.Click(normal.x + normal.width - kCaptionMaximizeFromRight, normal.y + kCaptionY);
    EXPECT_TRUE(Eventually([&] {
        game = m_desktop.VisibleLauncherWindow(normal.id);
        return At(game, kRight, 0, 1024, 768);
    })) << "not maximized over the changed monitor: "
        << Describe(game);
    ScreenshotWhenPainted("06-game-maximized-on-the-smaller-monitor", game.value_or(normal));

    // Every control still hits: the caption's close, the list's close, and
    // the main window's close where the main window shows again.
    m_desktop.Click(kRight + 1024 - kCaptionCloseFromRight, kCaptionY);
    EXPECT_TRUE(Eventually([&] { return !m_desktop.VisibleLauncherWindow(normal.id).has_value(); }))
        << "the maximized caption's close missed";
    m_desktop.Click(list->x + kSkinCloseX, list->y + kSkinCloseY);
    MainShownAt(main->id, main->x, main->y, "07-main-back-on-the-right-monitor");
    m_desktop.Click(main->x + kSkinCloseX, main->y + kSkinCloseY);
    const auto status = m_desktop.LauncherExitStatus();
    ASSERT_TRUE(status.has_value()) << "the main window's close missed";
    EXPECT_EQ(*status, 0);
}

INSTANTIATE_TEST_SUITE_P(Desktops, TwoMonitors,
                         ::testing::Values(Scale{"Unscaled", {}},
                                           Scale{"Scaled", {"GDK_SCALE=2", "GDK_DPI_SCALE=1.5"}}),
                         [](const ::testing::TestParamInfo<Scale>& info) { return std::string(info.param.name); });

}  // namespace
