/*
 * Sets up a desktop of its own for one test run, with an X server, the demo site and the launcher
 * as child processes, and drives it through command-line X tools. A start method has to come
 * first: it provides the display and the port that StartLauncher puts in the launcher's
 * environment. From then on input, window queries and screenshots go through Run, which turns one
 * tool's exit and output into an optional string. What reached the site or was printed by the
 * launcher is read back from files in the work folder. The destructor stops the children and keeps
 * that folder when the test failed.
 */
#include "tests/e2e/Desktop.h"

#include "tests/support/ChildProcesses.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace e2e {

using childproc::OnPath;
using childproc::ReadFile;
using childproc::Spawn;
using childproc::Stop;

// Gives a message for the first tool not found on the path; nullopt means that all four are there.
std::optional<std::string> Desktop::MissingTool()
{
    for (const char* tool : {"Xvfb", "xdotool", "import", "convert"}) {
        if (!OnPath(tool))
            return std::string(tool) + " is not installed";
    }
    return std::nullopt;
}

// Covers the tools that the window-manager methods need on top of those in MissingTool: wmctrl for
// window states and closing, xprop for struts and properties.
std::optional<std::string> Desktop::MissingWindowManager()
{
    for (const char* tool : {"openbox", "wmctrl", "xprop"}) {
        if (!OnPath(tool))
            return std::string(tool) + " is not installed";
    }
    return std::nullopt;
}

std::optional<std::string> Desktop::MissingDummyXorg()
{
    for (const char* tool : {"Xorg", "xrandr"}) {
        if (!OnPath(tool))
            return std::string(tool) + " is not installed";
    }
    // The driver is looked for at this one path, so an Xorg with its modules elsewhere counts as
    // not having it.
    if (access("/usr/lib/xorg/modules/drivers/dummy_drv.so", R_OK) != 0)
        return std::string("the dummy video driver of Xorg is not installed");
    // Xorg takes a configuration file from anywhere only when root runs it.
    if (geteuid() != 0)
        return std::string("Xorg with a configuration of its own needs root");
    return std::nullopt;
}

const std::string& Desktop::WorkRoot()
{
    // The lambda runs once per process, on the first call, so later calls get the same folder. If
    // it throws, the static stays uninitialised and the next call tries again.
    static const std::string root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "varnek-e2e-XXXXXX").string();
        // mkdtemp replaces the X's in place, so after this line pattern holds the real folder
        // name.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder for the end-to-end runs: " + pattern);
        return pattern;
    }();
    return root;
}

// A relative name lands under the shared root, an absolute one is used as it is. Either way
// whatever the folder held is deleted here, so it must not be one that holds anything worth
// keeping.
Desktop::Desktop(std::string workDir)
    : m_workDir(workDir.starts_with('/') ? std::move(workDir) : WorkRoot() + "/" + workDir)
{
    // A run starts from nothing: the request log counts this run's requests
    // only, and the web engine's home holds no state from an earlier run.
    std::error_code ignored;
    std::filesystem::remove_all(m_workDir, ignored);
    std::filesystem::create_directories(m_workDir, ignored);
}

Desktop::~Desktop()
{
    // The programs that draw on the display go before the X server, since X clients end on their
    // own with an error once their server is gone.
    StopLauncher();
    Stop(m_server);
    Stop(m_panel);
    Stop(m_windowManager);
    Stop(m_xServer);
    // The variable counts as soon as it is set, even to an empty value.
    if (::testing::Test::HasFailure() || std::getenv("VARNEK_E2E_KEEP")) {
        std::cerr << "work folder kept: " << m_workDir << "\n";
        return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_workDir, ignored);
    // The root goes with its last folder; a kept one keeps it.
    for (auto parent = std::filesystem::path(m_workDir).parent_path();
         parent.string().size() >= WorkRoot().size() && std::filesystem::is_empty(parent, ignored);
         parent = parent.parent_path())
        std::filesystem::remove(parent, ignored);
}

// Returns false with the reason in m_error. What had already started by then is left to the
// destructor.
bool Desktop::Start()
{
    if (auto error = childproc::StartXvfb(m_workDir, m_xServer, m_display)) {
        m_error = *error;
        return false;
    }
    if (auto error = childproc::StartDemoServer(VARNEK_DEMO_SERVER_PATH, m_workDir, m_server, m_port)) {
        m_error = *error;
        return false;
    }
    return true;
}

bool Desktop::StartOnDummyXorg()
{
    if (auto error = childproc::StartDummyXorg(m_workDir, m_xServer, m_display)) {
        m_error = *error;
        return false;
    }
    return StartSite();
}

// A recorded status means that waitpid has already collected the launcher. Its pid may belong to
// another process by now, so it must not be signalled again.
void Desktop::StopLauncher()
{
    if (m_launcher > 0 && !m_launcherStatus)
        Stop(m_launcher);
}

// Needs the display up. Returns only after the manager answers, so that windows opened afterwards
// are managed from the start.
bool Desktop::StartWindowManager()
{
    m_windowManager = Spawn({"openbox", "--sm-disable"}, {"DISPLAY=" + m_display}, m_workDir + "/openbox.log");
    // wmctrl answers once a window manager owns the screen.
    if (m_windowManager <= 0 || !Eventually([&] { return Run({"wmctrl", "-m"}).has_value(); }, 100)) {
        m_error = "the window manager did not start: " + ReadFile(m_workDir + "/openbox.log");
        return false;
    }
    // The first key xdotool sends switches the server's keyboard to its XTEST
    // device, which tells every client of a new keyboard mapping; the window
    // manager then takes its key bindings down and grabs them again, and a
    // test's first key (Alt+F4, Alt+Tab) would reach the focused window
    // instead while they are down. A key now has the manager done with that
    // before it maps any window of the launcher.
    Key("shift");
    return true;
}

void Desktop::StopSite() { Stop(m_server); }

// A running launcher was given the port in its environment when it started, so after StopSite it
// finds the site again only if the server comes back on the same m_port.
bool Desktop::StartSite()
{
    if (auto error = childproc::StartDemoServer(VARNEK_DEMO_SERVER_PATH, m_workDir, m_server, m_port)) {
        m_error = *error;
        return false;
    }
    return true;
}

// Reserves `height` pixels at the bottom of the screen, as a desktop's panel would.
// StartWindowManager must have run, because the last step waits for the work area that the manager
// publishes.
bool Desktop::AddBottomPanel(int height)
{
    m_panel = Spawn(
        {"xmessage", "-name", "varnek-test-panel", "-geometry", "200x" + std::to_string(height) + "+0+0", "panel"},
        {"DISPLAY=" + m_display}, m_workDir + "/panel.out");
    std::string id;
    if (m_panel <= 0 ||
        !Eventually(
            [&] {
                id = Run({"xdotool", "search", "--onlyvisible", "--classname", "varnek-test-panel"}).value_or("");
                return !id.empty();
            },
            100)) {
        m_error = "the panel did not show";
        return false;
    }
    // xdotool prints one id per line; the first is kept. Without a newline find gives npos and the
    // whole text stays.
    id = id.substr(0, id.find('\n'));
    // A strut lists left, right, top and bottom, so a height of 40 gives "0, 0, 0, 40". The space
    // is reserved by this property, not by where the xmessage window sits.
    const std::string strut = "0, 0, 0, " + std::to_string(height);
    if (!Run({"xprop", "-id", id, "-f", "_NET_WM_STRUT", "32c", "-set", "_NET_WM_STRUT", strut})) {
        m_error = "the panel's strut could not be set";
        return false;
    }
    // The window manager takes the strut out of the work area it publishes.
    std::istringstream size(Run({"xdotool", "getdisplaygeometry"}).value_or(""));
    int screenWidth = 0;
    int screenHeight = 0;
    size >> screenWidth >> screenHeight;
    // _NET_WORKAREA reads x, y, width, height. On a screen 768 high with a panel of 40 the text
    // waited for is ", 728". If the screen size could not be read, the number is negative, never
    // turns up, and the wait ends in the error below.
    const std::string expected = std::to_string(screenHeight - height);
    if (!Eventually(
            [&] {
                return Run({"xprop", "-root", "_NET_WORKAREA"}).value_or("").find(", " + expected) != std::string::npos;
            },
            50)) {
        m_error = "the window manager did not take the panel out of the work area";
        return false;
    }
    return true;
}

// Returns the live web processes whose parent is the launcher, oldest first. The order is stable,
// so two results can be compared with == to see whether any process came or went.
std::vector<pid_t> Desktop::WebProcesses() const
{
    // /proc/<pid>/stat: "pid (comm) state ppid ..."; the kernel keeps the
    // first 15 characters of the name.
    std::vector<std::pair<unsigned long long, pid_t>> found;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string stat = ReadFile(entry.path().string() + "/stat");
        const std::size_t open = stat.find('(');
        // The name may itself hold brackets, so it runs from the first '(' to the last ')': "42
        // (a) b) S 7" gives "a) b".
        const std::size_t close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open)
            continue;
        if (stat.compare(open + 1, close - open - 1, "WebKitWebProces") != 0)
            continue;
        std::istringstream fields(stat.substr(close + 2));
        std::string state;
        pid_t parent = 0;
        fields >> state >> parent;
        // Field 22, the start time, 17 fields after the parent.
        std::string skip;
        for (int i = 0; i < 17; ++i)
            fields >> skip;
        unsigned long long start = 0;
        fields >> start;
        // A killed process stays in /proc as a zombie, state Z, until its parent collects it; it
        // counts as gone here. The pid is the number that the stat line begins with.
        if (parent == m_launcher && state != "Z")
            found.emplace_back(start, std::atoi(stat.c_str()));
    }
    // Pairs compare by start time first and by pid only on a tie, so pids that have wrapped around
    // do not upset the order.
    std::sort(found.begin(), found.end());
    std::vector<pid_t> pids;
    pids.reserve(found.size());
    for (const auto& [start, pid] : found)
        pids.push_back(pid);
    return pids;
}

bool Desktop::StartLauncher(const std::vector<std::string>& extraEnv)
{
    return StartLauncher(VARNEK_LAUNCHER_PATH, "127.0.0.1", extraEnv);
}

namespace {

// `base` with the entries of `extra` replacing those of the same name.
std::vector<std::string> Overlaid(std::vector<std::string> base, const std::vector<std::string>& extra)
{
    // The name is compared with its '=', so "HOME=" does not replace "HOMEPAGE=...". Entries must
    // have the form NAME=value, as a name cut from anything else would be empty and match all of
    // base. When extra repeats a name, the last entry wins.
    for (const std::string& entry : extra) {
        const std::string name = entry.substr(0, entry.find('=') + 1);
        std::erase_if(base, [&](const std::string& b) { return b.compare(0, name.size(), name) == 0; });
        base.push_back(entry);
    }
    return base;
}

}  // namespace

// Success means only that the process was started; callers wait for its window or its first
// request themselves.
bool Desktop::StartLauncher(const std::string& executable, const std::string& hostName,
                            const std::vector<std::string>& extraEnv)
{
    // The web engine keeps its cache and cookies under the work folder. The
    // launcher runs as a user's would, GTK's accessibility bridge included.
    const std::string home = Home();
    // On a second start the folder is already there and the call fails harmlessly. Its contents
    // stay, which is how cookies pass from one launcher run to the next.
    mkdir(home.c_str(), 0755);
    // Without this, LauncherExitStatus would answer with the previous run's status and
    // StopLauncher would leave the new process running.
    m_launcherStatus.reset();
    std::vector<std::string> env{"DISPLAY=" + m_display,
                                 "VARNEK_WEB_HOST=" + hostName + ":" + std::to_string(m_port),
                                 "HOME=" + home,
                                 "XDG_CACHE_HOME=" + home + "/cache",
                                 "XDG_DATA_HOME=" + home + "/data",
                                 "XDG_CONFIG_HOME=" + home + "/config"};
    m_launcher = Spawn({executable}, Overlaid(env, extraEnv), m_workDir + "/launcher.out");
    if (m_launcher <= 0)
        m_error = "the launcher could not be started";
    return m_launcher > 0;
}

std::vector<std::string> Desktop::RequestLog() const
{
    std::vector<std::string> lines;
    std::istringstream log(ReadFile(m_workDir + "/requests.log"));
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    return lines;
}

// Matches the text after the method as a prefix. "/server/client/login" would count requests for
// both login.html and login?user=..., while a trailing space, as in "/server/client/ ", ends the
// target and counts that page alone.
int Desktop::CountRequests(const std::string& prefix) const
{
    int count = 0;
    for (const auto& line : RequestLog()) {
        const std::size_t space = line.find(' ');
        if (space != std::string::npos && line.compare(space + 1, prefix.size(), prefix) == 0)
            ++count;
    }
    return count;
}

// Returns what the tool wrote, or nullopt if it did not start, ran too long, was ended by a signal
// or exited with anything but 0. A tool that succeeds silently gives "", which is still a value.
// All calls write to the same tool.out, so two must not run at once.
std::optional<std::string> Desktop::Run(const std::vector<std::string>& argv,
                                        const std::vector<std::string>& environment) const
{
    const std::string output = m_workDir + "/tool.out";
    pid_t pid = Spawn(argv, Overlaid({"DISPLAY=" + m_display}, environment), output);
    if (pid <= 0)
        return std::nullopt;
    int status = 0;
    // Polling with WNOHANG keeps a hung tool from hanging the test; it is stopped once the tries
    // are used up.
    if (!Eventually([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 100)) {
        Stop(pid);
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return ReadFile(output);
}

// xdotool takes the title as a regular expression found anywhere in a window's name. No match
// makes it exit with an error, which comes out as an empty list.
std::vector<WindowGeometry> Desktop::VisibleWindows(const std::string& title) const
{
    std::vector<WindowGeometry> windows;
    const auto ids = Run({"xdotool", "search", "--onlyvisible", "--name", title});
    if (!ids)
        return windows;
    std::istringstream list(*ids);
    for (std::string id; std::getline(list, id);) {
        const auto shell = Run({"xdotool", "getwindowgeometry", "--shell", id});
        // The window may have closed since the search; it is left out and the others are still
        // reported.
        if (!shell)
            continue;
        WindowGeometry geometry;
        geometry.id = id;
        std::istringstream fields(*shell);
        for (std::string field; std::getline(fields, field);) {
            const std::size_t eq = field.find('=');
            if (eq == std::string::npos)
                continue;
            const int value = std::atoi(field.c_str() + eq + 1);
            const std::string name = field.substr(0, eq);
            if (name == "X")
                geometry.x = value;
            else if (name == "Y")
                geometry.y = value;
            else if (name == "WIDTH")
                geometry.width = value;
            else if (name == "HEIGHT")
                geometry.height = value;
        }
        windows.push_back(geometry);
    }
    return windows;
}

std::optional<WindowGeometry> Desktop::VisibleLauncherWindow(const std::string& id) const
{
    for (const auto& w : VisibleWindows("Quorvane")) {
        if (w.id == id)
            return w;
    }
    return std::nullopt;
}

// Gives the windows whose class and instance names both equal `name`, sorted as text. xdotool
// joins several criteria with "or" by default, hence two searches and their intersection, for
// which both lists must be sorted.
std::vector<std::string> Desktop::VisibleWindowsOfClass(const std::string& name) const
{
    auto lines = [](const std::optional<std::string>& text) {
        std::vector<std::string> out;
        std::istringstream list(text.value_or(""));
        for (std::string line; std::getline(list, line);)
            out.push_back(line);
        std::sort(out.begin(), out.end());
        return out;
    };
    // The anchors keep "panel" from also matching "panel-2".
    const std::string pattern = "^" + name + "$";
    const auto byClass = lines(Run({"xdotool", "search", "--onlyvisible", "--class", pattern}));
    const auto byInstance = lines(Run({"xdotool", "search", "--onlyvisible", "--classname", pattern}));
    std::vector<std::string> both;
    std::set_intersection(byClass.begin(), byClass.end(), byInstance.begin(), byInstance.end(),
                          std::back_inserter(both));
    return both;
}

// Coordinates are those of the screen, so callers add the window's position. A failed click is not
// reported; it shows only through the effect that a test waits for.
void Desktop::Click(int x, int y, int button) const
{
    Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", std::to_string(button)});
}

void Desktop::Key(const std::string& keys) const { Run({"xdotool", "key", keys}); }

void Desktop::Type(const std::string& text) const { Run({"xdotool", "type", "--delay", "50", text}); }

void Desktop::Focus(const std::string& windowId) const { Run({"xdotool", "windowfocus", windowId}); }

// The button stays down in the X server between the separate xdotool runs, so the window sees one
// continuous drag.
void Desktop::Drag(int fromX, int fromY, int toX, int toY) const
{
    Run({"xdotool", "mousemove", std::to_string(fromX), std::to_string(fromY), "mousedown", "1"});
    constexpr int kSteps = 8;
    // Multiplying before dividing spreads the rounding and makes the last step land exactly on the
    // target: from 100 to 105 the steps are 100, 101, 101, 102, 103, 103, 104, 105.
    for (int i = 1; i <= kSteps; ++i) {
        Run({"xdotool", "mousemove", std::to_string(fromX + (toX - fromX) * i / kSteps),
             std::to_string(fromY + (toY - fromY) * i / kSteps)});
    }
    Run({"xdotool", "mouseup", "1"});
}

void Desktop::Minimize(const std::string& windowId) const { Run({"xdotool", "windowminimize", windowId}); }

void Desktop::Activate(const std::string& windowId) const { Run({"xdotool", "windowactivate", windowId}); }

void Desktop::Maximize(const std::string& windowId) const
{
    Run({"wmctrl", "-i", "-r", windowId, "-b", "add,maximized_vert,maximized_horz"});
}

void Desktop::EndFullScreen(const std::string& windowId) const
{
    Run({"wmctrl", "-i", "-r", windowId, "-b", "remove,fullscreen"});
}

void Desktop::ToggleMaximized(const std::string& windowId) const
{
    Run({"wmctrl", "-i", "-r", windowId, "-b", "toggle,maximized_vert,maximized_horz"});
}

void Desktop::MoveWindow(const std::string& windowId, int x, int y) const
{
    Run({"xdotool", "windowmove", windowId, std::to_string(x), std::to_string(y)});
}

void Desktop::ResizeWindow(const std::string& windowId, int width, int height) const
{
    Run({"xdotool", "windowsize", windowId, std::to_string(width), std::to_string(height)});
}

// Alt must be released at the end, or each later key would arrive as an Alt combination.
void Desktop::AltDrag(int fromX, int fromY, int toX, int toY) const
{
    Run({"xdotool", "keydown", "alt"});
    Drag(fromX, fromY, toX, toY);
    Run({"xdotool", "keyup", "alt"});
}

// Asks the window to close, as its close button would; the program may still refuse or put up a
// question.
void Desktop::Close(const std::string& windowId) const { Run({"wmctrl", "-i", "-c", windowId}); }

std::vector<std::string> Desktop::ManagedWindows() const
{
    std::vector<std::string> ids;
    std::istringstream list(Run({"wmctrl", "-l"}).value_or(""));
    // Lines begin with the id in hexadecimal; xdotool names windows in decimal.
    for (std::string line; std::getline(list, line);) {
        // Turns "0x01400003" into "20971523", so that the ids compare equal to those in
        // WindowGeometry.
        if (!line.empty())
            ids.push_back(std::to_string(std::stoul(line.substr(0, line.find(' ')), nullptr, 16)));
    }
    return ids;
}

bool Desktop::Managed(const std::string& windowId) const
{
    const auto ids = ManagedWindows();
    return std::find(ids.begin(), ids.end(), windowId) != ids.end();
}

// A minimized window is still on the manager's list but no longer visible, while a closed one is
// on neither and gives false. The id must be a launcher window's, because the visibility check
// looks only at windows with the launcher's title.
bool Desktop::Minimized(const std::string& windowId) const
{
    return Managed(windowId) && !VisibleLauncherWindow(windowId);
}

std::string Desktop::NetWmState(const std::string& windowId) const
{
    return Run({"xprop", "-id", windowId, "_NET_WM_STATE"}).value_or("");
}

// Takes the whole screen, so pixels are read at screen coordinates. The path is returned even when
// the capture failed.
std::string Desktop::Screenshot(const std::string& name) const
{
    std::string path = m_workDir + "/" + name + ".png";
    Run({"import", "-window", "root", path});
    return path;
}

// Each try overwrites the same file, so the one left behind is the last picture judged, also when
// the wait fails.
std::optional<std::string> Desktop::ScreenshotWhen(const std::string& name,
                                                   const std::function<bool(const std::string& png)>& shows) const
{
    std::string png;
    if (WaitFor([&] { return shows(png = Screenshot(name)); }))
        return png;
    return std::nullopt;
}

std::string Desktop::ActiveWindow() const
{
    const std::string id = Run({"xdotool", "getactivewindow"}).value_or("");
    return id.substr(0, id.find('\n'));
}

// The pictures are taken in the background while the action runs, with no fixed point at which it
// begins. The shell gets the count as $0 and the prefix as $1; a count of 5 writes numbers 10 to
// 14, two digits so that the names sort in order. Output goes to a file of its own because the
// action may call Run.
std::vector<std::string> Desktop::ScreenshotsAround(const std::string& name, int count,
                                                    const std::function<void()>& action) const
{
    const std::string prefix = m_workDir + "/" + name + "-";
    pid_t shooter = Spawn(
        {"sh", "-c", "i=10; while [ $i -lt $((10 + $0)) ]; do import -window root \"$1$i.png\"; i=$((i + 1)); done",
         std::to_string(count), prefix},
        {"DISPLAY=" + m_display}, m_workDir + "/screenshots.out");
    action();
    int status = 0;
    if (shooter > 0 && !Eventually([&] { return waitpid(shooter, &status, WNOHANG) == shooter; }, 300))
        Stop(shooter);
    // The names are worked out, not looked up: if the shooter was stopped early, some of these
    // files may not exist.
    std::vector<std::string> paths;
    for (int i = 10; i < 10 + count; ++i)
        paths.push_back(prefix + std::to_string(i) + ".png");
    return paths;
}

// The colour comes back as ImageMagick writes it, such as "srgb(255,204,204)", and callers compare
// that text as a whole.
std::optional<std::string> Desktop::PixelAt(const std::string& png, int x, int y) const
{
    return Run({"convert", png, "-format", "%[pixel:p{" + std::to_string(x) + "," + std::to_string(y) + "}]", "info:"});
}

// Gives nullopt if the launcher was never started or still runs after `tries` polls. An ended
// process can be waited for only once, so the status is stored for later calls. An end by signal
// is reported as the shell does, 128 plus the number: SIGKILL, 9, gives 137.
std::optional<int> Desktop::LauncherExitStatus(int tries)
{
    if (m_launcherStatus || m_launcher <= 0)
        return m_launcherStatus;
    int status = 0;
    if (Eventually([&] { return waitpid(m_launcher, &status, WNOHANG) == m_launcher; }, tries))
        m_launcherStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return m_launcherStatus;
}

std::string Desktop::LauncherOutput() const { return ReadFile(m_workDir + "/launcher.out"); }

// Picks out lines by the wording of the sanitizers' reports. One fault can yield several lines,
// since its summary names the sanitizer again.
std::vector<std::string> Desktop::SanitizerReports() const
{
    std::vector<std::string> reports;
    std::istringstream output(LauncherOutput());
    for (std::string line; std::getline(output, line);) {
        if (line.find("runtime error:") != std::string::npos || line.find("Sanitizer") != std::string::npos)
            reports.push_back(line);
    }
    return reports;
}

// The sanitizer lines are turned into failures first, so that they also trigger the printout below
// and make the destructor keep the work folder. Reports that a sanitizer writes at exit, such as
// leaks, are found only if the launcher has ended by now.
void FinishTest(const Desktop& desktop)
{
    for (const auto& report : desktop.SanitizerReports())
        ADD_FAILURE() << "sanitizer: " << report;
    if (!::testing::Test::HasFailure())
        return;
    std::cerr << "launcher output:\n" << desktop.LauncherOutput() << "\nrequests:\n";
    for (const auto& line : desktop.RequestLog())
        std::cerr << "  " << line << "\n";
}

}  // namespace e2e
