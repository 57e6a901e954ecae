// A Wayland desktop for end-to-end runs: weston with its X11 backend, its
// output a window on the desktop's virtual X server, and Xwayland beside it
// for X11 clients. Input sent to the X server with xdotool reaches weston's
// output window and goes on to the Wayland or Xwayland client under the
// pointer; a screenshot of the X server shows weston's output. Where the
// compositor put a native window only the compositor knows: weston's debug
// stream of its scene graph tells it.
#pragma once

#include "tests/e2e/Desktop.h"

#include <optional>
#include <string>
#include <vector>

namespace e2e {

class Weston {
public:
    // The output is as wide as the X server's screen and a little less high.
    static constexpr int kOutputHeight = 1000;

    // Why Start cannot run here (a tool missing), or nullopt when it can.
    static std::optional<std::string> MissingTool();

    // Runs on `desktop`'s X server, which must be started and outlive it.
    explicit Weston(const Desktop& desktop);
    ~Weston();
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;

    // Weston with its shell and Xwayland, once its output shows the shell;
    // false with a message in Error() on failure.
    [[nodiscard]] bool Start();
    const std::string& Error() const { return m_error; }

    // The environment of a client of this desktop: both displays, as a
    // Wayland session has them, so that GTK picks its backend on its own;
    // `x11` makes it take the X11 one (Xwayland).
    std::vector<std::string> ClientEnvironment(bool x11) const;

    // The top-level windows on weston's output whose title holds `title`,
    // in output coordinates (those of the X server's screen), as weston
    // shows them; the id is weston's surface id.
    std::vector<WindowGeometry> NativeWindows(const std::string& title) const;
    std::vector<WindowGeometry> XwaylandWindows(const std::string& title) const;

    // Super+Tab, weston's window switcher: brings back a minimized window.
    void SwitchWindows() const;

private:
    std::vector<std::string> WaylandEnvironment() const;
    // The views of the scene graph with `role` (a pattern) and a title
    // holding `title`.
    std::vector<WindowGeometry> Views(const std::string& role, const std::string& title) const;

    const Desktop& m_desktop;
    std::string m_runtimeDir;
    std::string m_socket = "varnek-e2e";
    std::string m_xwayland;
    pid_t m_weston = -1;
    std::string m_error;
};

}  // namespace e2e
