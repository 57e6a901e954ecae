// An address for the desktop's browser when browsers fail, as one that
// refuses to run as root does: each way after the other (BROWSER's
// commands, the desktop's default handler, xdg-open) until one works, and
// when none does, a dialog with the address. Every stand-in writes its name
// and arguments into one log, so the log shows the order they were tried.
#include "tests/e2e/DemoPages.h"
#include "tests/e2e/LauncherTest.h"

#include "tests/support/ChildProcesses.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace e2e;

// The features page's link that opens the operator's notice in a window
// of its own.
constexpr int kExternalLinkX = 20 + 120;
constexpr int kExternalLinkY = 130 + 20 + 20;
constexpr const char* kNotice = "/server/client/notice.html?external=1";

// Each case starts the launcher with a BROWSER of its own.
class DesktopBrowserFallback : public LauncherTest {
protected:
    bool StartsLauncher() const override { return false; }
    void PrepareDesktop() override
    {
        std::filesystem::create_directories(m_bin);
        std::filesystem::create_directories(m_home + "/data/applications");
        std::filesystem::create_directories(m_home + "/config");
        // The desktop's default browser is one more stand-in that refuses.
        StandIn("default-browser", 1);
        std::ofstream(m_home + "/data/applications/default-browser.desktop")
            << "[Desktop Entry]\nType=Application\nName=Default browser\nExec=" << m_bin
            << "/default-browser %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n";
        std::ofstream(m_home + "/config/mimeapps.list")
            << "[Default Applications]\nx-scheme-handler/http=default-browser.desktop\n"
               "x-scheme-handler/https=default-browser.desktop\n";
    }

    // A program in the test's own bin folder that logs how it was called
    // and exits with `status`.
    void StandIn(const std::string& name, int status) const
    {
        const std::string path = m_bin + "/" + name;
        std::ofstream(path) << "#!/bin/sh\necho \"" << name << " $*\" >> \"" << m_log << "\"\nexit " << status << "\n";
        chmod(path.c_str(), 0755);
    }

    // The launcher with `browser` as BROWSER and the bin folder first on
    // its PATH (xdg-open is looked up there); the main window with the page
    // of features.
    std::optional<WindowGeometry> FeaturesShown(const std::string& browser)
    {
        const char* path = getenv("PATH");
        EXPECT_TRUE(m_desktop.StartLauncher(
            {"BROWSER=" + browser, "PATH=" + m_bin + ":" + std::string(path ? path : "/usr/bin:/bin")}))
            << m_desktop.Error();
        const WindowGeometry main = StartPageShown();
        if (main.id.empty())
            return std::nullopt;
        OpenFeatures(main);
        return main;
    }

    // The ways tried so far, one line each.
    std::vector<std::string> Tried() const
    {
        std::vector<std::string> lines;
        std::istringstream log(childproc::ReadFile(m_log));
        for (std::string line; std::getline(log, line);)
            lines.push_back(line);
        return lines;
    }

    std::string m_bin = m_desktop.WorkDir() + "/bin";
    std::string m_home = m_desktop.Home();
    std::string m_log = m_desktop.WorkDir() + "/ways.log";
};

TEST_F(DesktopBrowserFallback, TheNextBrowserEntryOpensWhatTheFirstRefused)
{
    StandIn("refusing-browser", 1);
    StandIn("working-browser", 0);
    StandIn("xdg-open", 0);
    const auto main = FeaturesShown(m_bin + "/refusing-browser --new-window %s:" + m_bin + "/working-browser");
    ASSERT_TRUE(main.has_value());
    m_desktop.Click(main->x + kExternalLinkX, main->y + kExternalLinkY);
    ASSERT_TRUE(Eventually([&] { return Tried().size() >= 2; })) << "the second browser was not asked";
    const auto tried = Tried();
    ASSERT_EQ(tried.size(), 2u);
    EXPECT_EQ(tried[0].rfind("refusing-browser --new-window http://127.0.0.1:", 0), 0u) << tried[0];
    EXPECT_TRUE(tried[0].ends_with(kNotice)) << tried[0];
    EXPECT_EQ(tried[1].rfind("working-browser http://127.0.0.1:", 0), 0u) << tried[1];
    EXPECT_TRUE(tried[1].ends_with(kNotice)) << tried[1];
    // It worked: nothing else is asked and no dialog comes.
    EXPECT_TRUE(Dialogs(*main).empty());
    EXPECT_EQ(m_desktop.CountRequests(kNotice), 0) << "the address loaded in the launcher";
}

TEST_F(DesktopBrowserFallback, WhenEveryWayFailsADialogShowsTheAddress)
{
    StandIn("refusing-browser", 1);
    StandIn("xdg-open", 4);
    // The second entry names no program at all.
    const auto main = FeaturesShown(m_bin + "/refusing-browser:" + m_bin + "/no-such-browser %s");
    ASSERT_TRUE(main.has_value());
    m_desktop.Click(main->x + kExternalLinkX, main->y + kExternalLinkY);
    std::vector<WindowGeometry> dialogs;
    ASSERT_TRUE(Eventually([&] { return (dialogs = Dialogs(*main)).size() == 1; })) << "no dialog with the address";
    const auto tried = Tried();
    ASSERT_EQ(tried.size(), 3u);
    EXPECT_EQ(tried[0].rfind("refusing-browser http", 0), 0u) << tried[0];
    EXPECT_EQ(tried[1].rfind("default-browser http", 0), 0u) << tried[1];
    EXPECT_EQ(tried[2].rfind("xdg-open http", 0), 0u) << tried[2];
    for (const auto& line : tried)
        EXPECT_TRUE(line.ends_with(kNotice)) << line;
    const WindowGeometry& dialog = dialogs.front();
    m_desktop.Screenshot("01-address-dialog");
    EXPECT_GE(dialog.x, main->x);
    EXPECT_LE(dialog.x + dialog.width, main->x + main->width) << "the dialog is not over its window";
    m_desktop.Key("Escape");
    EXPECT_TRUE(Eventually([&] { return Dialogs(*main).empty(); })) << "Esc did not close the dialog";
    EXPECT_EQ(m_desktop.CountRequests(kNotice), 0) << "the address loaded in the launcher";
}

}  // namespace
