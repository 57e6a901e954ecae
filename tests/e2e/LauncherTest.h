// The base fixture of the end-to-end cases. Each test has a Desktop of its
// own (`m_desktop`, its work folder named after the test under the run's
// work root), so cases run side by side. SetUp skips the test when a tool
// is missing, starts the desktop and then the launcher; TearDown checks the
// launcher's output and ends it before the desktop goes.
//
// A kind of desktop overrides the hooks, called in this order:
//   MissingForDesktop()    a tool the variant needs beyond Xvfb and xdotool;
//   StartDesktop()         Xvfb and the demo site, Openbox too when
//                          WithWindowManager() (the dummy Xorg overrides it);
//   PrepareDesktop()       after the desktop, before the launcher (weston, a
//                          panel, files in the home folder); asserts itself;
//   LauncherEnvironment()  added to the launcher's environment;
//   StartsLauncher()       false for a test that starts the launcher itself.
//
// The road through the launcher: StartPageShown() (the main window with its
// start page), OpenServerList() and OpenGame(), or RoadToAGame() for all of
// it; ShownWithPageAt() for the
// main window at a place; screenshots taken once the screen shows what the
// test waits for: ScreenshotWhenPainted() (a window shows its page),
// StartPageScreenshot() (the start page's content has painted),
// ScreenshotWhenChanged() (something new at a spot), ScreenshotWhenShowing()
// (a colour at a spot); LogHas() for what a page reported; OpenFeatures()
// for the page of features, Dialogs() for the dialogs over a window.
#pragma once

#include "tests/e2e/Desktop.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e {

// The windows on the road to a game.
struct GameRoad {
    WindowGeometry main;
    std::optional<WindowGeometry> list;
    std::optional<WindowGeometry> game;
};

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    virtual std::optional<std::string> MissingForDesktop() const { return std::nullopt; }
    virtual bool WithWindowManager() const { return false; }
    [[nodiscard]] virtual bool StartDesktop();
    virtual void PrepareDesktop() {}
    virtual std::vector<std::string> LauncherEnvironment() const { return {}; }
    virtual bool StartsLauncher() const { return true; }

    // The main window once it shows and its start page asked for its style
    // sheet; failures are added, an empty geometry returned.
    WindowGeometry StartPageShown();
    // From the start page in `main` to the server list, once its page asked
    // for the style sheet too.
    void OpenServerList(const WindowGeometry& main, std::optional<WindowGeometry>& list);
    // From the start page on to the server list and from its first server
    // to the game window, once that shows its page.
    void OpenGame(const WindowGeometry& main, std::optional<WindowGeometry>& list, std::optional<WindowGeometry>& game);
    // StartPageShown() and then OpenGame(); failures are added.
    GameRoad RoadToAGame();
    // Waits for the launcher window `id` to be on the screen at (x, y) and
    // checks, with a screenshot named `shot`, that it shows its page there.
    void ShownWithPageAt(const std::string& id, int x, int y, const std::string& shot);
    // A screenshot once the launcher window `w` shows a page (the path; a
    // failure is added when it did not within the deadline).
    std::string ScreenshotWhenPainted(const std::string& shot, const WindowGeometry& w);
    // A screenshot once the main window `main` shows the start page with
    // its content, not only its background: its start button has painted.
    std::string StartPageScreenshot(const std::string& shot, const WindowGeometry& main);
    // A screenshot once the screen has changed at (x, y) from the screenshot
    // `before`: a menu or dialog that opened there has painted.
    std::string ScreenshotWhenChanged(const std::string& shot, const std::string& before, int x, int y);
    // A screenshot once (x, y) shows `colour`.
    std::string ScreenshotWhenShowing(const std::string& shot, int x, int y, const std::string& colour);
    // Whether a request the pages made holds `fragment`.
    bool LogHas(const std::string& fragment) const;
    // From the start page in `main` to the page of features, once that is
    // requested (a failure is added when it is not).
    void OpenFeatures(const WindowGeometry& main);
    // The windows titled exactly with the launcher's caption that are not
    // `main`: the dialogs over it.
    std::vector<WindowGeometry> Dialogs(const WindowGeometry& main) const;

    Desktop m_desktop{"e2e-work/" + TestName()};

private:
    static std::string TestName();
};

// Whether a pixel at (kPageX, kPageY) of a launcher window's page shows a
// page: not black, not the dialog face, not white.
bool ShowsAPage(const std::optional<std::string>& pixel);

}  // namespace e2e
