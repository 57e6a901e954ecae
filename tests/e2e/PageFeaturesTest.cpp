// What a page can ask of the launcher beyond navigating, tried as a player
// meets it: windows of its own (through the navigation hooks first, then
// the desktop's browser, here a stand-in that writes down its arguments),
// downloads through a file chooser, full screen in the game window, and the
// page's dialogs. The pages report their answers to the demo server, so the
// request log shows what reached them.
#include "tests/e2e/DemoPages.h"
#include "tests/e2e/Desktop.h"
#include "tests/e2e/LauncherTest.h"

#include "tests/support/ChildProcesses.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <tuple>

namespace {

using e2e::Desktop;
using e2e::Eventually;
using e2e::FindWindow;
using e2e::kFirstServerX;
using e2e::kFirstServerY;
using e2e::kStartButtonX;
using e2e::kStartButtonY;
using e2e::WindowGeometry;

// Places in the demo pages, in window coordinates.
constexpr int kPopupLinkX = 560;  // start page: the server list through window.open
constexpr int kPopupLinkY = 130 + 246;
constexpr int kTargetBlankServerY = kFirstServerY + 4 * 32;  // the fifth server, target=_blank
// features.html lays its controls out on a grid of 240 x 40 cells.
struct Cell {
    int x;
    int y;
};
constexpr Cell FeatureCell(int column, int row) { return {20 + column * 260 + 120, 130 + 20 + row * 60 + 20}; }
constexpr Cell kExternalLink = FeatureCell(0, 0);
constexpr Cell kExternalOpen = FeatureCell(1, 0);
constexpr Cell kRefusedOpen = FeatureCell(2, 0);
constexpr Cell kFullScreenButton = FeatureCell(0, 1);
constexpr Cell kAlertButton = FeatureCell(1, 1);
constexpr Cell kConfirmButton = FeatureCell(2, 1);
constexpr Cell kPromptButton = FeatureCell(0, 2);
constexpr Cell kDownloadLink = FeatureCell(1, 2);
// The game page's full-screen button, in page coordinates, and where the
// game window's client area begins inside its frame and caption.
constexpr int kGameFullScreenX = 560;
constexpr int kGameFullScreenY = 38;
constexpr int kGameClientX = 4;
constexpr int kGameClientY = 26;
// The colour of the game page's foreground hills, drawn along its bottom.
constexpr const char* kHillsColor = "srgb(42,32,54)";

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// Files in a folder, by name.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A file of the download anywhere in the home folder, but the engine's own
// stores (its cache may hold the response): its path, or "".
std::string DownloadedIn(const std::string& home)
{
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(home, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name == "cache" || name == "data") && it.depth() == 0) {
            it.disable_recursion_pending();
            continue;
        }
        if (name.find("patch-notes") != std::string::npos || name.ends_with(".wkdownload"))
            return it->path().string();
    }
    return "";
}

class PageFeatures : public e2e::LauncherTest {
protected:
    void PrepareDesktop() override
    {
        // The user's download folder, as the desktop's user-dirs name it.
        const std::string home = m_desktop.Home();
        std::filesystem::create_directories(home + "/config");
        std::filesystem::create_directories(m_downloads);
        std::ofstream(home + "/config/user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n";
        // The desktop's browser: a stand-in that writes down what it was given.
        std::ofstream(m_browser) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$0.args\"\n";
        chmod(m_browser.c_str(), 0755);
    }
    std::vector<std::string> LauncherEnvironment() const override
    {
        return {"BROWSER=" + m_browser + " --new-window %s"};
    }

    // The start page's link to the page of features, once that shows; the
    // main window's geometry.
    WindowGeometry FeaturesShown()
    {
        WindowGeometry main = StartPageShown();
        StartPageScreenshot("00-start-page", main);
        OpenFeatures(main);
        // The features page has nothing where the start button was.
        m_features =
            ScreenshotWhenShowing("00-features-page", main.x + kStartButtonX, main.y + kStartButtonY, e2e::kPageColor);
        return main;
    }

    // The road to a game window, once it shows its page; its geometry.
    WindowGeometry GameShown() { return RoadToAGame().game.value_or(WindowGeometry{}); }

    // A screenshot once the dialog in front of `main` has painted.
    std::string DialogShown(const std::string& shot, const WindowGeometry& dialog)
    {
        return ScreenshotWhenChanged(shot, m_features, dialog.x + dialog.width / 2, dialog.y + dialog.height / 2);
    }

    // The game window covers the whole screen.
    bool Covers() const
    {
        const auto w = FindWindow(m_desktop, false);
        return w && w->x == 0 && w->y == 0 && w->width == 1280 && w->height == 1024;
    }
    // The game window is back where it was.
    bool Back(const WindowGeometry& before) const
    {
        const auto w = FindWindow(m_desktop, false);
        return w && w->x == before.x && w->y == before.y && w->width == before.width && w->height == before.height;
    }
    // The game window's usual layout: the page cut off inside the frame, the
    // rest of the screen uncovered.
    void ExpectLayout(const WindowGeometry& before, const std::string& shot)
    {
        // Once the page has left the screen's corner.
        const std::string png = ScreenshotWhenShowing(shot, 1275, 1020, "srgb(0,0,0)");
        const auto frame = m_desktop.PixelAt(png, before.x + 1, before.y + before.height / 2);
        ASSERT_TRUE(frame.has_value());
        EXPECT_EQ(m_desktop.PixelAt(png, before.x + before.width - 2, before.y + before.height / 2), frame)
            << "the page covers the right frame edge";
        EXPECT_EQ(m_desktop.PixelAt(png, before.x + before.width / 2, before.y + before.height - 2), frame)
            << "the page covers the bottom frame edge";
        EXPECT_EQ(m_desktop.PixelAt(png, 1275, 1020).value_or("none"), "srgb(0,0,0)")
            << "the page still covers the screen";
    }

    void ClickCell(const WindowGeometry& main, Cell cell) const { m_desktop.Click(main.x + cell.x, main.y + cell.y); }

    std::string DownloadedAnywhere() const { return DownloadedIn(m_desktop.Home()); }

    // What the stand-in browser was given so far, one argument a line.
    std::vector<std::string> BrowserArguments() const { return Lines(childproc::ReadFile(m_browser + ".args")); }

    std::string m_downloads = m_desktop.Home() + "/Downloads";
    std::string m_browser = m_desktop.WorkDir() + "/desktop-browser";
    // The page of features as FeaturesShown saw it.
    std::string m_features;
};

TEST_F(PageFeatures, NewWindowsPassTheNavigationHooksFirst)
{
    const WindowGeometry main = StartPageShown();
    ASSERT_FALSE(HasFatalFailure());
    StartPageScreenshot("00-start-page", main);
    // window.open of the server list hands over as the page's own
    // navigation would: the main window's request is cancelled, the
    // server-list window loads the page.
    ASSERT_TRUE(m_desktop.ClickUntil(main.x + kPopupLinkX, main.y + kPopupLinkY,
                                     [&] { return m_desktop.CountRequests("/server/client/services.shtml") >= 1; }));
    std::optional<WindowGeometry> list;
    ASSERT_TRUE(Eventually([&] { return (list = FindWindow(m_desktop, true)).has_value() && list->id != main.id; }));
    ScreenshotWhenPainted("01-server-list-from-window-open", *list);
    EXPECT_EQ(m_desktop.CountRequests("/server/client/services.shtml"), 1);
    EXPECT_EQ(m_desktop.VisibleWindows("Quorvane").size(), 1u) << "the main window stayed";

    // A server link with target=_blank is a game address all the same.
    const std::string target = "/game/play.html?seqid=5&openid=demo&openkey=k5&platform=demo";
    ASSERT_TRUE(m_desktop.ClickUntil(list->x + kFirstServerX, list->y + kTargetBlankServerY,
                                     [&] { return m_desktop.CountRequests(target) >= 1; }));
    std::optional<WindowGeometry> game;
    ASSERT_TRUE(Eventually([&] { return (game = FindWindow(m_desktop, false)).has_value(); })) << "no game window";
    ScreenshotWhenPainted("02-game-from-target-blank", *game);
    EXPECT_EQ(m_desktop.CountRequests(target), 1) << "the server list's own navigation must not reach the server";
    EXPECT_TRUE(BrowserArguments().empty()) << "the desktop's browser was asked for a launcher address";
}

TEST_F(PageFeatures, OtherAddressesOpenInTheDesktopsBrowserAndOtherSchemesNowhere)
{
    const WindowGeometry main = FeaturesShown();
    ASSERT_FALSE(HasFatalFailure());
    const std::string notice = "/server/client/notice.html?external=1";
    ClickCell(main, kExternalLink);
    ASSERT_TRUE(Eventually([&] { return BrowserArguments().size() >= 2; })) << "the desktop's browser was not asked";
    auto arguments = BrowserArguments();
    ASSERT_EQ(arguments.size(), 2u);
    EXPECT_EQ(arguments[0], "--new-window");
    EXPECT_EQ(arguments[1].rfind("http://127.0.0.1:", 0), 0u) << arguments[1];
    EXPECT_TRUE(arguments[1].ends_with(notice)) << arguments[1];

    // The address goes as one argument, whatever shell syntax it holds.
    ClickCell(main, kExternalOpen);
    ASSERT_TRUE(Eventually([&] { return LogHas("event=open&value=null"); }));
    ASSERT_TRUE(Eventually([&] { return BrowserArguments().size() >= 4; }));
    arguments = BrowserArguments();
    ASSERT_EQ(arguments.size(), 4u);
    EXPECT_EQ(arguments[2], "--new-window");
    EXPECT_EQ(arguments[3], "http://example.com/quorvane?q=$(touch%20pwned);x%20y");

    // data:, javascript: and file: open nowhere, and window.open says so.
    ClickCell(main, kRefusedOpen);
    ASSERT_TRUE(Eventually([&] { return LogHas("event=refused&value=null%2Cnull%2Cnull"); }));
    ScreenshotWhenPainted("01-features-page-stays", main);
    EXPECT_EQ(BrowserArguments().size(), 4u);
    EXPECT_EQ(m_desktop.CountRequests(notice), 0) << "the new window's page loaded in the launcher";
    EXPECT_EQ(m_desktop.CountRequests("/server/client/features.html"), 1) << "the page was replaced";
    EXPECT_EQ(m_desktop.VisibleWindows("Quorvane").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(m_desktop.WorkDir() + "/pwned"));
}

// The UI process opens no EGL display of its own (it paints in software); the
// web process must still find the system's EGL for the page's WebGL.
TEST_F(PageFeatures, PagesDrawWithWebGL)
{
    FeaturesShown();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Eventually([&] { return LogHas("event=webgl&value="); })) << "the page did not report";
    EXPECT_TRUE(LogHas("event=webgl&value=0%2C255%2C0%2C255")) << "no WebGL, or it drew nothing";
}

TEST_F(PageFeatures, DownloadsAskWhereToSaveAndCancelWritesNothing)
{
    const WindowGeometry main = FeaturesShown();
    ASSERT_FALSE(HasFatalFailure());
    ClickCell(main, kDownloadLink);
    std::vector<WindowGeometry> chooser;
    ASSERT_TRUE(Eventually([&] { return (chooser = Dialogs(main)).size() == 1; })) << "no file chooser";
    DialogShown("01-file-chooser", chooser[0]);
    EXPECT_TRUE(FilesIn(m_downloads).empty()) << "written before the user chose";
    m_desktop.Key("Escape");
    ASSERT_TRUE(Eventually([&] { return Dialogs(main).empty(); })) << "the chooser stayed";
    EXPECT_TRUE(FilesIn(m_downloads).empty()) << "a cancelled download left a file";
    EXPECT_EQ(DownloadedAnywhere(), "") << "a cancelled download was written";

    // Saved under a name of the user's, in the download folder the chooser
    // opened in.
    ClickCell(main, kDownloadLink);
    ASSERT_TRUE(Eventually([&] { return (chooser = Dialogs(main)).size() == 1; })) << "no file chooser the second time";
    DialogShown("02-file-chooser-again", chooser[0]);
    // The launcher has dealt with the first download long since: the
    // cancelled one is still nowhere.
    EXPECT_TRUE(FilesIn(m_downloads).empty()) << "a cancelled download left a file";
    EXPECT_EQ(DownloadedAnywhere(), "") << "a cancelled download was written";
    m_desktop.Key("ctrl+a");
    m_desktop.Type("saved.txt");
    m_desktop.Key("Return");
    ASSERT_TRUE(Eventually([&] { return !childproc::ReadFile(m_downloads + "/saved.txt").empty(); }))
        << "nothing saved; the folder holds " << FilesIn(m_downloads).size() << " files";
    EXPECT_EQ(childproc::ReadFile(m_downloads + "/saved.txt"), "Quorvane 1.0 patch notes\nNew server: Azure Dragon.\n");
    EXPECT_EQ(FilesIn(m_downloads), std::vector<std::string>{"saved.txt"}) << "a partial file stayed";
    // The file can be complete before the desktop has taken the chooser
    // away; what stays is the notice that the file is saved.
    EXPECT_TRUE(Eventually([&] {
        const auto others = Dialogs(main);
        return others.size() == 1 && others.front().id != chooser.front().id;
    })) << "the chooser stayed after saving";
}

TEST_F(PageFeatures, ScriptDialogsAreDialogsOfTheWindowTitledWithItsCaption)
{
    const WindowGeometry main = FeaturesShown();
    ASSERT_FALSE(HasFatalFailure());
    ClickCell(main, kAlertButton);
    std::vector<WindowGeometry> dialogs;
    ASSERT_TRUE(Eventually([&] { return (dialogs = Dialogs(main)).size() == 1; }))
        << "no dialog titled with the caption";
    DialogShown("01-alert", dialogs[0]);
    EXPECT_FALSE(LogHas("event=alert")) << "the page went on before the dialog was answered";
    // Over its window, not somewhere else on the screen.
    const WindowGeometry& dialog = dialogs.front();
    EXPECT_GE(dialog.x, main.x);
    EXPECT_LE(dialog.x + dialog.width, main.x + main.width);
    m_desktop.Key("Return");
    ASSERT_TRUE(Eventually([&] { return LogHas("event=alert&value=done"); }));
    ASSERT_TRUE(Eventually([&] { return Dialogs(main).empty(); }));

    // confirm's answer reaches the page, both ways.
    ClickCell(main, kConfirmButton);
    ASSERT_TRUE(Eventually([&] { return Dialogs(main).size() == 1; }));
    m_desktop.Key("Escape");
    ASSERT_TRUE(Eventually([&] { return LogHas("event=confirm&value=false"); }));
    ASSERT_TRUE(Eventually([&] { return Dialogs(main).empty(); }));
    ClickCell(main, kConfirmButton);
    ASSERT_TRUE(Eventually([&] { return Dialogs(main).size() == 1; }));
    m_desktop.Key("Return");
    ASSERT_TRUE(Eventually([&] { return LogHas("event=confirm&value=true"); }));
    ASSERT_TRUE(Eventually([&] { return Dialogs(main).empty(); }));

    // So does prompt's text.
    ClickCell(main, kPromptButton);
    ASSERT_TRUE(Eventually([&] { return Dialogs(main).size() == 1; }));
    m_desktop.Key("ctrl+a");
    m_desktop.Type("Bob");
    m_desktop.Key("Return");
    ASSERT_TRUE(Eventually([&] { return LogHas("event=prompt&value=Bob"); }));
}

TEST_F(PageFeatures, TheSkinnedWindowsRefuseFullScreen)
{
    const WindowGeometry main = FeaturesShown();
    ASSERT_FALSE(HasFatalFailure());
    ClickCell(main, kFullScreenButton);
    ASSERT_TRUE(Eventually([&] { return LogHas("event=fullscreen&value=failed+TypeError"); }))
        << "the page was not told";
    ASSERT_TRUE(Eventually([&] { return LogHas("event=fullscreenerror&value=false"); })) << "no fullscreenerror";
    const auto after = FindWindow(m_desktop, true);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(std::tie(after->x, after->y, after->width, after->height),
              std::tie(main.x, main.y, main.width, main.height));
}

TEST_F(PageFeatures, FullScreenInTheGameWindowAndBack)
{
    const WindowGeometry before = GameShown();
    ASSERT_FALSE(HasFatalFailure());
    const int buttonX = before.x + kGameClientX + kGameFullScreenX;
    const int buttonY = before.y + kGameClientY + kGameFullScreenY;

    // In: the window covers the screen and the page takes all of it.
    ASSERT_TRUE(m_desktop.ClickUntil(buttonX, buttonY, [&] { return LogHas("event=fullscreen&state=1"); }));
    ASSERT_TRUE(Eventually([&] { return Covers(); })) << "the window does not cover the screen";
    ASSERT_TRUE(Eventually([&] { return LogHas("event=size&width=1280&height=1024"); }))
        << "the page is not at the screen's size";
    std::string png = ScreenshotWhenShowing("01-full-screen", 1275, 1020, kHillsColor);
    EXPECT_EQ(m_desktop.PixelAt(png, 1275, 1020).value_or("none"), kHillsColor) << "the page does not reach the corner";
    EXPECT_EQ(m_desktop.PixelAt(png, 5, 1020).value_or("none"), kHillsColor);

    // Out by the page's own exit (the same button, now at the screen's
    // corner): the rectangle and the layout from before.
    m_desktop.Click(kGameFullScreenX, kGameFullScreenY);
    ASSERT_TRUE(Eventually([&] { return LogHas("event=fullscreen&state=0"); }));
    ASSERT_TRUE(Eventually([&] { return Back(before); })) << "the window did not come back";
    ASSERT_TRUE(Eventually([&] { return LogHas("event=size&width=1044&height=780"); }));
    ExpectLayout(before, "02-out-by-the-page");

    // In again, and out by F11.
    ASSERT_TRUE(m_desktop.ClickUntil(
        buttonX, buttonY, [&] { return m_desktop.CountRequests("/game/report?event=fullscreen&state=1") >= 2; }));
    ASSERT_TRUE(Eventually([&] { return Covers(); }));
    ScreenshotWhenShowing("02-full-screen-again", 1275, 1020, kHillsColor);
    m_desktop.Key("F11");
    ASSERT_TRUE(Eventually([&] { return Back(before); })) << "F11 did not bring the window back";
    ASSERT_TRUE(Eventually([&] { return m_desktop.CountRequests("/game/report?event=fullscreen&state=0") >= 2; }))
        << "the page stayed in full screen";
    ExpectLayout(before, "03-out-by-F11");
    EXPECT_FALSE(LogHas("key=F11")) << "F11 reached the page";
}

class PageFeaturesUnderWindowManager : public PageFeatures {
protected:
    bool WithWindowManager() const override { return true; }
};

TEST_F(PageFeaturesUnderWindowManager, TheDesktopEndingFullScreenRestoresTheGameWindow)
{
    const WindowGeometry before = GameShown();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_desktop.ClickUntil(before.x + kGameClientX + kGameFullScreenX,
                                     before.y + kGameClientY + kGameFullScreenY,
                                     [&] { return LogHas("event=fullscreen&state=1"); }));
    ASSERT_TRUE(Eventually([&] { return Covers(); })) << "the window does not cover the screen";
    ScreenshotWhenShowing("01-full-screen", 1275, 1020, kHillsColor);
    m_desktop.EndFullScreen(before.id);
    ASSERT_TRUE(Eventually([&] { return Back(before); })) << "the window did not come back";
    ASSERT_TRUE(Eventually([&] { return LogHas("event=fullscreen&state=0"); })) << "the page stayed in full screen";
    ExpectLayout(before, "02-out-by-the-desktop");
}

TEST_F(PageFeaturesUnderWindowManager, ADialogTakesTheKeysOverItsWindow)
{
    const WindowGeometry main = FeaturesShown();
    ASSERT_FALSE(HasFatalFailure());
    ClickCell(main, kAlertButton);
    std::vector<WindowGeometry> dialogs;
    ASSERT_TRUE(Eventually([&] { return (dialogs = Dialogs(main)).size() == 1; }))
        << "no dialog titled with the caption";
    DialogShown("01-alert-with-title-bar", dialogs[0]);
    m_desktop.Key("Return");
    ASSERT_TRUE(Eventually([&] { return LogHas("event=alert&value=done"); }));
}

}  // namespace
