// The launcher as the desktop starts it: installed with `cmake --install`
// into a scratch prefix, run as its desktop entry's Exec line says, its
// windows matched to the entry by their WM_CLASS; and the setting taken in
// the canonical form the engine reports, so a host name in capitals still
// hands over to the server list.
#include "tests/e2e/DemoPages.h"
#include "tests/e2e/Desktop.h"
#include "tests/support/ChildProcesses.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace {

using e2e::Desktop;
using e2e::Eventually;
using e2e::FindWindow;
using e2e::WindowGeometry;

// The value of `key` in a desktop entry's [Desktop Entry] group, or "".
std::string EntryValue(const std::string& entry, const std::string& key)
{
    std::istringstream lines(entry);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return "";
}

class InstalledLauncher : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const auto missing = Desktop::MissingTool())
            GTEST_SKIP() << *missing;
        ASSERT_TRUE(m_desktop.Start()) << m_desktop.Error();
    }

    void TearDown() override { e2e::FinishTest(m_desktop); }

    std::string m_workDir = "e2e-work/" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
    Desktop m_desktop{m_workDir};
};

TEST_F(InstalledLauncher, StartsFromItsDesktopEntryWithWindowsOfTheEntrysClass)
{
    const std::string prefix = std::filesystem::absolute(m_workDir + "/prefix").string();
    std::filesystem::remove_all(prefix);
    const pid_t install = childproc::Spawn({VARNEK_CMAKE_COMMAND, "--install", VARNEK_BUILD_DIR, "--prefix", prefix},
                                           {}, m_workDir + "/install.out");
    int status = -1;
    ASSERT_EQ(waitpid(install, &status, 0), install);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << childproc::ReadFile(m_workDir + "/install.out");

    const std::string entry = childproc::ReadFile(prefix + "/share/applications/varnek.desktop");
    const std::string exec = EntryValue(entry, "Exec");
    const std::string wmClass = EntryValue(entry, "StartupWMClass");
    ASSERT_EQ(exec, "varnek") << "the entry's command is looked up on PATH, in the prefix's bin/";
    ASSERT_FALSE(wmClass.empty());
    EXPECT_TRUE(
        std::filesystem::exists(prefix + "/share/icons/hicolor/48x48/apps/" + EntryValue(entry, "Icon") + ".png"));

    ASSERT_TRUE(m_desktop.StartLauncher(prefix + "/bin/" + exec, "127.0.0.1")) << m_desktop.Error();
    std::optional<WindowGeometry> main;
    ASSERT_TRUE(Eventually([&] { return (main = FindWindow(m_desktop, true)).has_value(); })) << "no main window";
    ASSERT_TRUE(Eventually([&] { return m_desktop.CountRequests("/site.css") >= 1; })) << "start page not loaded";
    m_desktop.Screenshot("01-installed-launcher");
    const auto ofClass = m_desktop.VisibleWindowsOfClass(wmClass);
    EXPECT_NE(std::find(ofClass.begin(), ofClass.end(), main->id), ofClass.end())
        << "the main window's WM_CLASS is not \"" << wmClass << "\" twice";
}

TEST_F(InstalledLauncher, HostNameInCapitalsStillHandsOverToTheServerList)
{
    ASSERT_TRUE(m_desktop.StartLauncher(VARNEK_LAUNCHER_PATH, "LocalHost")) << m_desktop.Error();
    std::optional<WindowGeometry> main;
    ASSERT_TRUE(Eventually([&] { return (main = FindWindow(m_desktop, true)).has_value(); })) << "no main window";
    ASSERT_TRUE(Eventually([&] { return m_desktop.CountRequests("/site.css") >= 1; })) << "start page not loaded";

    ASSERT_TRUE(m_desktop.ClickUntil(main->x + e2e::kStartButtonX, main->y + e2e::kStartButtonY,
                                     [&] { return m_desktop.CountRequests("/server/client/services.shtml") >= 1; }));
    // The server list shows in a window of its own, and the main window's
    // navigation to it never reached the server.
    std::optional<WindowGeometry> list;
    EXPECT_TRUE(Eventually([&] {
        list = FindWindow(m_desktop, true);
        return list && list->id != main->id;
    })) << "the server list opened inside the main window";
    m_desktop.Screenshot("01-server-list");
    EXPECT_EQ(m_desktop.CountRequests("/server/client/services.shtml"), 1);
}

}  // namespace
