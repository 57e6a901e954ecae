// The launcher as a user meets it: the real executable with the GTK
// presenter and the WebKitGTK engine on a virtual X server, against the demo
// operator site. What reached the server shows which navigations the
// launcher cancelled; what the game page reports shows which clicks and keys
// got through its filters. Screenshots of each step are left in the work
// folder (printed when kept).
#include "tests/e2e/DemoPages.h"
#include "tests/e2e/Desktop.h"
#include "tests/e2e/LauncherTest.h"

#include <gtest/gtest.h>

namespace {

// The desktop, its waits and the demo pages' coordinates.
using namespace e2e;

// More places in the demo pages, in window coordinates of the main window.
constexpr int kFramedPageLinkX = 575;
constexpr int kFramedPageLinkY = 130 + 185;
constexpr int kFrameStartButtonX = 600;
constexpr int kFrameStartButtonY = 130 + 88;
constexpr int kFrameQueryLinkX = 596;
constexpr int kFrameQueryLinkY = 130 + 137;

using LauncherFlow = LauncherTest;

TEST_F(LauncherFlow, StartPageServerListGameReloadAndBack)
{
    const WindowGeometry main = StartPageShown();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(m_desktop.CountRequests("/server/client/ "), 1);
    const std::string start = StartPageScreenshot("01-start-page", main);
    // The start page sets no background of its own: the host's shows.
    EXPECT_EQ(m_desktop.PixelAt(start, main.x + 8, main.y + 300).value_or("none"), "srgb(255,204,204)");

    // The start page's button navigates the main window to the server list:
    // that navigation is cancelled, the server-list window loads the page.
    ASSERT_TRUE(m_desktop.ClickUntil(main.x + kStartButtonX, main.y + kStartButtonY,
                                     [&] { return m_desktop.CountRequests("/server/client/services.shtml") >= 1; }));
    std::optional<WindowGeometry> list;
    ASSERT_TRUE(Eventually([&] { return (list = FindWindow(m_desktop, true)).has_value(); }));
    ASSERT_TRUE(Eventually([&] { return m_desktop.CountRequests("/site.css") >= 2; }));
    ScreenshotWhenPainted("02-server-list", *list);
    EXPECT_EQ(m_desktop.CountRequests("/server/client/services.shtml"), 1)
        << "the main window's own navigation to the server list must not reach the server";

    // A server link is a game address: cancelled in the server list, loaded
    // by a new game window.
    ASSERT_TRUE(m_desktop.ClickUntil(list->x + kFirstServerX, list->y + kFirstServerY,
                                     [&] { return m_desktop.CountRequests(kGameTarget) >= 1; }));
    std::optional<WindowGeometry> game;
    ASSERT_TRUE(Eventually([&] { return (game = FindWindow(m_desktop, false)).has_value(); }));
    const std::string inGame = ScreenshotWhenPainted("03-game", *game);
    // The game's browser is larger than the window's client area; the part
    // beyond it is cut off there and leaves the frame on every side.
    const auto frame = m_desktop.PixelAt(inGame, game->x + 1, game->y + game->height / 2);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(m_desktop.PixelAt(inGame, game->x + game->width - 2, game->y + game->height / 2), frame)
        << "the page covers the right frame edge";
    EXPECT_EQ(m_desktop.PixelAt(inGame, game->x + game->width / 2, game->y + game->height - 2), frame)
        << "the page covers the bottom frame edge";
    EXPECT_EQ(m_desktop.CountRequests(kGameTarget), 1)
        << "the server list's own navigation to the game must not reach the server";

    // Every loaded page has its body styled by the host.
    EXPECT_TRUE(Eventually([&] { return LogHas("event=body&overflow=hidden&border=none&scroll=no"); }))
        << "the game page's body was not styled";

    // Clicks and keys in the page: right presses and Esc are kept from it,
    // the others reach it; reports arrive in order, so the last one
    // arriving means the earlier ones would have.
    m_desktop.Focus(game->id);
    m_desktop.Click(game->x + 600, game->y + 600, 3);
    m_desktop.Click(game->x + 600, game->y + 600, 1);
    ASSERT_TRUE(Eventually([&] { return LogHas("event=mousedown&button=0"); })) << "left click lost";
    EXPECT_FALSE(LogHas("event=mousedown&button=2")) << "a right press reached the page";
    m_desktop.Key("a");
    m_desktop.Key("Escape");
    m_desktop.Key("b");
    ASSERT_TRUE(Eventually([&] { return LogHas("key=b"); })) << "keys do not reach the game page";
    EXPECT_TRUE(LogHas("key=a"));
    EXPECT_FALSE(LogHas("key=Escape")) << "Esc reached the game page";
    m_desktop.Key("ctrl+n");
    m_desktop.Key("alt+Left");
    m_desktop.Key("Right");
    ASSERT_TRUE(Eventually([&] { return LogHas("key=ArrowRight&code=39&ctrl=0&alt=0"); }));
    EXPECT_FALSE(LogHas("key=n&code=78&ctrl=1")) << "Ctrl+N reached the game page";
    EXPECT_FALSE(LogHas("key=ArrowLeft")) << "Alt+Left reached the game page";

    // F5 reopens the game in a fresh window on the same address.
    m_desktop.Key("F5");
    ASSERT_TRUE(Eventually([&] { return m_desktop.CountRequests(kGameTarget) >= 2; })) << "F5 did not reload";
    std::optional<WindowGeometry> reloaded;
    ASSERT_TRUE(Eventually([&] { return (reloaded = FindWindow(m_desktop, false)).has_value(); }));
    ScreenshotWhenPainted("04-game-reloaded", *reloaded);
    EXPECT_FALSE(LogHas("key=F5")) << "F5 reached the page instead of the launcher";
    EXPECT_EQ(m_desktop.VisibleWindows("Quorvane").size(), 2u) << "the old game window should be gone";

    // The way back: the game window's caption close button hides it, the
    // server list's close button shows the main window again, and the main
    // window's close button ends the process.
    game = FindWindow(m_desktop, false);
    ASSERT_TRUE(game.has_value());
    m_desktop.Click(game->x + game->width - kCaptionCloseFromRight, game->y + kCaptionY);
    ASSERT_TRUE(Eventually([&] { return !FindWindow(m_desktop, false).has_value(); })) << "the game window stayed";
    list = FindWindow(m_desktop, true);
    ASSERT_TRUE(list.has_value());
    m_desktop.Click(list->x + kSkinCloseX, list->y + kSkinCloseY);
    EXPECT_TRUE(Eventually([&] { return m_desktop.VisibleLauncherWindow(main.id).has_value(); }))
        << "the main window did not come back";
    const std::string back = ScreenshotWhenPainted("05-main-again", main);
    ASSERT_EQ(m_desktop.VisibleWindows("Quorvane").size(), 1u);
    EXPECT_EQ(m_desktop.PixelAt(back, main.x + 8, main.y + 300).value_or("none"), "srgb(255,204,204)")
        << "the main window came back without its page";
    m_desktop.Click(main.x + kSkinCloseX, main.y + kSkinCloseY);
    const auto status = m_desktop.LauncherExitStatus();
    ASSERT_TRUE(status.has_value()) << "the launcher is still running";
    EXPECT_EQ(*status, 0);
}

TEST_F(LauncherFlow, FrameNavigationToTheServerListIsInterceptedToo)
{
    const WindowGeometry main = StartPageShown();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_desktop.ClickUntil(main.x + kFramedPageLinkX, main.y + kFramedPageLinkY,
                                     [&] { return m_desktop.CountRequests("/server/client/frame-start.html") == 1; }));
    ScreenshotWhenPainted("01-framed-page", main);

    // The frame, not the page, navigates to the server list.
    ASSERT_TRUE(m_desktop.ClickUntil(main.x + kFrameStartButtonX, main.y + kFrameStartButtonY,
                                     [&] { return m_desktop.CountRequests("/server/client/services.shtml ") >= 1; }));
    EXPECT_TRUE(Eventually([&] { return m_desktop.CountRequests("/site.css") >= 3; }));
    std::optional<WindowGeometry> list;
    ASSERT_TRUE(Eventually([&] { return (list = FindWindow(m_desktop, true)).has_value() && list->id != main.id; }))
        << "no server list";
    ScreenshotWhenPainted("02-server-list-from-frame", *list);
    EXPECT_EQ(m_desktop.CountRequests("/server/client/services.shtml "), 1)
        << "the frame's own navigation to the server list must not reach the server";

    // The server list's close button brings the main window back with the
    // page it had; an address that only starts like the server list's is no
    // handover and loads inside the frame.
    m_desktop.Click(list->x + kSkinCloseX, list->y + kSkinCloseY);
    EXPECT_TRUE(Eventually([&] { return m_desktop.VisibleLauncherWindow(main.id).has_value(); }))
        << "the main window did not come back";
    ScreenshotWhenPainted("03-main-again", main);
    ASSERT_TRUE(m_desktop.ClickUntil(main.x + kFrameQueryLinkX, main.y + kFrameQueryLinkY, [&] {
        return m_desktop.CountRequests("/server/client/services.shtml?from=frame") == 1;
    }));
    EXPECT_EQ(m_desktop.CountRequests("/server/client/services.shtml "), 1);
    EXPECT_EQ(m_desktop.VisibleWindows("Quorvane").size(), 1u) << "the query address opened another window";
}

TEST_F(LauncherFlow, CloseButtonEndsTheProcessWithStatusZero)
{
    const WindowGeometry main = StartPageShown();
    ASSERT_FALSE(HasFatalFailure());
    m_desktop.Click(main.x + kSkinCloseX, main.y + kSkinCloseY);
    const auto status = m_desktop.LauncherExitStatus();
    ASSERT_TRUE(status.has_value()) << "the launcher is still running";
    EXPECT_EQ(*status, 0);
}

}  // namespace
