// What a player sees of a download after choosing where it goes: a file
// chooser that fits over the launcher's window, and a notice when the file
// is saved or could not be. The desktop here runs no session bus, so the
// notice is the dialog over the window.
#include "tests/e2e/DemoPages.h"
#include "tests/e2e/Desktop.h"

#include "tests/support/ChildProcesses.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace e2e;

// The start page's link to the page of features, and that page's download
// link.
constexpr int kFeaturesLinkX = 573;
constexpr int kFeaturesLinkY = 130 + 282;
constexpr int kDownloadLinkX = 20 + 260 + 120;
constexpr int kDownloadLinkY = 130 + 20 + 120 + 20;
constexpr const char* kPatchNotes = "Quorvane 1.0 patch notes\nNew server: Azure Dragon.\n";

class DownloadNotice : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const auto missing = Desktop::MissingTool())
            GTEST_SKIP() << *missing;
        ASSERT_TRUE(m_desktop.Start()) << m_desktop.Error();
        const std::string home = m_workDir + "/home";
        std::filesystem::create_directories(home + "/config");
        std::filesystem::create_directories(m_downloads);
        std::ofstream(home + "/config/user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n";
        // A session bus that is not there: the notice cannot be a desktop
        // notification, whatever bus the test itself runs under.
        ASSERT_TRUE(m_desktop.StartLauncher(
            {"DBUS_SESSION_BUS_ADDRESS=unix:path=" + m_workDir + "/no-bus", "XDG_RUNTIME_DIR=" + m_workDir}))
            << m_desktop.Error();
    }

    void TearDown() override { e2e::FinishTest(m_desktop); }

    std::optional<WindowGeometry> FeaturesShown()
    {
        std::optional<WindowGeometry> main;
        EXPECT_TRUE(Eventually([&] { return (main = FindWindow(m_desktop, true)).has_value(); })) << "no main window";
        if (!main)
            return std::nullopt;
        EXPECT_TRUE(Eventually([&] { return m_desktop.CountRequests("/site.css") >= 1; })) << "start page not loaded";
        EXPECT_TRUE(m_desktop.ClickUntil(main->x + kFeaturesLinkX, main->y + kFeaturesLinkY,
                                         [&] { return m_desktop.CountRequests("/server/client/features.html") >= 1; }));
        return main;
    }

    // Windows titled exactly with the launcher's caption besides `main`.
    std::vector<WindowGeometry> Dialogs(const WindowGeometry& main) const
    {
        std::vector<WindowGeometry> others;
        for (const auto& w : m_desktop.VisibleWindows("^Quorvane$")) {
            if (w.id != main.id)
                others.push_back(w);
        }
        return others;
    }

    // Clicks the download link until the chooser shows; its geometry.
    std::optional<WindowGeometry> ChooserShown(const WindowGeometry& main)
    {
        std::vector<WindowGeometry> dialogs;
        EXPECT_TRUE(m_desktop.ClickUntil(main.x + kDownloadLinkX, main.y + kDownloadLinkY, [&] {
            return (dialogs = Dialogs(main)).size() == 1;
        })) << "no file chooser";
        if (dialogs.size() != 1)
            return std::nullopt;
        return dialogs.front();
    }

    std::string m_workDir =
        std::filesystem::absolute("e2e-work/" +
                                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))
            .string();
    std::string m_downloads = m_workDir + "/home/Downloads";
    Desktop m_desktop{m_workDir};
};

TEST_F(DownloadNotice, TheChooserFitsOverItsWindowAndASavedFileIsAnnounced)
{
    const auto main = FeaturesShown();
    ASSERT_TRUE(main.has_value());
    const auto chooser = ChooserShown(*main);
    ASSERT_TRUE(chooser.has_value());
    m_desktop.Screenshot("01-file-chooser");
    EXPECT_LE(chooser->width, main->width) << "the chooser is wider than its window";
    EXPECT_LE(chooser->height, main->height) << "the chooser is taller than its window";
    EXPECT_GE(chooser->x, main->x);
    EXPECT_GE(chooser->y, main->y);

    m_desktop.Key("ctrl+a");
    m_desktop.Type("saved.txt");
    m_desktop.Key("Return");
    ASSERT_TRUE(Eventually([&] { return childproc::ReadFile(m_downloads + "/saved.txt") == kPatchNotes; }))
        << "nothing saved";
    std::vector<WindowGeometry> notice;
    ASSERT_TRUE(Eventually([&] {
        notice = Dialogs(*main);
        return notice.size() == 1 && notice.front().id != chooser->id;
    })) << "no notice that the download finished";
    m_desktop.Screenshot("02-download-finished");
    m_desktop.Key("Return");
    EXPECT_TRUE(Eventually([&] { return Dialogs(*main).empty(); })) << "the notice stayed";
}

TEST_F(DownloadNotice, AFileThatCannotBeWrittenIsAnnouncedAsFailed)
{
    const auto main = FeaturesShown();
    ASSERT_TRUE(main.has_value());
    const auto chooser = ChooserShown(*main);
    ASSERT_TRUE(chooser.has_value());
    // A folder nobody may write in, root included.
    m_desktop.Key("ctrl+a");
    m_desktop.Type("/proc/saved.txt");
    m_desktop.Key("Return");
    std::vector<WindowGeometry> notice;
    ASSERT_TRUE(Eventually([&] {
        notice = Dialogs(*main);
        return notice.size() == 1 && notice.front().id != chooser->id;
    })) << "no notice that the download failed";
    m_desktop.Screenshot("01-download-failed");
    EXPECT_TRUE(std::filesystem::is_empty(m_downloads)) << "something was written in the download folder";
    m_desktop.Key("Return");
    EXPECT_TRUE(Eventually([&] { return Dialogs(*main).empty(); })) << "the notice stayed";
}

}  // namespace
