// The launcher as the desktop starts it: installed by the build's install
// script into a scratch prefix in the work folder, run as its desktop entry's Exec line says, its
// windows matched to the entry by their WM_CLASS; the setting taken in
// the canonical form the engine reports, so a host name in capitals still
// hands over to the server list; and a launcher whose web engine is missing
// from beside it, which says so and still shows and closes its window.
#include "tests/e2e/DemoPages.h"
#include "tests/e2e/Desktop.h"
#include "tests/e2e/LauncherTest.h"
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

class InstalledLauncher : public e2e::LauncherTest {
protected:
    bool StartsLauncher() const override { return false; }
};

TEST_F(InstalledLauncher, StartsFromItsDesktopEntryWithWindowsOfTheEntrysClass)
{
    const std::string workDir = m_desktop.WorkDir();
    const std::string prefix = workDir + "/prefix";
    // The install rules' own script, not `cmake --install`, which writes its
    // list of installed files into the build tree.
    const pid_t install = childproc::Spawn({VARNEK_CMAKE_COMMAND, "-DCMAKE_INSTALL_PREFIX=" + prefix, "-P",
                                            std::string(VARNEK_BUILD_DIR) + "/packaging/cmake_install.cmake"},
                                           {}, workDir + "/install.out");
    int status = -1;
    ASSERT_EQ(waitpid(install, &status, 0), install);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << childproc::ReadFile(workDir + "/install.out");
    // Every file it wrote is in the prefix.
    std::istringstream lines(childproc::ReadFile(workDir + "/install.out"));
    int installed = 0;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t colon = line.find(": ");
        if ((line.rfind("-- Installing", 0) != 0 && line.rfind("-- Up-to-date", 0) != 0) || colon == std::string::npos)
            continue;
        ++installed;
        EXPECT_EQ(line.compare(colon + 2, prefix.size() + 1, prefix + "/"), 0) << line;
    }
    EXPECT_GT(installed, 0) << "the install script named no file";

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
    ScreenshotWhenPainted("01-installed-launcher", *main);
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
    if (list)
        ScreenshotWhenPainted("01-server-list", *list);
    EXPECT_EQ(m_desktop.CountRequests("/server/client/services.shtml"), 1);
}

TEST_F(InstalledLauncher, WithoutItsEngineModuleItSaysSoShowsItsSkinAndCloses)
{
    // The executable alone, without the lib/varnek/ its engine lies in.
    const std::string bin = m_desktop.WorkDir() + "/bare/bin";
    std::filesystem::create_directories(bin);
    std::filesystem::copy_file(VARNEK_LAUNCHER_PATH, bin + "/varnek");
    ASSERT_TRUE(m_desktop.StartLauncher(bin + "/varnek", "127.0.0.1")) << m_desktop.Error();
    std::optional<WindowGeometry> main;
    ASSERT_TRUE(Eventually([&] { return (main = FindWindow(m_desktop, true)).has_value(); })) << "no main window";
    ASSERT_TRUE(Eventually([&] {
        return m_desktop.LauncherOutput().find("varnek: cannot load the web engine") != std::string::npos;
    })) << m_desktop.LauncherOutput();
    // The page's place keeps the host style's colour, and nothing was asked
    // of the server.
    const std::optional<std::string> shot = m_desktop.ScreenshotWhen("01-without-engine", [&](const std::string& png) {
        return m_desktop.PixelAt(png, main->x + e2e::kPageX, main->y + e2e::kPageY) == "srgb(255,204,204)";
    });
    EXPECT_TRUE(shot.has_value()) << "the page's place does not show the host colour";
    EXPECT_EQ(m_desktop.CountRequests("/"), 0);

    ASSERT_TRUE(m_desktop.ClickUntil(main->x + e2e::kSkinCloseX, main->y + e2e::kSkinCloseY,
                                     [&] { return m_desktop.LauncherExitStatus(1).has_value(); }));
    EXPECT_EQ(m_desktop.LauncherExitStatus(), 0);
}

}  // namespace
