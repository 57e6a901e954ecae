// A desktop for end-to-end runs: a virtual X server on a free display, the
// demo operator site on a free loopback port with its request log, and the
// launcher as a child process, driven with xdotool and photographed with
// ImageMagick. Every wait is a bounded poll: a run that goes wrong fails
// after a fixed number of tries instead of hanging.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

struct WindowGeometry {
    std::string id;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// How much longer everything takes in this build: the sanitizer tree runs
// the launcher and its web processes several times slower.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kSlowdown = 4;
#else
inline constexpr int kSlowdown = 1;
#endif

// Polls `condition` every 100 ms until it holds or `deadline` (scaled by
// kSlowdown) has passed; true when it held.
template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds deadline = std::chrono::seconds(60))
{
    const auto end = std::chrono::steady_clock::now() + deadline * kSlowdown;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// WaitFor with a deadline of `tries` polls of about 200 ms each (the pause
// and the tools a condition runs).
template <typename Condition>
bool Eventually(Condition condition, int tries = 300)
{
    return WaitFor(condition, std::chrono::milliseconds(200) * tries);
}

class Desktop {
public:
    // Why Start cannot run here (a tool missing), or nullopt when it can.
    static std::optional<std::string> MissingTool();
    // The same for StartWindowManager.
    static std::optional<std::string> MissingWindowManager();
    // The same for StartOnDummyXorg.
    static std::optional<std::string> MissingDummyXorg();

    // `workDir` relative: a folder of that name under this run's work root
    // (WorkRoot()); absolute: that folder. It is emptied first, and removed
    // at the end unless the test failed or VARNEK_E2E_KEEP is set.
    explicit Desktop(std::string workDir);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Xvfb and the demo server; false with a message in Error() on failure.
    [[nodiscard]] bool Start();
    // The same on Xorg with its dummy video driver instead of Xvfb: a
    // screen of RandR outputs that xrandr lays out as monitors.
    [[nodiscard]] bool StartOnDummyXorg();
    // A panel along the bottom of the screen, `height` high, that the
    // window manager keeps out of the work area (a window with a strut);
    // needs xmessage and xprop, and the window manager running.
    [[nodiscard]] bool AddBottomPanel(int height);
    // A window manager (Openbox) on the display, once it has taken over.
    [[nodiscard]] bool StartWindowManager();
    // Starts the launcher; again after an earlier one has ended, with the
    // same home folder (so the web engine finds what it kept). `extraEnv`
    // ("NAME=value") is added to its environment, replacing the desktop's
    // own setting of the same name (DISPLAY too).
    [[nodiscard]] bool StartLauncher(const std::vector<std::string>& extraEnv = {});
    // The same with another launcher executable (an installed one) and
    // another name of the demo server's host (the port stays the server's).
    [[nodiscard]] bool StartLauncher(const std::string& executable, const std::string& hostName,
                                     const std::vector<std::string>& extraEnv = {});
    // Ends the launcher if it still runs.
    void StopLauncher();
    const std::string& Error() const { return m_error; }
    const std::string& Display() const { return m_display; }
    const std::string& WorkDir() const { return m_workDir; }
    // One temporary folder per test process, made on first use under
    // TMPDIR: the work folders live there, never in the source or build tree.
    static const std::string& WorkRoot();

    // Runs a tool with the desktop's display, or with what `environment`
    // names instead; its standard output, or nullopt when it could not run
    // or failed.
    std::optional<std::string> Run(const std::vector<std::string>& argv,
                                   const std::vector<std::string>& environment = {}) const;
    // The launcher's home folder: HOME, with XDG_DATA_HOME at data/ and
    // XDG_CACHE_HOME at cache/ in it.
    std::string Home() const { return m_workDir + "/home"; }

    // An outage of the operator's site: the demo server stops, and starts
    // again on the same port with the same request log.
    void StopSite();
    [[nodiscard]] bool StartSite();

    // The launcher's WebKitWebProcess children, oldest first.
    std::vector<pid_t> WebProcesses() const;

    // The request log so far, one "METHOD target status" line per request.
    std::vector<std::string> RequestLog() const;
    // Requests whose target begins with `prefix`.
    int CountRequests(const std::string& prefix) const;

    // Visible top-level X windows whose title holds `title`.
    std::vector<WindowGeometry> VisibleWindows(const std::string& title) const;
    // The launcher's window `id` where it shows, or nullopt while it is not
    // visible.
    std::optional<WindowGeometry> VisibleLauncherWindow(const std::string& id) const;
    // Ids of the visible top-level X windows whose WM_CLASS has `name` as
    // both its instance and its class.
    std::vector<std::string> VisibleWindowsOfClass(const std::string& name) const;
    void Click(int x, int y, int button = 1) const;
    // Left-clicks at (x, y) until `done` holds, a few times at most: a page
    // lays out its controls a moment after its request reached the server,
    // and a click before that lands on nothing.
    template <typename Condition>
    bool ClickUntil(int x, int y, Condition done, int attempts = 3) const
    {
        for (int i = 0; i < attempts; ++i) {
            Click(x, y);
            if (Eventually(done, 80))
                return true;
        }
        return false;
    }
    void Key(const std::string& keys) const;
    // Types `text` into the window that has the keyboard.
    void Type(const std::string& text) const;
    void Focus(const std::string& windowId) const;
    // Presses the left button at `from`, moves to `to` in steps and lets go.
    void Drag(int fromX, int fromY, int toX, int toY) const;
    // What a user does through the window manager.
    void Minimize(const std::string& windowId) const;
    void Activate(const std::string& windowId) const;
    void Close(const std::string& windowId) const;
    // The window manager's own maximize, as a key of the manager would ask.
    void Maximize(const std::string& windowId) const;
    // The window manager's own end of a window's full screen.
    void EndFullScreen(const std::string& windowId) const;
    // Its maximize toggle: maximized, or back from maximized.
    void ToggleMaximized(const std::string& windowId) const;
    // Moves and sizes as another program asks the window manager for them.
    void MoveWindow(const std::string& windowId, int x, int y) const;
    void ResizeWindow(const std::string& windowId, int width, int height) const;
    // Drags with Alt held, the window manager's move of the window under
    // the pointer.
    void AltDrag(int fromX, int fromY, int toX, int toY) const;
    // Ids of the windows the window manager manages, mapped or iconified
    // (a hidden window has none); with VisibleWindows this tells a
    // minimized window from a hidden one.
    std::vector<std::string> ManagedWindows() const;
    // Whether the window manager manages the window; minimized: it does,
    // but the window is not on the screen.
    bool Managed(const std::string& windowId) const;
    bool Minimized(const std::string& windowId) const;
    // The window's _NET_WM_STATE as xprop prints it (the atoms, comma
    // separated), empty when it has none.
    std::string NetWmState(const std::string& windowId) const;
    // The whole screen as a PNG in the work folder; the path written.
    std::string Screenshot(const std::string& name) const;
    // Screenshots named `name` until `shows` holds of one (its path), the
    // deadline of WaitFor; nullopt when none did, the last one kept.
    std::optional<std::string> ScreenshotWhen(const std::string& name,
                                              const std::function<bool(const std::string& png)>& shows) const;
    // The window the window manager has given the focus (its
    // _NET_ACTIVE_WINDOW, in decimal), "" when none.
    std::string ActiveWindow() const;
    // `count` screenshots taken one after the other, as fast as they come,
    // while `action` runs; their paths in order.
    std::vector<std::string> ScreenshotsAround(const std::string& name, int count,
                                               const std::function<void()>& action) const;
    // One pixel of a screenshot as ImageMagick writes it, "srgb(r,g,b)".
    std::optional<std::string> PixelAt(const std::string& png, int x, int y) const;

    // The launcher's exit status once it has ended (within the tries).
    std::optional<int> LauncherExitStatus(int tries = 100);
    std::string LauncherOutput() const;
    // Lines of the launcher's output that a sanitizer runtime wrote (the
    // sanitizer build): undefined behaviour is reported and the run goes
    // on, so only its output shows it.
    std::vector<std::string> SanitizerReports() const;

private:
    std::string m_workDir;
    std::string m_display;
    int m_port = 0;
    pid_t m_xServer = -1;
    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    pid_t m_panel = -1;
    pid_t m_launcher = -1;
    std::optional<int> m_launcherStatus;
    std::string m_error;
};

// The end of every end-to-end test: no sanitizer report in the launcher's
// output, and on any failure the launcher's output and the requests it made
// printed for the reader.
void FinishTest(const Desktop& desktop);

}  // namespace e2e
