// The launcher under a window manager (Openbox), as a user's desktop runs
// it: moves of a window the manager runs for the presenter, and minimizing,
// restoring and closing through the manager instead of the launcher's own
// buttons. Where the window ends up on the screen is read from X; that the
// window system agrees is shown by clicking a button at the new place, which
// only hits when the window system's rectangle moved too.
#include "tests/e2e/DemoPages.h"
#include "tests/e2e/Desktop.h"
#include "tests/e2e/LauncherTest.h"
#include "tests/support/ChildProcesses.h"

#include <gtest/gtest.h>

namespace {

using childproc::OnPath;
// The desktop, its waits and the demo pages' coordinates.
using namespace e2e;

class UnderWindowManager : public LauncherTest {
protected:
    bool WithWindowManager() const override { return true; }

    // Waits for the window manager to have given `id` the focus: it acts
    // on its own keys (Alt+F4) for the window it has seen focused, and a
    // key it reads before the focus it asked for is lost.
    void Focused(const std::string& id)
    {
        EXPECT_TRUE(Eventually([&] { return m_desktop.ActiveWindow() == id; }))
            << "the window manager did not focus " << id << ", the active window is " << m_desktop.ActiveWindow();
    }
};

TEST_F(UnderWindowManager, SkinDragMovesTheWindowAndMinimizeRestoreKeepItsPlaceAndPage)
{
    const WindowGeometry main = StartPageShown();
    ASSERT_FALSE(HasFatalFailure());

    // The window manager runs the move; the window system's rectangle must
    // follow, or the minimize button at the new place would not hit.
    const int x = main.x - 120;
    const int y = main.y - 70;
    m_desktop.Drag(main.x + 400, main.y + 60, main.x + 280, main.y - 10);
    ShownWithPageAt(main.id, x, y, "01-moved");
    ASSERT_FALSE(HasFatalFailure());
    m_desktop.Click(x + kMainMinimizeX, y + kMainMinimizeY);
    EXPECT_TRUE(Eventually([&] { return m_desktop.Minimized(main.id); }))
        << "the minimize button at the window's new place missed";

    // Restored and minimized again through the window manager.
    m_desktop.Activate(main.id);
    ShownWithPageAt(main.id, x, y, "02-restored");
    ASSERT_FALSE(HasFatalFailure());
    m_desktop.Minimize(main.id);
    EXPECT_TRUE(Eventually([&] { return m_desktop.Minimized(main.id); })) << "the window manager's minimize";
    m_desktop.Activate(main.id);
    ShownWithPageAt(main.id, x, y, "03-restored-again");
    ASSERT_FALSE(HasFatalFailure());

    // Still at its place for the window system too: the close button there
    // ends the process.
    m_desktop.Click(x + kSkinCloseX, y + kSkinCloseY);
    const auto status = m_desktop.LauncherExitStatus();
    ASSERT_TRUE(status.has_value()) << "the close button at the window's new place missed";
    EXPECT_EQ(*status, 0);
}

TEST_F(UnderWindowManager, AltF4MinimizesTheMainWindowAndTheProcessGoesOn)
{
    const WindowGeometry main = StartPageShown();
    ASSERT_FALSE(HasFatalFailure());
    m_desktop.Activate(main.id);
    Focused(main.id);
    m_desktop.Key("alt+F4");
    EXPECT_TRUE(Eventually([&] { return m_desktop.Minimized(main.id); }))
        << "Alt+F4 did not minimize: " << m_desktop.NetWmState(main.id) << ", active " << m_desktop.ActiveWindow()
        << ", focus " << m_desktop.Run({"xdotool", "getwindowfocus"}).value_or("none")
        << m_desktop.Run({"xprop", "-id", main.id, "_NET_WM_ALLOWED_ACTIONS", "WM_STATE"}).value_or("");
    EXPECT_FALSE(m_desktop.LauncherExitStatus(10).has_value()) << "Alt+F4 ended the process";
    m_desktop.Activate(main.id);
    ShownWithPageAt(main.id, main.x, main.y, "01-restored");
}

TEST_F(UnderWindowManager, GameWindowMovesByItsCaptionAndClosingTheServerListLeavesItMinimized)
{
    const GameRoad road = RoadToAGame();
    ASSERT_FALSE(HasFatalFailure());
    m_desktop.Screenshot("01-game");

    // A caption drag is handed to the window manager; the caption's close
    // button at the new place hides the game window.
    const int dx = -60;
    const int dy = 40;
    m_desktop.Drag(road.game->x + 300, road.game->y + kCaptionY, road.game->x + 300 + dx,
                   road.game->y + kCaptionY + dy);
    std::optional<WindowGeometry> moved;
    EXPECT_TRUE(Eventually([&] {
        moved = m_desktop.VisibleLauncherWindow(road.game->id);
        return moved && moved->x == road.game->x + dx && moved->y == road.game->y + dy;
    })) << "the game window did not follow its caption";
    ScreenshotWhenPainted("02-game-moved", moved.value_or(*road.game));
    m_desktop.Click(road.game->x + dx + road.game->width - kCaptionCloseFromRight, road.game->y + dy + kCaptionY);
    EXPECT_TRUE(Eventually([&] { return !m_desktop.VisibleLauncherWindow(road.game->id).has_value(); }))
        << "the close button at the game window's new place missed";

    // Closed through the window manager, the server list goes to the
    // taskbar and the main window comes back with its page.
    m_desktop.Close(road.list->id);
    ShownWithPageAt(road.main.id, road.main.x, road.main.y, "03-main-back");
    EXPECT_TRUE(Eventually([&] { return m_desktop.Minimized(road.list->id); })) << "the server list is not minimized";
    EXPECT_FALSE(m_desktop.LauncherExitStatus(1).has_value());

    // Restored from the taskbar, the server list shows its page again.
    m_desktop.Activate(road.list->id);
    EXPECT_TRUE(Eventually([&] {
        const auto w = m_desktop.VisibleLauncherWindow(road.list->id);
        return w && w->x == road.list->x && w->y == road.list->y;
    })) << "the server list did not come back where it was";
    ScreenshotWhenPainted("04-server-list-restored", *road.list);
}

// The window manager's maximize is passed to the window system: the game
// window fills the screen with its page and frame, a skinned window without
// a maximize box keeps its size and place.
TEST_F(UnderWindowManager, MaximizingThroughTheWindowManagerIsTheWindowSystems)
{
    const WindowGeometry main = StartPageShown();
    ASSERT_FALSE(HasFatalFailure());
    m_desktop.Maximize(main.id);
    // The manager's maximize comes and is undone within a moment: a state
    // asked for after it shows once the manager has dealt with the
    // maximize, and the window is back in its place after that.
    m_desktop.Run({"wmctrl", "-i", "-r", main.id, "-b", "add,above"});
    EXPECT_TRUE(Eventually([&] {
        return m_desktop.NetWmState(main.id).find("_NET_WM_STATE_ABOVE") != std::string::npos;
    })) << "the window manager did not take the requests";
    m_desktop.Run({"wmctrl", "-i", "-r", main.id, "-b", "remove,above"});
    std::optional<WindowGeometry> kept;
    EXPECT_TRUE(Eventually([&] {
        kept = m_desktop.VisibleLauncherWindow(main.id);
        return kept && kept->x == main.x && kept->y == main.y && kept->width == 800 && kept->height == 510;
    })) << "the main window left its size or place: "
        << (kept ? kept->width : -1) << " x " << (kept ? kept->height : -1);
    ShownWithPageAt(main.id, main.x, main.y, "01-main-asked-to-maximize");

    std::optional<WindowGeometry> list;
    std::optional<WindowGeometry> game;
    OpenGame(main, list, game);
    ASSERT_FALSE(HasFatalFailure());

    m_desktop.Maximize(game->id);
    std::optional<WindowGeometry> big;
    EXPECT_TRUE(Eventually([&] {
        big = m_desktop.VisibleLauncherWindow(game->id);
        return big && big->x == 0 && big->y == 0 && big->width == 1280 && big->height == 1024;
    })) << "the game window is not maximized over the screen";
    const std::string png = ScreenshotWhenPainted("02-game-maximized", big.value_or(*game));
    // The frame edges of the window system's maximized window, and its page
    // across the whole client area.
    const auto frame = m_desktop.PixelAt(png, 1, 512);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(m_desktop.PixelAt(png, 1278, 512), frame) << "no frame at the screen's right edge";
    EXPECT_EQ(m_desktop.PixelAt(png, 640, 1022), frame) << "no frame at the screen's bottom edge";
    EXPECT_NE(m_desktop.PixelAt(png, 1200, 1000), "srgb(0,0,0)") << "the page does not reach the corner";
}

// The window manager moves, sizes and maximizes each kind of window on its
// own (another program's request, Alt+drag, its maximize toggle); the
// window system follows the screen, so every control is hit where it shows,
// also one that a moved window no longer covers.
TEST_F(UnderWindowManager, EveryControlWorksWhereverTheWindowManagerPutTheWindows)
{
    WindowGeometry main = StartPageShown();
    ASSERT_FALSE(HasFatalFailure());
    m_desktop.MoveWindow(main.id, 60, 40);
    ShownWithPageAt(main.id, 60, 40, "01-main-moved");
    ASSERT_FALSE(HasFatalFailure());
    // A skinned window's frame is fixed: a resize is refused.
    m_desktop.ResizeWindow(main.id, 1000, 700);
    std::optional<WindowGeometry> kept;
    EXPECT_TRUE(Eventually([&] {
        kept = m_desktop.VisibleLauncherWindow(main.id);
        return kept && kept->width == 800 && kept->height == 510 && kept->x == 60 && kept->y == 40;
    })) << "the main window took the resize: "
        << (kept ? kept->width : -1) << " x " << (kept ? kept->height : -1);
    m_desktop.AltDrag(60 + 400, 40 + 300, 60 + 500, 40 + 350);
    main.x = 160;
    main.y = 90;
    ShownWithPageAt(main.id, main.x, main.y, "02-main-alt-dragged");
    ASSERT_FALSE(HasFatalFailure());

    // The start button at the main window's new place opens the server
    // list, which the window manager moves too.
    ASSERT_TRUE(m_desktop.ClickUntil(main.x + kStartButtonX, main.y + kStartButtonY,
                                     [&] { return m_desktop.CountRequests("/server/client/services.shtml") >= 1; }));
    std::optional<WindowGeometry> list;
    ASSERT_TRUE(Eventually([&] { return (list = FindWindow(m_desktop, true)).has_value() && list->id != main.id; }));
    ASSERT_TRUE(Eventually([&] { return m_desktop.CountRequests("/site.css") >= 2; }));
    m_desktop.AltDrag(list->x + 400, list->y + 300, list->x + 250, list->y + 100);
    list->x -= 150;
    list->y -= 200;
    std::optional<WindowGeometry> moved;
    EXPECT_TRUE(Eventually([&] {
        moved = m_desktop.VisibleLauncherWindow(list->id);
        return moved && moved->x == list->x && moved->y == list->y;
    })) << "the server list did not follow the Alt+drag";
    ScreenshotWhenPainted("03-list-alt-dragged", *list);
    ASSERT_TRUE(m_desktop.ClickUntil(list->x + kFirstServerX, list->y + kFirstServerY, [&] {
        return m_desktop.CountRequests("/game/play.html") >= 1;
    })) << "the server at the list's new place missed";
    std::optional<WindowGeometry> game;
    ASSERT_TRUE(Eventually([&] { return (game = FindWindow(m_desktop, false)).has_value(); }));
    ScreenshotWhenPainted("04-game", *game);

    // The manager's maximize toggle, there and back.
    const WindowGeometry before = *game;
    m_desktop.ToggleMaximized(game->id);
    EXPECT_TRUE(Eventually([&] {
        game = m_desktop.VisibleLauncherWindow(before.id);
        return game && game->x == 0 && game->y == 0 && game->width == 1280 && game->height == 1024;
    })) << "the toggle did not maximize the game window";
    ScreenshotWhenPainted("05-game-maximized", game.value_or(before));
    m_desktop.ToggleMaximized(before.id);
    EXPECT_TRUE(Eventually([&] {
        game = m_desktop.VisibleLauncherWindow(before.id);
        return game && game->x == before.x && game->y == before.y && game->width == before.width &&
               game->height == before.height;
    })) << "the toggle did not bring the game window back: "
        << (game ? game->x : -1) << "," << (game ? game->y : -1) << " " << (game ? game->width : -1) << " x "
        << (game ? game->height : -1);
    ASSERT_TRUE(game.has_value());

    // Sized by another program, then moved aside by Alt+drag: the server
    // list's close button it covered before works where it shows.
    m_desktop.ResizeWindow(game->id, 900, 600);
    EXPECT_TRUE(Eventually([&] {
        game = m_desktop.VisibleLauncherWindow(before.id);
        return game && game->width == 900 && game->height == 600;
    })) << "the game window did not take the new size";
    ASSERT_TRUE(game.has_value());
    const int closeX = list->x + kSkinCloseX;
    const int closeY = list->y + kSkinCloseY;
    const int down = closeY + 40 - game->y;
    m_desktop.AltDrag(game->x + 450, game->y + 300, game->x + 450, game->y + 300 + down);
    EXPECT_TRUE(Eventually([&] {
        game = m_desktop.VisibleLauncherWindow(before.id);
        return game && game->y == closeY + 40;
    })) << "the game window did not follow the Alt+drag";
    ScreenshotWhenPainted("06-game-aside", game.value_or(before));
    m_desktop.Click(closeX, closeY);
    ShownWithPageAt(main.id, main.x, main.y, "07-main-back");
    EXPECT_TRUE(Eventually([&] { return !m_desktop.Managed(before.id) && !m_desktop.VisibleLauncherWindow(list->id); }))
        << "the server list's close button did not close the list and its game";
}

// Openbox keeps Alt+Space for its own window menu; a right-button press on
// the skin's band opens the launcher window's system menu, whose About item
// opens the About box.
TEST_F(UnderWindowManager, TheSystemMenuOpensFromTheBandAndItsAboutItemShowsTheAboutBox)
{
    const WindowGeometry main = StartPageShown();
    ASSERT_FALSE(HasFatalFailure());
    const std::string start = StartPageScreenshot("00-start-page", main);
    m_desktop.Click(main.x + 300, main.y + 60, 3);
    // The menu opens at the pointer, down and to the right of it.
    const std::string menu = ScreenshotWhenChanged("01-system-menu", start, main.x + 320, main.y + 70);
    m_desktop.Key("a");  // the About item's mnemonic
    std::vector<WindowGeometry> about;
    EXPECT_TRUE(Eventually([&] { return !(about = m_desktop.VisibleWindows("About VARNEK")).empty(); }))
        << "no About box";
    if (!about.empty())
        ScreenshotWhenChanged("02-about-box", menu, about[0].x + about[0].width / 2, about[0].y + about[0].height / 2);
    if (!about.empty()) {
        m_desktop.Focus(about[0].id);
        m_desktop.Key("Return");
        EXPECT_TRUE(Eventually([&] { return m_desktop.VisibleWindows("About VARNEK").empty(); }))
            << "the About box's OK did not close it";
    }
    EXPECT_FALSE(m_desktop.LauncherExitStatus(1).has_value());
}

// The game window has no taskbar button of its own (an owned window); while
// it is minimized the desktop still lists it, so the user brings it back
// the way a taskbar entry would, and it is the same game that comes back.
TEST_F(UnderWindowManager, AMinimizedGameWindowIsListedAndTheUserRestoresTheSameGame)
{
    const GameRoad road = RoadToAGame();
    ASSERT_FALSE(HasFatalFailure());
    const std::string skipTaskbar = "_NET_WM_STATE_SKIP_TASKBAR";
    EXPECT_NE(m_desktop.NetWmState(road.game->id).find(skipTaskbar), std::string::npos)
        << "a shown game window has a taskbar entry";

    m_desktop.Minimize(road.game->id);
    EXPECT_TRUE(Eventually([&] { return m_desktop.Minimized(road.game->id); })) << "the window manager's minimize";
    EXPECT_TRUE(Eventually([&] { return m_desktop.NetWmState(road.game->id).find(skipTaskbar) == std::string::npos; }))
        << "the minimized game window is not listed: " << m_desktop.NetWmState(road.game->id);
    ScreenshotWhenChanged("01-game-minimized", m_desktop.WorkDir() + "/game-shown.png", road.game->x + kPageX,
                          road.game->y + kPageY);

    m_desktop.Activate(road.game->id);
    std::optional<WindowGeometry> back;
    EXPECT_TRUE(Eventually([&] {
        back = m_desktop.VisibleLauncherWindow(road.game->id);
        return back && back->x == road.game->x && back->y == road.game->y && back->width == road.game->width;
    })) << "the game window did not come back where it was";
    EXPECT_TRUE(Eventually([&] { return m_desktop.NetWmState(road.game->id).find(skipTaskbar) != std::string::npos; }))
        << "restored, the game window is off the taskbar again";
    EXPECT_EQ(m_desktop.CountRequests("/game/play.html"), 1) << "the game was loaded again instead of kept";
    ScreenshotWhenPainted("02-game-restored", back.value_or(*road.game));
    // Still the window system's game window: its caption's close button hides it.
    m_desktop.Click(road.game->x + road.game->width - kCaptionCloseFromRight, road.game->y + kCaptionY);
    EXPECT_TRUE(Eventually([&] { return !m_desktop.VisibleLauncherWindow(road.game->id).has_value(); }));
}

// A desktop scaled to twice its pixels (GDK_SCALE), with its text scaled
// apart (GDK_DPI_SCALE): the launcher is DPI-aware, so its windows keep
// their sizes in pixels of the device and every button is where its skin
// draws it.
class ScaledDesktop : public UnderWindowManager {
protected:
    std::vector<std::string> LauncherEnvironment() const override { return {"GDK_SCALE=2", "GDK_DPI_SCALE=1.5"}; }
};

TEST_F(ScaledDesktop, WindowsKeepTheirPixelSizesAndTheirButtonsWork)
{
    const WindowGeometry main = StartPageShown();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(main.width, 800);
    EXPECT_EQ(main.height, 510);
    ShownWithPageAt(main.id, 240, 257, "01-main");
    ASSERT_FALSE(HasFatalFailure());
    m_desktop.Click(main.x + kMainMinimizeX, main.y + kMainMinimizeY);
    EXPECT_TRUE(Eventually([&] { return m_desktop.Minimized(main.id); })) << "the minimize button missed";
    m_desktop.Activate(main.id);
    ShownWithPageAt(main.id, main.x, main.y, "02-restored");
    ASSERT_FALSE(HasFatalFailure());

    std::optional<WindowGeometry> list;
    std::optional<WindowGeometry> game;
    OpenGame(main, list, game);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(list->width, 800);
    EXPECT_EQ(list->height, 510);
    // From the work area in pixels of the device: 1280 x 1024 less the caption.
    EXPECT_EQ(game->width, 1024);
    EXPECT_EQ(game->height, 780);
    m_desktop.Screenshot("03-game");
    m_desktop.Click(game->x + game->width - kCaptionCloseFromRight, game->y + kCaptionY);
    EXPECT_TRUE(Eventually([&] { return !m_desktop.VisibleLauncherWindow(game->id).has_value(); }))
        << "the caption's close missed";
    m_desktop.Click(list->x + kSkinCloseX, list->y + kSkinCloseY);
    ShownWithPageAt(main.id, main.x, main.y, "04-main-back");
}

// A panel takes the lower 300 rows of the screen: the game window is sized
// and maximized from the work area the window manager publishes.
class DesktopWithAPanel : public UnderWindowManager {
protected:
    static constexpr int kPanelHeight = 300;
    std::optional<std::string> MissingForDesktop() const override
    {
        return OnPath("xmessage") ? std::nullopt : std::optional<std::string>("xmessage is not installed");
    }
    void PrepareDesktop() override { ASSERT_TRUE(m_desktop.AddBottomPanel(kPanelHeight)) << m_desktop.Error(); }
};

TEST_F(DesktopWithAPanel, TheGameWindowFitsTheWorkAreaAndMaximizesOverIt)
{
    const GameRoad road = RoadToAGame();
    ASSERT_FALSE(HasFatalFailure());
    const int workHeight = 1024 - kPanelHeight;
    EXPECT_EQ(road.game->width, 1024);
    EXPECT_LT(road.game->height, 780) << "the game window is sized from the whole screen";
    EXPECT_LE(road.game->y + road.game->height, workHeight) << "the game window reaches under the panel";
    m_desktop.ToggleMaximized(road.game->id);
    std::optional<WindowGeometry> big;
    EXPECT_TRUE(Eventually([&] {
        big = m_desktop.VisibleLauncherWindow(road.game->id);
        return big && big->x == 0 && big->y == 0 && big->width == 1280 && big->height == workHeight;
    })) << "not maximized over the work area: "
        << (big ? big->width : -1) << " x " << (big ? big->height : -1);
    ScreenshotWhenPainted("01-game-maximized-above-the-panel", big.value_or(*road.game));
    m_desktop.Click(1280 - kCaptionCloseFromRight, kCaptionY);
    EXPECT_TRUE(Eventually([&] { return !m_desktop.VisibleLauncherWindow(road.game->id).has_value(); }))
        << "the caption's close missed";
}

// F5 replaces the game window by a new one: the screen never shows a new
// window before its first paint, whose page area has the page's colour,
// not the dialog face beneath the page (COLOR_BTNFACE).
TEST_F(UnderWindowManager, AReloadedGameWindowShowsNoBlankFrame)
{
    const GameRoad road = RoadToAGame();
    ASSERT_FALSE(HasFatalFailure());
    m_desktop.Focus(road.game->id);
    const auto shots = m_desktop.ScreenshotsAround("reload", 16, [&] { m_desktop.Key("F5"); });
    EXPECT_TRUE(Eventually([&] { return m_desktop.CountRequests("/game/play.html") >= 2; })) << "F5 did not reload";
    const std::string blank = "srgb(240,240,240)";
    int newGame = 0;
    for (const std::string& png : shots) {
        const auto centre =
            m_desktop.PixelAt(png, road.game->x + road.game->width / 2, road.game->y + road.game->height / 2);
        const auto corner = m_desktop.PixelAt(png, road.game->x + 40, road.game->y + 60);
        EXPECT_NE(centre, blank) << png << " shows a blank game window";
        EXPECT_NE(corner, blank) << png << " shows a blank game window";
        newGame += centre.has_value() ? 1 : 0;
    }
    EXPECT_GT(newGame, 0) << "no screenshot was taken";
}

}  // namespace
