// Pages, servers and data that work against the player, the pages served
// on 127.0.0.1 by a server of the test's own: a click that opens windows by
// the thousand, an alert loop, a site that takes the connection and never
// answers, an HTTP error with nothing in it, a damaged cookie store. The
// launcher stays usable and says what happened.
#include "tests/e2e/DemoPages.h"
#include "tests/e2e/LauncherTest.h"
#include "tests/support/ChildProcesses.h"

#include <httplib.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

using e2e::Eventually;
using e2e::FindWindow;
using e2e::WindowGeometry;

constexpr int kMainPageTop = 130;
constexpr std::size_t kSentBytes = 64 * 1024;

// Pages by path, what reached the server, and requests held until the test
// lets them go.
class HostileSite {
public:
    HostileSite()
    {
        m_server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~HostileSite()
    {
        Release();
        m_server.stop();
        m_thread.join();
    }

    int Port() const { return m_port; }
    void SetPage(const std::string& path, const std::string& html)
    {
        std::lock_guard lock(m_mutex);
        m_pages[path] = html;
    }
    // Requests for a path in this set get no answer until Release.
    void Hold(const std::string& path)
    {
        std::lock_guard lock(m_mutex);
        m_held.push_back(path);
    }
    void Release()
    {
        std::lock_guard lock(m_mutex);
        m_held.clear();
        m_released.notify_all();
    }
    // Start pages from now on set a cookie that lasts a day.
    void SetCookieOnStartPage()
    {
        std::lock_guard lock(m_mutex);
        m_setCookie = true;
    }
    // The Cookie header of each request for `path`, in order.
    std::vector<std::string> CookiesFor(const std::string& path) const
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> cookies;
        for (const auto& [requested, cookie] : m_cookies)
            if (requested == path)
                cookies.push_back(cookie);
        return cookies;
    }
    int Count(const std::string& target) const
    {
        std::lock_guard lock(m_mutex);
        return static_cast<int>(std::count(m_log.begin(), m_log.end(), target));
    }

private:
    void Answer(const httplib::Request& req, httplib::Response& res)
    {
        std::unique_lock lock(m_mutex);
        m_log.push_back(req.target);
        m_cookies.emplace_back(req.path, req.get_header_value("Cookie"));
        auto held = [&] { return std::find(m_held.begin(), m_held.end(), req.path) != m_held.end(); };
        m_released.wait(lock, [&] { return !held(); });
        if (req.path == "/cut-download") {
            // A megabyte promised, 64 KiB sent, then the connection dropped.
            res.set_header("Content-Disposition", "attachment; filename=\"patch.bin\"");
            res.set_content_provider(std::size_t{1} << 20, "application/octet-stream",
                                     [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset >= kSentBytes)
                                             return false;
                                         const std::string part(kSentBytes - offset, 'q');
                                         return sink.write(part.data(), part.size());
                                     });
        } else if (req.path == "/empty-error") {
            res.status = 500;
        } else if (req.path == "/report") {
            res.status = 204;
        } else if (const auto page = m_pages.find(req.path); page != m_pages.end()) {
            res.set_content(page->second, "text/html; charset=utf-8");
            if (m_setCookie && req.path == "/server/client/")
                res.set_header("Set-Cookie", "kept=1; Max-Age=86400; Path=/");
        } else {
            res.status = 404;
            res.set_content("not here", "text/plain");
        }
        res.set_header("Cache-Control", "no-store");
    }

    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    std::map<std::string, std::string> m_pages;
    std::vector<std::string> m_held;
    std::vector<std::string> m_log;
    std::vector<std::pair<std::string, std::string>> m_cookies;
    bool m_setCookie = false;
};

std::string Page(const std::string& script, const std::string& body = "")
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
           "<body style=\"margin:0;background:#ffffff\">" +
           body + "<script>" + script + "</script></body></html>";
}

// Each case serves its pages before it starts the launcher.
class HostilePages : public e2e::LauncherTest {
protected:
    bool StartsLauncher() const override { return false; }
    void PrepareDesktop() override
    {
        // The desktop's browser: a stand-in that writes down what it was given.
        std::ofstream(m_browser) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$0.args\"\n";
        chmod(m_browser.c_str(), 0755);
    }

    WindowGeometry Launch()
    {
        EXPECT_TRUE(m_desktop.StartLauncher(
            {"VARNEK_WEB_HOST=127.0.0.1:" + std::to_string(m_site.Port()), "BROWSER=" + m_browser + " %s"}))
            << m_desktop.Error();
        std::optional<WindowGeometry> main;
        EXPECT_TRUE(Eventually([&] { return (main = FindWindow(m_desktop, true)).has_value(); })) << "no main window";
        return main.value_or(WindowGeometry{});
    }

    bool ErrorPageShown(const WindowGeometry& window, const std::string& name, int tries = 100)
    {
        return Eventually(
            [&] {
                const std::string shot = m_desktop.Screenshot(name);
                return m_desktop.PixelAt(shot, window.x + 8, window.y + kMainPageTop + 170) == e2e::kErrorPageGrey;
            },
            tries);
    }

    std::vector<std::string> BrowserArguments() const
    {
        std::vector<std::string> lines;
        std::istringstream text(childproc::ReadFile(m_browser + ".args"));
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }

    std::string m_browser = m_desktop.WorkDir() + "/desktop-browser";
    HostileSite m_site;
};

// One click, a thousand window.open calls: the desktop's browser starts
// once per click, and the page learns the rest were refused.
TEST_F(HostilePages, ManyWindowOpensStartTheDesktopBrowserOncePerClick)
{
    m_site.SetPage("/server/client/",
                   Page("var clicks = 0;"
                        "document.getElementById('b').onclick = function () {"
                        "  ++clicks; var opened = 0;"
                        "  for (var i = 0; i < 1000; ++i)"
                        "    if (window.open('http://example.com/c' + clicks + '/' + i)) ++opened;"
                        "  fetch('/report?click=' + clicks + '&opened=' + opened);"
                        "};",
                        "<button id=\"b\" style=\"position:fixed;left:0;top:0;width:100%;height:100%\">open</button>"));
    const WindowGeometry main = Launch();
    ASSERT_FALSE(HasFatalFailure());
    const int x = main.x + 400;
    const int y = main.y + 300;
    ASSERT_TRUE(m_desktop.ClickUntil(x, y, [&] { return m_site.Count("/report?click=1&opened=0") == 1; }));
    m_desktop.Click(x, y);
    ASSERT_TRUE(Eventually([&] { return m_site.Count("/report?click=2&opened=0") == 1; }));
    auto startsFor = [&](int click) {
        const std::string prefix = "http://example.com/c" + std::to_string(click) + "/";
        const auto arguments = BrowserArguments();
        return std::count_if(arguments.begin(), arguments.end(),
                             [&](const std::string& a) { return a.rfind(prefix, 0) == 0; });
    };
    // Every start for the first click was asked before the second click.
    ASSERT_TRUE(Eventually([&] { return startsFor(2) >= 1; })) << "the second click started nothing";
    EXPECT_EQ(startsFor(1), 1);
    EXPECT_EQ(startsFor(2), 1);
    EXPECT_EQ(BrowserArguments().size(), 2u);
}

// An alert loop: from its second dialog on the player may stop the page's
// dialogs, and the page runs to its end; a new page may show dialogs again.
TEST_F(HostilePages, AnAlertLoopCanBeStoppedAndTheNextPageMayAskAgain)
{
    m_site.SetPage("/server/client/", Page("for (var i = 0; i < 1000; ++i) alert('loop ' + i);"
                                           "fetch('/report?done').then(function () { location.href = 'again'; });"));
    m_site.SetPage("/server/client/again", Page("alert('again'); fetch('/report?again');"));
    const WindowGeometry main = Launch();
    ASSERT_FALSE(HasFatalFailure());
    std::vector<WindowGeometry> dialogs;
    ASSERT_TRUE(Eventually([&] { return (dialogs = Dialogs(main)).size() == 1; })) << "no first dialog";
    const std::string first = dialogs.front().id;
    m_desktop.Key("Return");
    ASSERT_TRUE(Eventually([&] { return (dialogs = Dialogs(main)).size() == 1 && dialogs.front().id != first; }))
        << "no second dialog";
    m_desktop.Screenshot("01-second-dialog-offers-to-stop");
    m_desktop.Key("alt+s");
    m_desktop.Key("Return");
    ASSERT_TRUE(Eventually([&] { return m_site.Count("/report?done") == 1; })) << "the loop went on";
    EXPECT_LT(m_site.Count("/report?again"), 1);
    ASSERT_TRUE(Eventually([&] { return Dialogs(main).size() == 1; })) << "the next page's dialog did not show";
    m_desktop.Screenshot("02-next-page-asks-again");
    m_desktop.Key("Return");
    EXPECT_TRUE(Eventually([&] { return m_site.Count("/report?again") == 1; }));
}

// A site that takes the connection and never answers: the error page after
// the launcher's wait, and Retry loads the page once the site answers.
TEST_F(HostilePages, ASiteThatNeverAnswersShowsTheErrorPageAndRetryWorks)
{
    m_site.SetPage("/server/client/", Page("fetch('/report?answered');"));
    m_site.Hold("/server/client/");
    const WindowGeometry main = Launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Eventually([&] { return m_site.Count("/server/client/") == 1; }));
    // The wait is 30 seconds; a few polls more for a loaded machine.
    ASSERT_TRUE(ErrorPageShown(main, "01-did-not-answer", 600)) << "no error page";
    EXPECT_EQ(m_site.Count("/report?answered"), 0);
    m_site.Release();
    ASSERT_TRUE(m_desktop.ClickUntil(main.x + e2e::kRetryX, main.y + kMainPageTop + e2e::kRetryPageY, [&] {
        return m_site.Count("/report?answered") == 1;
    })) << "Retry loaded nothing";
}

TEST_F(HostilePages, AnEmptyHttpErrorShowsTheErrorPage)
{
    m_site.SetPage("/server/client/", Page("location.href = '/empty-error';"));
    const WindowGeometry main = Launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Eventually([&] { return m_site.Count("/empty-error") == 1; }));
    EXPECT_TRUE(ErrorPageShown(main, "01-empty-500")) << "a blank page instead of the error page";
}

// A store of random bytes is moved aside at start-up, said so once, and the
// fresh one keeps the login to the next start.
TEST_F(HostilePages, ADamagedCookieStoreIsMovedAsideAndLoginsAreKeptAgain)
{
    const std::string folder = m_desktop.Home() + "/data/varnek";
    std::filesystem::create_directories(folder);
    {
        std::ofstream store(folder + "/cookies.sqlite", std::ios::binary);
        for (int i = 0; i < 4096; ++i)
            store.put(static_cast<char>((i * 7919) % 251));
    }
    m_site.SetPage("/server/client/", Page("fetch('/report?shown');"));
    m_site.SetCookieOnStartPage();
    const WindowGeometry main = Launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Eventually([&] { return m_site.Count("/report?shown") == 1; }));
    const std::string output = m_desktop.LauncherOutput();
    const std::size_t line = output.find("varnek: the cookie store ");
    ASSERT_NE(line, std::string::npos) << output;
    EXPECT_EQ(output.find("varnek: the cookie store ", line + 1), std::string::npos) << "said more than once";
    int movedAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        movedAside += entry.path().filename().string().rfind("cookies.sqlite.damaged-", 0) == 0;
    EXPECT_EQ(movedAside, 1);

    ASSERT_TRUE(m_desktop.ClickUntil(main.x + e2e::kSkinCloseX, main.y + e2e::kSkinCloseY,
                                     [&] { return m_desktop.LauncherExitStatus(1).has_value(); }));
    ASSERT_TRUE(m_desktop.StartLauncher(
        {"VARNEK_WEB_HOST=127.0.0.1:" + std::to_string(m_site.Port()), "BROWSER=" + m_browser + " %s"}));
    ASSERT_TRUE(Eventually([&] { return m_site.Count("/report?shown") == 2; }));
    const std::vector<std::string> cookies = m_site.CookiesFor("/server/client/");
    ASSERT_EQ(cookies.size(), 2u);
    EXPECT_EQ(cookies[0], "");
    EXPECT_NE(cookies[1].find("kept=1"), std::string::npos) << "the login was not kept: " << cookies[1];
}

// A download cut off on the way: a dialog over the page's window says so,
// and nothing of the file stays in the download folder.
TEST_F(HostilePages, AFailedDownloadIsToldAndLeavesNoPartialFile)
{
    const std::string downloads = m_desktop.Home() + "/Downloads";
    std::filesystem::create_directories(downloads);
    std::filesystem::create_directories(m_desktop.Home() + "/config");
    std::ofstream(m_desktop.Home() + "/config/user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n";
    m_site.SetPage("/server/client/",
                   Page("", "<a href=\"/cut-download\" style=\"position:fixed;left:0;top:0;width:100%;"
                            "height:100%;display:block\">download</a>"));
    const WindowGeometry main = Launch();
    ASSERT_FALSE(HasFatalFailure());
    std::vector<WindowGeometry> dialogs;
    ASSERT_TRUE(m_desktop.ClickUntil(main.x + 400, main.y + 300, [&] { return (dialogs = Dialogs(main)).size() == 1; }))
        << "no file chooser";
    const std::string chooser = dialogs.front().id;
    // The chooser takes the keys once it shows its name field.
    ASSERT_TRUE(Eventually([&] { return m_site.Count("/cut-download") >= 1; }));
    m_desktop.Key("ctrl+a");
    m_desktop.Type("cut.bin");
    m_desktop.Key("Return");
    ASSERT_TRUE(Eventually([&] { return (dialogs = Dialogs(main)).size() == 1 && dialogs.front().id != chooser; }))
        << "the failure was not told";
    const WindowGeometry& told = dialogs.front();
    EXPECT_GE(told.x, main.x);
    EXPECT_LE(told.x + told.width, main.x + main.width) << "not over the page's window";
    m_desktop.Screenshot("01-download-failed");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(downloads))
        left.push_back(entry.path().filename().string());
    EXPECT_TRUE(left.empty()) << "left behind: " << (left.empty() ? "" : left.front());
    m_desktop.Key("Return");
    EXPECT_TRUE(Eventually([&] { return Dialogs(main).empty(); }));
}

// XDG_DATA_HOME naming a file: one line on standard error, and a bar over
// the page that the player sees before logging in.
TEST_F(HostilePages, ADataFolderThatCannotBeWrittenIsToldToThePlayer)
{
    const std::string file = m_desktop.Home() + "/data-file";
    std::filesystem::create_directories(m_desktop.Home());
    std::ofstream(file) << "not a folder";
    m_site.SetPage("/server/client/", Page("fetch('/report?shown');"));
    ASSERT_TRUE(m_desktop.StartLauncher({"VARNEK_WEB_HOST=127.0.0.1:" + std::to_string(m_site.Port()),
                                         "BROWSER=" + m_browser + " %s", "XDG_DATA_HOME=" + file}));
    std::optional<WindowGeometry> main;
    ASSERT_TRUE(Eventually([&] { return (main = FindWindow(m_desktop, true)).has_value(); })) << "no main window";
    ASSERT_TRUE(Eventually([&] { return m_site.Count("/report?shown") == 1; }));
    const std::string output = m_desktop.LauncherOutput();
    const std::size_t line = output.find("logins will not be kept");
    ASSERT_NE(line, std::string::npos) << output;
    EXPECT_EQ(output.find("logins will not be kept", line + 1), std::string::npos) << "said more than once";
    EXPECT_TRUE(Eventually(
        [&] {
            const std::string shot = m_desktop.Screenshot("01-logins-not-kept");
            return m_desktop.PixelAt(shot, main->x + 795, main->y + kMainPageTop + 4) == "srgb(255,243,176)";
        },
        100))
        << "no bar over the page";
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << "the file was touched";
}

}  // namespace
