/*
 * Brings up a desktop with the launcher for one test and supplies the steps and waits that tests
 * build on. Setup runs from tool checks through the desktop to the launcher, and the step helpers
 * then walk from start page to server list to game. They judge progress by two signals read
 * through m_desktop: which windows are visible and how often the demo site was asked for a page.
 * The screenshot helpers wait for a pixel's colour instead, since a window can exist before its
 * page is drawn.
 */
#include "tests/e2e/LauncherTest.h"

#include "tests/e2e/DemoPages.h"

#include <algorithm>
#include <array>

namespace e2e {

// An unreadable pixel counts as not painted yet. The match is on the exact text:
// "srgb(255,255,255)" is blank, while "srgb(255,204,204)" is a page.
bool ShowsAPage(const std::optional<std::string>& pixel)
{
    // Black is an X window before its first paint, the dialog face a
    // launcher window without its page; the game's sky has no one colour.
    static constexpr std::array kBlank{"srgb(0,0,0)", "srgb(240,240,240)", "srgb(255,255,255)"};
    return pixel && std::find(kBlank.begin(), kBlank.end(), *pixel) == kBlank.end();
}

// Works only while a test is running, since GoogleTest has no current test info at other times.
std::string LauncherTest::TestName()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // A parameterised case's "Suite/Case/0" stays one folder.
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

void LauncherTest::SetUp()
{
    // The checks come before anything is started; GTEST_SKIP returns from here and the test body
    // is not run.
    if (const auto missing = Desktop::MissingTool())
        GTEST_SKIP() << *missing;
    if (WithWindowManager()) {
        if (const auto missing = Desktop::MissingWindowManager())
            GTEST_SKIP() << *missing;
    }
    if (const auto missing = MissingForDesktop())
        GTEST_SKIP() << *missing;
    ASSERT_TRUE(StartDesktop()) << m_desktop.Error();
    PrepareDesktop();
    // A failed assertion in PrepareDesktop returns only from that method, so it has to be looked
    // for here. Fixtures whose StartsLauncher is false start the launcher themselves.
    if (HasFatalFailure() || !StartsLauncher())
        return;
    ASSERT_TRUE(m_desktop.StartLauncher(LauncherEnvironment())) << m_desktop.Error();
}

bool LauncherTest::StartDesktop()
{
    // The window manager is tried only once the desktop itself has started.
    return m_desktop.Start() && (!WithWindowManager() || m_desktop.StartWindowManager());
}

// GoogleTest calls this after a skipped or failed SetUp too, so it can run with no launcher
// started.
void LauncherTest::TearDown()
{
    FinishTest(m_desktop);
    // Before the desktop goes, so no compositor or X server takes its
    // windows from under it.
    m_desktop.StopLauncher();
}

WindowGeometry LauncherTest::StartPageShown()
{
    std::optional<WindowGeometry> main;
    EXPECT_TRUE(Eventually([&] { return (main = FindWindow(m_desktop, true)).has_value(); })) << "no main window";
    // The stylesheet's request stands for the page: it is asked for once the page's HTML has been
    // read.
    EXPECT_TRUE(Eventually([&] { return m_desktop.CountRequests("/site.css") >= 1; })) << "start page not loaded";
    return main.value_or(WindowGeometry{});
}

void LauncherTest::OpenServerList(const WindowGeometry& main, std::optional<WindowGeometry>& list)
{
    // Counted before the click, because the start page has already fetched the same stylesheet:
    // from 1, the list's page must bring it to 2.
    const int sheets = m_desktop.CountRequests("/site.css");
    ASSERT_TRUE(m_desktop.ClickUntil(main.x + kStartButtonX, main.y + kStartButtonY, [&] {
        return m_desktop.CountRequests("/server/client/services.shtml") >= 1;
    })) << "the start button missed";
    // The main window may still be the one found just after the click, so only a different id
    // counts as the list.
    ASSERT_TRUE(Eventually([&] { return (list = FindWindow(m_desktop, true)).has_value() && list->id != main.id; }))
        << "no server list";
    ASSERT_TRUE(Eventually([&] { return m_desktop.CountRequests("/site.css") > sheets; })) << "no server list page";
}

void LauncherTest::OpenGame(const WindowGeometry& main, std::optional<WindowGeometry>& list,
                            std::optional<WindowGeometry>& game)
{
    OpenServerList(main, list);
    // A fatal failure in OpenServerList ends only that call; without this check an empty list
    // would be dereferenced below.
    ASSERT_FALSE(HasFatalFailure());
    // Comparing with the count so far lets a game be opened again later in the same test.
    const int games = m_desktop.CountRequests("/game/play.html");
    ASSERT_TRUE(m_desktop.ClickUntil(list->x + kFirstServerX, list->y + kFirstServerY, [&] {
        return m_desktop.CountRequests("/game/play.html") > games;
    })) << "the server in the list missed";
    ASSERT_TRUE(Eventually([&] { return (game = FindWindow(m_desktop, false)).has_value(); })) << "no game window";
    ScreenshotWhenPainted("game-shown", *game);
}

// After a fatal failure on the way, list or game may be empty, so check for one before using them.
GameRoad LauncherTest::RoadToAGame()
{
    GameRoad road{StartPageShown(), std::nullopt, std::nullopt};
    OpenGame(road.main, road.list, road.game);
    return road;
}

// Checks in order that the window is visible, stands at x,y and shows the page's own colour. Only
// the first is fatal; the pixel is read relative to the expected position, not the found one.
void LauncherTest::ShownWithPageAt(const std::string& id, int x, int y, const std::string& shot)
{
    std::optional<WindowGeometry> w;
    ASSERT_TRUE(Eventually([&] { return (w = m_desktop.VisibleLauncherWindow(id)).has_value(); }))
        << "not shown: " << shot;
    EXPECT_TRUE(Eventually([&] {
        w = m_desktop.VisibleLauncherWindow(id);
        return w && w->x == x && w->y == y;
    })) << shot
        << ": at " << (w ? w->x : -1) << "," << (w ? w->y : -1) << " instead of " << x << "," << y;
    std::optional<std::string> pixel;
    EXPECT_TRUE(m_desktop.ScreenshotWhen(
        shot,
        [&](const std::string& png) { return (pixel = m_desktop.PixelAt(png, x + kPageX, y + kPageY)) == kPageColor; }))
        << shot << ": shown without its page, " << pixel.value_or("no pixel") << " at the page's spot";
}

std::string LauncherTest::ScreenshotWhenPainted(const std::string& shot, const WindowGeometry& w)
{
    // Kept outside the lambda so that the failure message can name the last colour seen.
    std::optional<std::string> pixel;
    const auto png = m_desktop.ScreenshotWhen(shot, [&](const std::string& path) {
        return ShowsAPage(pixel = m_desktop.PixelAt(path, w.x + kPageX, w.y + kPageY));
    });
    EXPECT_TRUE(png.has_value()) << shot << ": the window shows no page, " << pixel.value_or("no pixel")
                                 << " at its page's spot";
    return png.value_or(m_desktop.WorkDir() + "/" + shot + ".png");
}

std::string LauncherTest::StartPageScreenshot(const std::string& shot, const WindowGeometry& main)
{
    std::optional<std::string> pixel;
    const auto png = m_desktop.ScreenshotWhen(shot, [&](const std::string& path) {
        pixel = m_desktop.PixelAt(path, main.x + kStartButtonX, main.y + kStartButtonY);
        // The page's background alone is not enough: the button must have been drawn over it.
        return ShowsAPage(pixel) && pixel != kPageColor;
    });
    EXPECT_TRUE(png.has_value()) << shot << ": no start button, " << pixel.value_or("no pixel") << " at its place";
    return png.value_or(m_desktop.WorkDir() + "/" + shot + ".png");
}

// Takes the path of an earlier screenshot as the reference and waits until the pixel at x,y
// differs from it. If nothing changes, the test fails and the earlier path is returned.
std::string LauncherTest::ScreenshotWhenChanged(const std::string& shot, const std::string& before, int x, int y)
{
    const auto was = m_desktop.PixelAt(before, x, y);
    const auto png =
        m_desktop.ScreenshotWhen(shot, [&](const std::string& path) { return m_desktop.PixelAt(path, x, y) != was; });
    EXPECT_TRUE(png.has_value()) << shot << ": nothing new at " << x << "," << y << ", still " << was.value_or("none");
    return png.value_or(before);
}

std::string LauncherTest::ScreenshotWhenShowing(const std::string& shot, int x, int y, const std::string& colour)
{
    std::optional<std::string> pixel;
    const auto png = m_desktop.ScreenshotWhen(
        shot, [&](const std::string& path) { return (pixel = m_desktop.PixelAt(path, x, y)) == colour; });
    EXPECT_TRUE(png.has_value()) << shot << ": " << pixel.value_or("none") << " at " << x << "," << y << " instead of "
                                 << colour;
    return png.value_or(m_desktop.WorkDir() + "/" + shot + ".png");
}

// Matches part of a single log line, so "key=ArrowRight" finds "key=ArrowRight&code=39". The log
// is fetched on each call, which lets this serve as a condition to wait on.
bool LauncherTest::LogHas(const std::string& fragment) const
{
    const auto log = m_desktop.RequestLog();
    return std::any_of(log.begin(), log.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

void LauncherTest::OpenFeatures(const WindowGeometry& main)
{
    EXPECT_TRUE(m_desktop.ClickUntil(main.x + kFeaturesLinkX, main.y + kFeaturesLinkY, [&] {
        return m_desktop.CountRequests("/server/client/features.html") >= 1;
    })) << "no page of features";
}

// The main window bears the same name, so it is left out by id. Whatever else is visible under
// exactly that name is returned, dialog or not.
std::vector<WindowGeometry> LauncherTest::Dialogs(const WindowGeometry& main) const
{
    std::vector<WindowGeometry> others;
    for (const auto& w : m_desktop.VisibleWindows("^Quorvane$")) {
        if (w.id != main.id)
            others.push_back(w);
    }
    return others;
}

}  // namespace e2e
