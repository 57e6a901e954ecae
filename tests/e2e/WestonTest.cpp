// The launcher on a Wayland desktop: weston, nested in the virtual X
// server, with the launcher as a native Wayland client (GTK's own pick when
// a Wayland session also offers X11) and as an X11 client of Xwayland
// (GDK_BACKEND=x11). The compositor places every window itself, runs the
// moves and minimizes; that the window system agrees with what the screen
// shows is proven by clicking the launcher's own buttons where the
// compositor put them.
#include "tests/e2e/DemoPages.h"
#include "tests/e2e/Desktop.h"
#include "tests/e2e/LauncherTest.h"
#include "tests/e2e/Weston.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <utility>

namespace {

// The desktop, its waits and the demo pages' coordinates.
using namespace e2e;

// Pure white in the main window's skin, so outside its shape, and a spot of
// the skin's band inside it.
constexpr int kCornerX = 4;
constexpr int kCornerY = 4;
constexpr int kAboveBattlementsX = 200;
constexpr int kAboveBattlementsY = 10;
constexpr int kBandX = 400;
constexpr int kBandY = 100;

std::optional<std::array<double, 3>> Channels(const std::optional<std::string>& pixel)
{
    std::array<double, 3> c{};
    if (!pixel || std::sscanf(pixel->c_str(), "srgb(%lf,%lf,%lf)", c.data(), &c[1], &c[2]) != 3)
        return std::nullopt;
    return c;
}

// Whether `shown` is the desktop's `beneath` seen through the window: the
// same colour, or the same darkened evenly by the compositor's drop shadow
// (weston draws one under an Xwayland window, corners included); never
// black, never the skin's white.
bool ShowsThrough(const std::optional<std::string>& shown, const std::optional<std::string>& beneath)
{
    const auto s = Channels(shown);
    const auto b = Channels(beneath);
    if (!s || !b || (*b)[0] <= 0 || (*b)[1] <= 0 || (*b)[2] <= 0)
        return false;
    const double ratio = (*s)[0] / (*b)[0];
    for (int i = 0; i < 3; ++i) {
        if (std::abs((*s)[i] / (*b)[i] - ratio) > 0.05)
            return false;
    }
    return ratio > 0.3 && ratio < 1.02;
}

class OnWeston : public LauncherTest, public ::testing::WithParamInterface<bool> {
protected:
    bool X11() const { return GetParam(); }

    std::optional<std::string> MissingForDesktop() const override { return Weston::MissingTool(); }
    void PrepareDesktop() override
    {
        ASSERT_TRUE(m_weston.Start()) << m_weston.Error();
        // The empty desktop, to tell what shows through the windows.
        m_empty = m_desktop.Screenshot("00-desktop");
    }
    std::vector<std::string> LauncherEnvironment() const override { return m_weston.ClientEnvironment(X11()); }

    std::vector<WindowGeometry> Windows() const
    {
        return X11() ? m_weston.XwaylandWindows("Quorvane") : m_weston.NativeWindows("Quorvane");
    }

    std::optional<WindowGeometry> Find(bool skinned) const
    {
        for (const auto& w : Windows()) {
            if (IsSkinned(w) == skinned)
                return w;
        }
        return std::nullopt;
    }

    // The one skinned window, once it shows its page (`pages` style sheet
    // requests so far).
    WindowGeometry SkinnedWindowWithPage(int pages)
    {
        EXPECT_TRUE(Eventually([&] { return Find(true).has_value(); })) << "no skinned window";
        EXPECT_TRUE(Eventually([&] { return m_desktop.CountRequests("/site.css") >= pages; })) << "page not loaded";
        const auto w = Settled(true);
        EXPECT_TRUE(w.has_value()) << "the skinned window does not stay in one place";
        return w.value_or(WindowGeometry{});
    }

    // The window of the kind once two looks agree on its place: weston
    // places an X11 window a moment after Xwayland has mapped it.
    std::optional<WindowGeometry> Settled(bool skinned) const
    {
        std::optional<WindowGeometry> last;
        std::optional<WindowGeometry> now;
        Eventually([&] {
            last = std::exchange(now, Find(skinned));
            return now && last && now->id == last->id && now->x == last->x && now->y == last->y;
        });
        return now;
    }

    // A user's click: the pointer comes into the window and moves on to the
    // spot before it presses, as a hand on a mouse does. Weston tells
    // Xwayland of a pointer that jumps into a window by the entry at its
    // place followed by the jump as a relative motion alone, and Xwayland
    // moves its pointer by that jump a second time; the X server then gives
    // a press that follows at once to whatever lies there (weston's frame
    // around the window), until a motion inside the window puts its pointer
    // back where the compositor's is.
    void Click(int x, int y) const
    {
        m_desktop.Run({"xdotool", "mousemove", std::to_string(x - 3), std::to_string(y)});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        m_desktop.Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        m_desktop.Click(x, y);
    }

    // Through the start page's button to the server list, once it shows
    // its page.
    WindowGeometry ServerList()
    {
        const WindowGeometry main = SkinnedWindowWithPage(1);
        EXPECT_TRUE(m_desktop.ClickUntil(main.x + kStartButtonX, main.y + kStartButtonY, [&] {
            return m_desktop.CountRequests("/server/client/services.shtml") >= 1;
        })) << "the start button missed";
        return SkinnedWindowWithPage(2);
    }

    // The game window of the list's first server, once it stays in one place.
    std::optional<WindowGeometry> Game(const WindowGeometry& list)
    {
        if (!m_desktop.ClickUntil(list.x + kFirstServerX, list.y + kFirstServerY,
                                  [&] { return m_desktop.CountRequests(e2e::kGameTarget) >= 1; }) ||
            !Eventually([&] { return Find(false).has_value(); }))
            return std::nullopt;
        auto game = Settled(false);
        if (game)
            ScreenshotWhenPainted("game-shown", *game);
        return game;
    }

    // Waits for a window of the kind to be on the output at (x, y).
    bool ShownAt(bool skinned, int x, int y, std::optional<WindowGeometry>& w) const
    {
        return Eventually([&] {
            w = Find(skinned);
            return w && w->x == x && w->y == y;
        });
    }

    Weston m_weston{m_desktop};
    std::string m_empty;
};

TEST_P(OnWeston, ShapeShowsSkinDragMovesAndTheSkinButtonsHitWhereTheWindowIs)
{
    const WindowGeometry main = SkinnedWindowWithPage(1);
    ASSERT_FALSE(HasFailure());
    const std::string start = StartPageScreenshot("01-start-page", main);
    // Outside the shape the desktop shows through, whether the compositor
    // shapes the window or only blends its transparent pixels.
    for (const auto& [x, y] : {std::pair{kCornerX, kCornerY}, std::pair{kAboveBattlementsX, kAboveBattlementsY}}) {
        const auto shown = m_desktop.PixelAt(start, main.x + x, main.y + y);
        const auto beneath = m_desktop.PixelAt(m_empty, main.x + x, main.y + y);
        EXPECT_TRUE(ShowsThrough(shown, beneath))
            << "the skin's white at " << x << "," << y << " is not cut out: " << shown.value_or("none") << " over "
            << beneath.value_or("none");
    }
    EXPECT_NE(m_desktop.PixelAt(start, main.x + kBandX, main.y + kBandY),
              m_desktop.PixelAt(m_empty, main.x + kBandX, main.y + kBandY))
        << "the skin's band does not show";
    EXPECT_EQ(m_desktop.PixelAt(start, main.x + kPageX, main.y + kPageY).value_or("none"), kPageColor);

    // The compositor runs the skin drag; the window system's picture must
    // follow it, or the buttons at the window's new place would miss.
    const int x = main.x - 80;
    const int y = main.y + 60;
    m_desktop.Drag(main.x + 400, main.y + 60, main.x + 320, main.y + 120);
    std::optional<WindowGeometry> moved;
    ASSERT_TRUE(ShownAt(true, x, y, moved))
        << "the skin drag did not move the window: at " << (moved ? moved->x : -1) << "," << (moved ? moved->y : -1);
    ScreenshotWhenPainted("02-moved", *moved);

    Click(x + kMainMinimizeX, y + kMainMinimizeY);
    EXPECT_TRUE(Eventually([&] { return !Find(true).has_value(); })) << "the minimize button missed";
    m_desktop.Screenshot("03-minimized");
    EXPECT_FALSE(m_desktop.LauncherExitStatus(1).has_value());
    if (X11()) {
        // Weston does not minimize X11 windows: the window system hides the
        // window instead, and the compositor has nothing to bring back.
        return;
    }

    // The compositor's window switcher brings the window back where it was;
    // its close button there ends the process.
    m_weston.SwitchWindows();
    ASSERT_TRUE(ShownAt(true, x, y, moved)) << "the window switcher did not bring the window back";
    ScreenshotWhenPainted("04-restored", *moved);
    Click(x + kSkinCloseX, y + kSkinCloseY);
    const auto status = m_desktop.LauncherExitStatus();
    ASSERT_TRUE(status.has_value()) << "the close button of the restored window missed";
    EXPECT_EQ(*status, 0);
}

TEST_P(OnWeston, HandOffToTheServerListGameCaptionDragAndCloseAndTheWayBack)
{
    const WindowGeometry list = ServerList();
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(Eventually([&] { return Windows().size() == 1; }))
        << "the main window did not make way for the server list";
    ScreenshotWhenPainted("01-server-list", list);

    const std::optional<WindowGeometry> game = Game(list);
    ASSERT_TRUE(game.has_value()) << "no game window";
    const std::string inGame = m_desktop.Screenshot("02-game");
    const auto frame = m_desktop.PixelAt(inGame, game->x + 1, game->y + game->height / 2);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(m_desktop.PixelAt(inGame, game->x + game->width - 2, game->y + game->height / 2), frame)
        << "the game window's right frame edge does not show";

    // The compositor runs the caption drag; the caption's close button at
    // the new place hides the game window.
    const int dx = -60;
    const int dy = 40;
    m_desktop.Drag(game->x + 300, game->y + kCaptionY, game->x + 300 + dx, game->y + kCaptionY + dy);
    std::optional<WindowGeometry> moved;
    ASSERT_TRUE(ShownAt(false, game->x + dx, game->y + dy, moved))
        << "the game window did not follow its caption: at " << (moved ? moved->x : -1) << ","
        << (moved ? moved->y : -1);
    ScreenshotWhenPainted("03-game-moved", *moved);
    Click(moved->x + moved->width - kCaptionCloseFromRight, moved->y + kCaptionY);
    EXPECT_TRUE(Eventually([&] { return !Find(false).has_value(); })) << "the caption's close button missed";

    // The server list's close button brings the main window back with its
    // page, and the main window's close button ends the process.
    Click(list.x + kSkinCloseX, list.y + kSkinCloseY);
    std::optional<WindowGeometry> back;
    ASSERT_TRUE(Eventually([&] {
        back = Find(true);
        return back && back->id != list.id && Windows().size() == 1;
    })) << "the server list's close button missed";
    back = Settled(true);
    ASSERT_TRUE(back.has_value());
    const std::string again = ScreenshotWhenShowing("04-main-again", back->x + kPageX, back->y + kPageY, kPageColor);
    EXPECT_EQ(m_desktop.PixelAt(again, back->x + kPageX, back->y + kPageY).value_or("none"), kPageColor)
        << "the main window came back without its page";
    Click(back->x + kSkinCloseX, back->y + kSkinCloseY);
    const auto status = m_desktop.LauncherExitStatus();
    ASSERT_TRUE(status.has_value()) << "the main window's close button missed";
    EXPECT_EQ(*status, 0);
}

// The compositor sizes the game window by any edge of its frame: by the
// left edge and the top-left corner the window grows to the left and up on
// the screen, the page is laid out at the new size (the game's page is the
// window's width plus a margin past its right edge, and its height) and the
// caption's buttons hit where they now are.
TEST_P(OnWeston, TheGameWindowSizedByItsLeftEdgeAndTopLeftCornerGrowsThatWay)
{
    if (X11())
        GTEST_SKIP() << "through Xwayland the window system sizes by the edges itself, as on X11, and weston "
                        "does not follow an X11 window's sizing by its left or top edge (see docs/desktops.md)";
    const WindowGeometry list = ServerList();
    ASSERT_FALSE(HasFailure());
    const std::optional<WindowGeometry> placed = Game(list);
    ASSERT_TRUE(placed.has_value()) << "no game window";
    // Weston places a window anywhere it fits; by its caption it goes where
    // it has room to grow to the left and up.
    constexpr int kRoom = 150;
    m_desktop.Drag(placed->x + 300, placed->y + kCaptionY, kRoom + 300, kRoom + kCaptionY);
    std::optional<WindowGeometry> game;
    ASSERT_TRUE(ShownAt(false, kRoom, kRoom, game))
        << "the game window did not follow its caption: at " << (game ? game->x : -1) << "," << (game ? game->y : -1);
    const std::string before = ScreenshotWhenPainted("01-game", *game);
    // Inside the page's panel, which sits at a fixed place from the page's
    // top-left corner.
    constexpr int kPanelX = 30;
    constexpr int kPanelY = 120;
    const auto panel = m_desktop.PixelAt(before, game->x + kPanelX, game->y + kPanelY);

    struct Grip {
        const char* name;
        int x;  // the press, from the window's top-left corner (y < 0: its middle)
        int y;
        int dx;  // how far it is dragged
        int dy;
    };
    const Grip grips[] = {{"left-edge", 1, -1, -50, 0}, {"top-left-corner", 1, 1, -20, -60}};
    WindowGeometry w = *game;
    for (const Grip& grip : grips) {
        SCOPED_TRACE(grip.name);
        const int fromX = w.x + grip.x;
        const int fromY = grip.y < 0 ? w.y + w.height / 2 : w.y + grip.y;
        const WindowGeometry from = w;
        m_desktop.Drag(fromX, fromY, fromX + grip.dx, fromY + grip.dy);
        std::optional<WindowGeometry> sized;
        ASSERT_TRUE(Eventually([&] {
            sized = Find(false);
            return sized && sized->x == from.x + grip.dx && sized->y == from.y + grip.dy &&
                   sized->x + sized->width == from.x + from.width && sized->y + sized->height == from.y + from.height;
        })) << "the window did not grow by the grip: at "
            << (sized ? sized->x : -1) << "," << (sized ? sized->y : -1) << " " << (sized ? sized->width : -1) << "x"
            << (sized ? sized->height : -1);
        w = *sized;
        const std::string size =
            "event=size&width=" + std::to_string(w.width + 20) + "&height=" + std::to_string(w.height);
        EXPECT_TRUE(Eventually([&] { return m_desktop.CountRequests("/game/report?" + size) >= 1; }))
            << "the page was not laid out at " << size;
        // Once the page shows at its new size: its panel where the left
        // edge took it, or painted where only the top moved.
        const std::string shot = grip.dy == 0 ? ScreenshotWhenShowing(std::string("02-") + grip.name, w.x + kPanelX,
                                                                      w.y + kPanelY, panel.value_or("none"))
                                              : ScreenshotWhenPainted(std::string("02-") + grip.name, w);
        if (grip.dy == 0) {
            EXPECT_EQ(m_desktop.PixelAt(shot, w.x + kPanelX, w.y + kPanelY), panel)
                << "the page's panel did not follow the window's left edge";
        }
    }
    Click(w.x + w.width - kCaptionCloseFromRight, w.y + kCaptionY);
    EXPECT_TRUE(Eventually([&] { return !Find(false).has_value(); })) << "the caption's close button missed";
}

INSTANTIATE_TEST_SUITE_P(, OnWeston, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Xwayland" : "Native"; });

}  // namespace
