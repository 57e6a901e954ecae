// What the browser control does for the user beyond navigating, end to end:
// logins kept across restarts in the engine's store, the control's own keys,
// the engine's error page through an outage of the site, and views that come
// back when their web process is killed. The demo server's request log
// shows what reached the site, with the cookies and the Cache-Control each
// request carried.
#include "tests/e2e/DemoPages.h"
#include "tests/e2e/Desktop.h"
#include "tests/e2e/LauncherTest.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using e2e::Desktop;
using e2e::Eventually;
using e2e::FindWindow;
using e2e::WindowGeometry;

constexpr const char* kStartPage = "/server/client/ ";
constexpr const char* kServerList = "/server/client/services.shtml ";

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The last request for `target` (a "METHOD target" prefix match), or "".
std::string LastRequest(const Desktop& desktop, const std::string& target)
{
    const auto log = desktop.RequestLog();
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        const std::size_t space = it->find(' ');
        if (space != std::string::npos && it->compare(space + 1, target.size(), target) == 0)
            return *it;
    }
    return "";
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

class BrowserControl : public e2e::LauncherTest {
protected:
    // Each case starts the launcher when its site is as it needs.
    bool StartsLauncher() const override { return false; }

    // The main window once its page has asked for the style sheet.
    WindowGeometry MainWithPage(int sheets)
    {
        std::optional<WindowGeometry> main;
        EXPECT_TRUE(Eventually([&] { return (main = FindWindow(m_desktop, true)).has_value(); })) << "no main window";
        EXPECT_TRUE(Eventually([&] { return m_desktop.CountRequests("/site.css") >= sheets; })) << "no page";
        return main.value_or(WindowGeometry{});
    }

    // Waits until the error page shows in `window` at page point (8, 170).
    bool ErrorPageShown(const WindowGeometry& window, int pageTop, const std::string& name)
    {
        return Eventually(
            [&] {
                const std::string shot = m_desktop.Screenshot(name);
                return m_desktop.PixelAt(shot, window.x + 8, window.y + pageTop + 170) == e2e::kErrorPageGrey;
            },
            60);
    }

    // Kills the web processes that came since `before`: those of the
    // window just opened, or, when views share their processes, every one.
    // The pids killed, once they are gone.
    std::vector<pid_t> KillNewWebProcesses(const std::vector<pid_t>& before)
    {
        std::vector<pid_t> victims;
        for (const pid_t pid : m_desktop.WebProcesses()) {
            if (std::find(before.begin(), before.end(), pid) == before.end())
                victims.push_back(pid);
        }
        if (victims.empty())
            victims = m_desktop.WebProcesses();
        for (const pid_t pid : victims)
            kill(pid, SIGKILL);
        EXPECT_TRUE(Eventually([&] {
            const auto now = m_desktop.WebProcesses();
            return std::none_of(victims.begin(), victims.end(),
                                [&](pid_t pid) { return std::find(now.begin(), now.end(), pid) != now.end(); });
        })) << "a killed web process is still there";
        return victims;
    }
};

TEST_F(BrowserControl, LoginOutlastsTheLauncherAndEditKeysEdit)
{
    ASSERT_TRUE(m_desktop.StartLauncher()) << m_desktop.Error();
    const WindowGeometry main = MainWithPage(1);
    ASSERT_FALSE(HasFatalFailure());
    const std::string start = StartPageScreenshot("00-start-page", main);
    ASSERT_TRUE(m_desktop.ClickUntil(main.x + e2e::kLoginLinkX, main.y + e2e::kLoginLinkY,
                                     [&] { return m_desktop.CountRequests("/server/client/login.html") == 1; }));
    ASSERT_TRUE(Eventually([&] { return m_desktop.CountRequests("/site.css") >= 2; }));
    ScreenshotWhenChanged("00-login-page", start, main.x + e2e::kLoginFieldX, main.y + e2e::kLoginFieldY);
    m_desktop.Click(main.x + e2e::kLoginFieldX, main.y + e2e::kLoginFieldY);

    // Each step's key would leave another account name if it did nothing or
    // did something else: Ctrl+A is held back by the control's filter (else
    // "x" would replace "demo"), copy and paste double the text, undo takes
    // the paste back, cut empties the field and keeps its text for the
    // paste after "y".
    for (const char* key : {"d", "e", "m", "o", "ctrl+a", "x", "shift+Home", "ctrl+c", "End", "ctrl+v", "ctrl+z", "1",
                            "shift+Home", "ctrl+x", "y", "ctrl+v"}) {
        // Paste and undo go to the page's process and back: each key is
        // given time to land before the next.
        m_desktop.Key(key);
        Pause(300);
    }
    m_desktop.Screenshot("01-login-typed");
    m_desktop.Key("Return");
    ASSERT_TRUE(Eventually([&] { return m_desktop.CountRequests("/server/client/login?") == 1; }))
        << "the login form was not sent";
    EXPECT_EQ(m_desktop.CountRequests("/server/client/login?user=ydemox1&remember=1 "), 1)
        << "the edit keys left another account name";
    ASSERT_TRUE(Eventually([&] { return m_desktop.CountRequests(kStartPage) == 2; }));
    const std::string loggedIn = LastRequest(m_desktop, kStartPage);
    EXPECT_NE(loggedIn.find("varnek_session=ydemox1"), std::string::npos) << loggedIn;
    EXPECT_NE(loggedIn.find("varnek_login=ydemox1"), std::string::npos) << loggedIn;

    // The other windows share the store: the server list goes with the
    // same login.
    ASSERT_TRUE(Eventually([&] { return m_desktop.CountRequests("/site.css") >= 3; }));
    ScreenshotWhenPainted("02-start-page-logged-in", main);
    ASSERT_TRUE(m_desktop.ClickUntil(main.x + e2e::kStartButtonX, main.y + e2e::kStartButtonY,
                                     [&] { return m_desktop.CountRequests(kServerList) == 1; }));
    const std::string list = LastRequest(m_desktop, kServerList);
    EXPECT_NE(list.find("varnek_session=ydemox1"), std::string::npos) << list;
    EXPECT_NE(list.find("varnek_login=ydemox1"), std::string::npos) << list;
    std::optional<WindowGeometry> listWindow;
    ASSERT_TRUE(Eventually([&] { return (listWindow = FindWindow(m_desktop, true)).has_value(); }));
    ScreenshotWhenPainted("03-server-list", *listWindow);
    m_desktop.Click(listWindow->x + e2e::kSkinCloseX, listWindow->y + e2e::kSkinCloseY);

    // The close button ends the process; the engine's store is where the
    // desktop keeps an application's data and cache.
    ASSERT_TRUE(Eventually([&] { return m_desktop.VisibleLauncherWindow(main.id).has_value(); }))
        << "the main window did not come back";
    ScreenshotWhenPainted("04-main-again", main);
    m_desktop.Click(main.x + e2e::kSkinCloseX, main.y + e2e::kSkinCloseY);
    ASSERT_EQ(m_desktop.LauncherExitStatus(), 0);
    EXPECT_TRUE(Exists(m_desktop.Home() + "/data/varnek/cookies.sqlite"));
    EXPECT_TRUE(Exists(m_desktop.Home() + "/cache/varnek"));

    // The next run sends the 30-day cookie with its first request, and the
    // session cookie no more.
    ASSERT_TRUE(m_desktop.StartLauncher()) << m_desktop.Error();
    ASSERT_TRUE(Eventually([&] { return m_desktop.CountRequests(kStartPage) == 3; })) << "no second start";
    const std::string again = LastRequest(m_desktop, kStartPage);
    EXPECT_NE(again.find("cookie=varnek_login=ydemox1"), std::string::npos) << again;
    EXPECT_EQ(again.find("varnek_session"), std::string::npos) << again;
}

TEST_F(BrowserControl, OutageShowsTheErrorPageAndF5OrRetryLoadThePageOnceTheSiteIsBack)
{
    m_desktop.StopSite();
    ASSERT_TRUE(m_desktop.StartLauncher()) << m_desktop.Error();
    std::optional<WindowGeometry> main;
    ASSERT_TRUE(Eventually([&] { return (main = FindWindow(m_desktop, true)).has_value(); }));
    ASSERT_TRUE(ErrorPageShown(*main, 130, "01-site-down")) << "no error page while the site is down";

    // F5 in the page, with the site back, loads the start page.
    ASSERT_TRUE(m_desktop.StartSite()) << m_desktop.Error();
    m_desktop.Click(main->x + 600, main->y + 450);
    m_desktop.Key("F5");
    ASSERT_TRUE(Eventually([&] { return m_desktop.CountRequests(kStartPage) == 1; })) << "F5 loaded nothing";
    ASSERT_TRUE(Eventually(
        [&] {
            const std::string shot = m_desktop.Screenshot("02-f5-after-outage");
            return m_desktop.PixelAt(shot, main->x + 8, main->y + 300) == "srgb(255,204,204)";
        },
        60))
        << "the start page does not show";

    // Ctrl+F5 asks past every cache.
    m_desktop.Key("ctrl+F5");
    ASSERT_TRUE(Eventually([&] { return m_desktop.CountRequests(kStartPage) == 2; })) << "Ctrl+F5 loaded nothing";
    EXPECT_NE(LastRequest(m_desktop, kStartPage).find("cache=no-cache"), std::string::npos)
        << LastRequest(m_desktop, kStartPage);

    // Down again: F5 shows the error page, and its Retry loads the page
    // once the site is back.
    m_desktop.StopSite();
    m_desktop.Key("F5");
    ASSERT_TRUE(ErrorPageShown(*main, 130, "03-site-down-again"));
    ASSERT_TRUE(m_desktop.StartSite()) << m_desktop.Error();
    ASSERT_TRUE(m_desktop.ClickUntil(main->x + e2e::kRetryX, main->y + 130 + e2e::kRetryPageY, [&] {
        return m_desktop.CountRequests(kStartPage) == 3;
    })) << "Retry loaded nothing";
    const std::string back = ScreenshotWhenShowing("04-retried", main->x + 8, main->y + 300, e2e::kPageColor);
    EXPECT_EQ(m_desktop.PixelAt(back, main->x + 8, main->y + 300).value_or("none"), "srgb(255,204,204)");

    // The page works: its button still hands over to the server list.
    ASSERT_TRUE(m_desktop.ClickUntil(main->x + e2e::kStartButtonX, main->y + e2e::kStartButtonY,
                                     [&] { return m_desktop.CountRequests(kServerList) == 1; }));
}

TEST_F(BrowserControl, EachWindowComesBackWhenItsWebProcessIsKilled)
{
    ASSERT_TRUE(m_desktop.StartLauncher()) << m_desktop.Error();
    const WindowGeometry main = MainWithPage(1);
    ASSERT_FALSE(HasFatalFailure());
    StartPageScreenshot("00-start-page", main);

    // The main window: its page comes back, and its button still works.
    KillNewWebProcesses({});
    ASSERT_TRUE(Eventually([&] { return m_desktop.CountRequests(kStartPage) == 2; })) << "the start page stayed dead";
    ASSERT_TRUE(Eventually([&] { return m_desktop.CountRequests("/site.css") >= 2; }));
    ScreenshotWhenShowing("01-main-back", main.x + e2e::kPageX, main.y + e2e::kPageY, e2e::kPageColor);
    std::vector<pid_t> before = m_desktop.WebProcesses();
    ASSERT_TRUE(m_desktop.ClickUntil(main.x + e2e::kStartButtonX, main.y + e2e::kStartButtonY,
                                     [&] { return m_desktop.CountRequests(kServerList) == 1; }));
    std::optional<WindowGeometry> list;
    ASSERT_TRUE(Eventually([&] { return (list = FindWindow(m_desktop, true)).has_value(); }));
    ASSERT_TRUE(Eventually([&] { return m_desktop.CountRequests("/site.css") >= 3; }));
    ScreenshotWhenPainted("01-server-list", *list);

    // The server list: the same, and the main window's page is untouched
    // unless the two share their process. A shared process ending brings
    // every view back, each by itself; the main window's page, brought back
    // by its last end, must then have run long enough since it loaded to
    // have settled, so that this end counts as a first one again.
    const int startPages = m_desktop.CountRequests(kStartPage);
    const auto now = m_desktop.WebProcesses();
    const bool shared = now == before;
    if (shared)
        Pause(10500);
    KillNewWebProcesses(before);
    ASSERT_TRUE(Eventually([&] { return m_desktop.CountRequests(kServerList) == 2; })) << "the list stayed dead";
    if (shared)
        EXPECT_TRUE(Eventually([&] { return m_desktop.CountRequests(kStartPage) == startPages + 1; }));
    else
        EXPECT_EQ(m_desktop.CountRequests(kStartPage), startPages) << "another window's page was reloaded";
    ScreenshotWhenPainted("02-list-back", *list);
    before = m_desktop.WebProcesses();
    ASSERT_TRUE(m_desktop.ClickUntil(list->x + e2e::kFirstServerX, list->y + e2e::kFirstServerY,
                                     [&] { return m_desktop.CountRequests(e2e::kGameTarget) >= 1; }));
    std::optional<WindowGeometry> game;
    ASSERT_TRUE(Eventually([&] { return (game = FindWindow(m_desktop, false)).has_value(); }));
    ScreenshotWhenPainted("02-game", *game);

    // The game: its page comes back and takes keys again.
    if (m_desktop.WebProcesses() == before)
        Pause(10500);
    KillNewWebProcesses(before);
    ASSERT_TRUE(Eventually([&] { return m_desktop.CountRequests(e2e::kGameTarget) == 2; })) << "the game stayed dead";
    ScreenshotWhenPainted("03-game-back", *game);
    m_desktop.Focus(game->id);
    m_desktop.Click(game->x + 600, game->y + 600);
    m_desktop.Key("b");
    EXPECT_TRUE(Eventually([&] { return m_desktop.CountRequests("/game/report?event=keydown&key=b") >= 1; }))
        << "keys do not reach the game page after its process came back";
}

TEST_F(BrowserControl, AnEndSoonAfterTheLastShowsTheErrorPageWithRetry)
{
    ASSERT_TRUE(m_desktop.StartLauncher()) << m_desktop.Error();
    const WindowGeometry main = MainWithPage(1);
    ASSERT_FALSE(HasFatalFailure());
    StartPageScreenshot("00-start-page", main);
    KillNewWebProcesses({});
    ASSERT_TRUE(Eventually([&] { return m_desktop.CountRequests(kStartPage) == 2; })) << "the start page stayed dead";
    KillNewWebProcesses({});
    ASSERT_TRUE(ErrorPageShown(main, 130, "01-ended-twice")) << "no error page after the second end";
    EXPECT_EQ(m_desktop.CountRequests(kStartPage), 2) << "the page was loaded into another end";

    ASSERT_TRUE(m_desktop.ClickUntil(main.x + e2e::kRetryX, main.y + 130 + e2e::kRetryPageY, [&] {
        return m_desktop.CountRequests(kStartPage) == 3;
    })) << "Retry loaded nothing";
    const std::string back = ScreenshotWhenShowing("02-retried", main.x + 8, main.y + 300, e2e::kPageColor);
    EXPECT_EQ(m_desktop.PixelAt(back, main.x + 8, main.y + 300).value_or("none"), "srgb(255,204,204)");
}

}  // namespace
