#include "tests/e2e/Weston.h"

#include "tests/support/ChildProcesses.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <sstream>

namespace e2e {

using childproc::OnPath;
using childproc::ReadFile;
using childproc::Spawn;
using childproc::Stop;

std::optional<std::string> Weston::MissingTool()
{
    for (const char* tool : {"weston", "weston-debug", "Xwayland", "xwininfo"}) {
        if (!OnPath(tool))
            return std::string(tool) + " is not installed";
    }
    return std::nullopt;
}

Weston::Weston(const Desktop& desktop) : m_desktop(desktop)
{
    // Weston's socket lives in the runtime folder, whose path must stay
    // short enough for a socket address.
    char folder[] = "/tmp/varnek-weston-XXXXXX";
    if (mkdtemp(folder))
        m_runtimeDir = folder;
}

Weston::~Weston()
{
    Stop(m_weston);
    std::error_code ignored;
    if (!m_runtimeDir.empty())
        std::filesystem::remove_all(m_runtimeDir, ignored);
}

std::vector<std::string> Weston::WaylandEnvironment() const
{
    return {"XDG_RUNTIME_DIR=" + m_runtimeDir, "WAYLAND_DISPLAY=" + m_socket};
}

bool Weston::Start()
{
    if (m_runtimeDir.empty()) {
        m_error = "no runtime folder";
        return false;
    }
    const std::string log = m_desktop.WorkDir() + "/weston.log";
    // The output window sits at the X screen's origin, so output and
    // screenshot coordinates are the same, and leaves a strip of the screen
    // below it for the pointer to enter it from; no weston.ini of the
    // user's, no idle blanking, and the debug streams for the scene graph.
    m_weston =
        Spawn({"weston", "--backend=x11-backend.so", "--xwayland", "--socket=" + m_socket, "--width=1280",
               "--height=" + std::to_string(kOutputHeight), "--use-pixman", "--no-config", "--idle-time=0", "--debug"},
              {"DISPLAY=" + m_desktop.Display(), "XDG_RUNTIME_DIR=" + m_runtimeDir, "WAYLAND_DISPLAY="}, log);
    const std::regex listening("xserver listening on display (:[0-9]+)");
    std::smatch match;
    const bool xwayland = m_weston > 0 && Eventually(
                                              [&] {
                                                  const std::string text = ReadFile(log);
                                                  if (!std::regex_search(text, match, listening))
                                                      return false;
                                                  m_xwayland = match[1];
                                                  return true;
                                              },
                                              100);
    // The shell draws its panel once it has started, and weston fades its
    // output in from black: over when its topmost layer holds no view.
    const bool shell =
        xwayland && Eventually(
                        [&] {
                            const auto graph = m_desktop.Run({"weston-debug", "scene-graph"}, WaylandEnvironment());
                            if (!graph || graph->find("panel for output") == std::string::npos)
                                return false;
                            const std::size_t top = graph->find("(pos 0xffffffff):");
                            return top != std::string::npos &&
                                   graph->compare(graph->find('\n', top) + 1, 11, "\t[no views]") == 0;
                        },
                        100);
    if (!shell) {
        m_error = "weston did not start: " + ReadFile(log);
        return false;
    }
    // Weston follows the X pointer only once it has entered the output
    // window, and the window was mapped under it.
    const auto cursor = [&] {
        const auto graph = m_desktop.Run({"weston-debug", "scene-graph"}, WaylandEnvironment());
        const std::size_t at = graph ? graph->find("cursor,") : std::string::npos;
        return at == std::string::npos ? std::string() : graph->substr(graph->find("position:", at), 24);
    };
    const std::string before = cursor();
    const bool entered = Eventually(
        [&] {
            m_desktop.Run({"xdotool", "mousemove", "640", std::to_string(kOutputHeight + 10)});
            m_desktop.Run({"xdotool", "mousemove", "640", "500"});
            return cursor() != before;
        },
        20);
    if (!entered) {
        m_error = "weston does not follow the pointer";
        return false;
    }
    return true;
}

std::vector<std::string> Weston::ClientEnvironment(bool x11) const
{
    auto environment = WaylandEnvironment();
    environment.push_back("DISPLAY=" + m_xwayland);
    if (x11)
        environment.push_back("GDK_BACKEND=x11");
    return environment;
}

std::vector<WindowGeometry> Weston::Views(const std::string& role, const std::string& title) const
{
    std::vector<WindowGeometry> windows;
    const auto graph = m_desktop.Run({"weston-debug", "scene-graph"}, WaylandEnvironment());
    if (!graph)
        return windows;
    // A view line names the surface and, for a top-level, its title; the
    // position line after it holds its rectangle on the output.
    const std::regex view("role " + role + R"(, PID [0-9]+, surface ID ([0-9]+), top-level window '([^']*)')");
    const std::regex position(R"(position: \((-?[0-9]+), (-?[0-9]+)\) -> \((-?[0-9]+), (-?[0-9]+)\))");
    std::istringstream lines(*graph);
    std::optional<std::string> pending;
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, view)) {
            pending = m[2].str().find(title) != std::string::npos ? std::optional(m[1].str()) : std::nullopt;
        } else if (pending && std::regex_search(line, m, position)) {
            WindowGeometry w;
            w.id = *pending;
            w.x = std::stoi(m[1]);
            w.y = std::stoi(m[2]);
            w.width = std::stoi(m[3]) - w.x;
            w.height = std::stoi(m[4]) - w.y;
            windows.push_back(w);
            pending.reset();
        }
    }
    return windows;
}

std::vector<WindowGeometry> Weston::NativeWindows(const std::string& title) const
{
    return Views("xdg_toplevel", title);
}

std::vector<WindowGeometry> Weston::XwaylandWindows(const std::string& title) const
{
    // Weston shows an X11 window inside a frame of its own, the frame's view
    // a margin larger on every side; Xwayland tells the margin as the
    // window's place in its frame. Xwayland's own idea of where a window is
    // can lag behind weston's placement, so the place comes from weston.
    const std::vector<std::string> display{"DISPLAY=" + m_xwayland};
    const auto ids = m_desktop.Run({"xdotool", "search", "--onlyvisible", "--name", title}, display);
    const std::string first = ids ? ids->substr(0, ids->find('\n')) : std::string();
    const auto info = first.empty() ? std::nullopt : m_desktop.Run({"xwininfo", "-id", first}, display);
    const std::size_t at = info ? info->find("Relative upper-left X:") : std::string::npos;
    if (at == std::string::npos)
        return {};
    const int margin = std::atoi(info->c_str() + at + std::strlen("Relative upper-left X:"));
    std::vector<WindowGeometry> windows = Views(R"(\(null\))", title);
    for (WindowGeometry& w : windows) {
        w.x += margin;
        w.y += margin;
        w.width -= 2 * margin;
        w.height -= 2 * margin;
    }
    return windows;
}

void Weston::SwitchWindows() const { m_desktop.Run({"xdotool", "keydown", "super", "key", "Tab", "keyup", "super"}); }

}  // namespace e2e
