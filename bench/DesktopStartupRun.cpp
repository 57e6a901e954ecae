// Whole-process start-up and memory of the real launcher (GTK 3 and
// WebKitGTK) on a virtual X server against the demo site on a free loopback
// port. Each run starts its client afresh, with an empty home (and profile),
// and times from the moment of the exec; request times are the demo
// server's own arrival times on the monotonic clock.
//
// --mode road (the default): the launcher alone, run after run:
//   mapped   the main window (800 x 510, titled Quorvane) mapped on the screen
//   request  the start page's request reaching the server
//   page     the start page's style sheet requested (the page is being laid out)
// then, a settle time after the page, the memory of the whole process tree
// (Pss, anonymous Pss, processes); then the whole road: a click on the start
// page's button until the server-list window is mapped and its page
// requested, a click on the first server until the game page has reported its
// styled body, and the memory again.
//
// --mode peers: the launcher beside the clients a player could use instead,
// on the same start page, in alternated order round after round: WebKitGTK's
// MiniBrowser painting in software (WEBKIT_DISABLE_COMPOSITING_MODE=1, the
// like-for-like peer: the launcher's views paint in software) and with GL,
// and Chromium in app mode (--app=URL, a fresh --user-data-dir). For each:
// exec to the first window mapped, exec to the start page request, and the
// memory of its process tree with the start page; for a build of the
// launcher also exec to its window's face on the screen (painted: the
// pixel at the screen's centre, where the window is centred, no longer the
// one that was there before the exec); then the ratios of the
// launcher's medians to each peer's. A peer that is not installed is
// skipped with a note (tools/install-bench-deps.sh installs them). The
// floor is an empty GTK window with one web view painting in software
// (bench_webview_floor): what GTK and WebKitGTK alone need here.
//
// --mode growth: the launcher's memory over a long session, session after
// session (--runs, 1 unless given): one game window open, then after 20 F5
// reloads of it (the whole tree's Pss, and what its web and network
// processes grew by); then 50 open-game / close-game cycles with the server
// list closed and reopened every 10 (the launcher process's own anonymous
// memory, first cycle against last). Each closed game window stays alive
// hidden until its list goes, so the cycles are also measured against the
// floor that keeps: cycle 1 plus nine hidden windows at what each cost in the
// first list, and at the phase where no game window is alive (the list just
// opened, before the first game and after each reopen). Then, on a fresh
// list, 100 open/close cycles (the whole tree's Pss after 10 against after
// 100: a closed game window stays hidden but must cost next to nothing), and
// on another fresh list, F5 pressed every 20 ms without waiting for the
// window it brings (the tree's Pss after 20 presses against after 200).
//
// --compare PATH (peers mode) runs another build of the launcher as one more
// client, e.g. to measure a change both ways in one run; --launcher PATH
// measures another build instead of this one.
//
// Usage: bench_desktop_startup [--mode road|peers|growth] [--runs N] [--settle-ms MS] [--keep DIR]
//                              [--compare PATH] [--launcher PATH]
// Every wait has a deadline and the number of runs is capped, so a run that
// goes wrong ends with a message instead of hanging. Each client is stopped
// after its run, with what it started; Xvfb and the server when the driver
// ends.
#include "tests/support/ChildProcesses.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using childproc::OnPath;
using childproc::ReadFile;
using childproc::Spawn;
using childproc::StartDemoServer;
using childproc::StartXvfb;
using childproc::Stop;

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kMaxRuns = 50;
constexpr auto kStepDeadline = std::chrono::seconds(30);
constexpr auto kPollInterval = std::chrono::milliseconds(2);

// Places in the launcher windows and the demo pages, in window coordinates.
constexpr int kStartButtonX = 628;
constexpr int kStartButtonY = 130 + 137;
constexpr int kFirstServerX = 120;
constexpr int kFirstServerY = 113 + 70;
constexpr int kSkinCloseX = 778;
constexpr int kSkinCloseY = 63;
constexpr int kCaptionCloseFromRight = 15;
constexpr int kCaptionY = 15;
constexpr const char* kStartPage = "/server/client/";
constexpr const char* kServerList = "/server/client/services.shtml";
constexpr const char* kGameTarget = "/game/play.html?seqid=1&openid=demo&openkey=k1&platform=demo";
constexpr const char* kGameBody = "/game/report?event=body";
constexpr int kReloads = 20;
constexpr int kCycles = 50;
constexpr int kCyclesPerList = 10;
// The long phases: open/close cycles on one server list, and F5 pressed
// without waiting for the window it brings.
constexpr int kLongCycles = 100;
constexpr int kLongCyclesFirst = 10;
constexpr int kFastReloads = 200;
constexpr int kFastReloadsFirst = 20;
constexpr int kFastReloadMs = 20;

enum class Mode { Road, Peers, Growth };

struct Options {
    Mode mode = Mode::Road;
    int runs = 10;  // 1 in growth mode unless given
    int settleMs = 1000;
    std::string keepDir;
    std::string compare;  // another build of the launcher, run as one more client
    std::string launcher = VARNEK_LAUNCHER_PATH;
};

std::optional<Options> ParseOptions(int argc, char** argv)
{
    Options options;
    bool runsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return std::nullopt;
        const std::string value = argv[++i];
        if (arg == "--runs") {
            options.runs = std::atoi(value.c_str());
            runsGiven = true;
        } else if (arg == "--settle-ms")
            options.settleMs = std::atoi(value.c_str());
        else if (arg == "--keep")
            options.keepDir = value;
        else if (arg == "--compare")
            options.compare = value;
        else if (arg == "--launcher")
            options.launcher = value;
        else if (arg == "--mode" && value == "road")
            options.mode = Mode::Road;
        else if (arg == "--mode" && value == "peers")
            options.mode = Mode::Peers;
        else if (arg == "--mode" && value == "growth")
            options.mode = Mode::Growth;
        else
            return std::nullopt;
    }
    if (options.mode == Mode::Growth && !runsGiven)
        options.runs = 1;
    if (options.runs < 1 || options.runs > kMaxRuns || options.settleMs < 0 || options.settleMs > 10000)
        return std::nullopt;
    return options;
}

// Polls `done` until it holds or the deadline passes; true when it held.
bool WaitFor(const std::function<bool()>& done, Clock::duration deadline = kStepDeadline)
{
    const auto end = Clock::now() + deadline;
    while (!done()) {
        if (Clock::now() >= end)
            return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The parent of every process now, from /proc.
std::map<pid_t, pid_t> ParentsOfAll()
{
    std::map<pid_t, pid_t> parents;
    DIR* proc = opendir("/proc");
    if (!proc)
        return parents;
    while (dirent* entry = readdir(proc)) {
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0)
            continue;
        // The command name in parentheses may hold spaces: the fields
        // after its closing parenthesis are state, then the parent.
        const std::string stat = ReadFile("/proc/" + std::string(entry->d_name) + "/stat");
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(stat.substr(close + 1));
        std::string state;
        pid_t parent = 0;
        if (rest >> state >> parent)
            parents[pid] = parent;
    }
    closedir(proc);
    return parents;
}

std::vector<pid_t> Descendants(pid_t root)
{
    const auto parents = ParentsOfAll();
    std::set<pid_t> found{root};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [pid, parent] : parents) {
            if (found.contains(parent) && found.insert(pid).second)
                grew = true;
        }
    }
    found.erase(root);
    return {found.begin(), found.end()};
}

// Pss and anonymous Pss of one process in KiB, from smaps_rollup; zeros when
// it is gone.
struct ProcessMemory {
    long pssKb = 0;
    long anonKb = 0;
};

ProcessMemory MemoryOf(pid_t pid)
{
    ProcessMemory m;
    std::istringstream rollup(ReadFile("/proc/" + std::to_string(pid) + "/smaps_rollup"));
    for (std::string line; std::getline(rollup, line);) {
        if (line.rfind("Pss:", 0) == 0)
            m.pssKb = std::atol(line.c_str() + 4);
        else if (line.rfind("Pss_Anon:", 0) == 0)
            m.anonKb = std::atol(line.c_str() + 9);
    }
    return m;
}

// The memory of a client's whole process tree, of its first process, and
// of its web and network processes (WebKit's helpers, told apart by their
// command names).
struct TreeMemory {
    ProcessMemory tree;
    ProcessMemory root;
    ProcessMemory web;
    ProcessMemory network;
    int processes = 0;
};

void Add(ProcessMemory& sum, const ProcessMemory& m)
{
    sum.pssKb += m.pssKb;
    sum.anonKb += m.anonKb;
}

TreeMemory MeasureTree(pid_t root)
{
    TreeMemory t;
    t.root = MemoryOf(root);
    t.tree = t.root;
    t.processes = t.root.pssKb > 0 ? 1 : 0;
    for (pid_t child : Descendants(root)) {
        const ProcessMemory m = MemoryOf(child);
        if (m.pssKb == 0)
            continue;
        Add(t.tree, m);
        // The kernel keeps 15 characters of the name: WebKitWebProces,
        // WebKitNetworkPr.
        const std::string name = ReadFile("/proc/" + std::to_string(child) + "/comm");
        if (name.rfind("WebKitWebProc", 0) == 0)
            Add(t.web, m);
        else if (name.rfind("WebKitNetwork", 0) == 0)
            Add(t.network, m);
        ++t.processes;
    }
    return t;
}

// Ends a client and everything it started: the web engines' and browsers'
// helpers end with it, and any left after a grace period are killed.
void StopTree(pid_t root)
{
    const std::vector<pid_t> helpers = Descendants(root);
    Stop(root);
    for (pid_t helper : helpers) {
        if (!WaitFor([&] { return kill(helper, 0) != 0; }, std::chrono::seconds(5)))
            kill(helper, SIGKILL);
    }
}

// Watches the screen for top-level windows being mapped, and clicks and
// types on it through the XTEST extension, so that input is timed from the
// moment the server has it.
class MapWatch {
public:
    // A busy server may refuse a connection for a moment, so the opening is
    // tried for a few seconds.
    explicit MapWatch(const std::string& display)
    {
        for (int attempt = 0; attempt < 25 && !m_display; ++attempt) {
            m_display = XOpenDisplay(display.c_str());
            if (!m_display)
                Pause(200);
        }
        if (m_display)
            XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
    }
    ~MapWatch()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    bool Open() const { return m_display != nullptr; }

    // A left click at screen coordinates; the time the press reached the
    // X server.
    Clock::time_point Click(int x, int y)
    {
        // What was mapped before the click is taken first, so it is not
        // mistaken for an answer to it.
        Drain();
        XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XSync(m_display, False);
        const auto pressed = Clock::now();
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XSync(m_display, False);
        return pressed;
    }

    void Key(KeySym key)
    {
        Drain();
        const KeyCode code = XKeysymToKeycode(m_display, key);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        XSync(m_display, False);
    }

    struct Mapped {
        Window window = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool quorvane = false;  // titled Quorvane
        Clock::time_point at;
    };

    // Takes the events that arrived; each top-level window mapped is kept
    // with the time it was seen.
    void Drain()
    {
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type != MapNotify || event.xmap.override_redirect)
                continue;
            const Window w = event.xmap.window;
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(m_display, w, &attributes))
                continue;
            int x = 0, y = 0;
            Window child = 0;
            XTranslateCoordinates(m_display, w, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
            m_mapped.push_back({w, x, y, attributes.width, attributes.height, HasTitle(w), Clock::now()});
        }
    }

    // The pixel of the screen at (x, y).
    unsigned long PixelAt(int x, int y)
    {
        XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0;
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return pixel;
    }

    // The screen's centre.
    std::pair<int, int> Centre() const
    {
        const int screen = DefaultScreen(m_display);
        return {DisplayWidth(m_display, screen) / 2, DisplayHeight(m_display, screen) / 2};
    }

    // When the pixel at (x, y) stopped being `before`, looked at as often
    // as a map is: each look is a round trip the X server answers between
    // the client's own requests.
    std::optional<Clock::time_point> WaitForChange(int x, int y, unsigned long before)
    {
        std::optional<Clock::time_point> changed;
        WaitFor([&] {
            if (PixelAt(x, y) == before)
                return false;
            changed = Clock::now();
            return true;
        });
        return changed;
    }

    // The first window mapped since `since` matching `pick`, waiting for it.
    std::optional<Mapped> WaitForMapped(Clock::time_point since, const std::function<bool(const Mapped&)>& pick,
                                        Clock::duration deadline = kStepDeadline)
    {
        std::optional<Mapped> found;
        WaitFor(
            [&] {
                Drain();
                for (const auto& m : m_mapped) {
                    if (m.at >= since && pick(m)) {
                        found = m;
                        return true;
                    }
                }
                return false;
            },
            deadline);
        return found;
    }

private:
    bool HasTitle(Window w)
    {
        XTextProperty name;
        if (!XGetWMName(m_display, w, &name) || !name.value)
            return false;
        const bool match = std::strstr(reinterpret_cast<const char*>(name.value), "Quorvane") != nullptr;
        XFree(name.value);
        return match;
    }

    Display* m_display = nullptr;
    std::vector<Mapped> m_mapped;
};

bool IsSkinned(const MapWatch::Mapped& m) { return m.quorvane && m.width == 800 && m.height == 510; }
bool IsGame(const MapWatch::Mapped& m) { return m.quorvane && !(m.width == 800 && m.height == 510); }
// A browser's first real window, whatever its title.
bool IsBrowserWindow(const MapWatch::Mapped& m) { return m.width >= 300 && m.height >= 200; }

// Xvfb and the demo server for the whole benchmark.
class Desk {
public:
    explicit Desk(std::string workDir) : m_workDir(std::move(workDir)) {}
    ~Desk()
    {
        Stop(m_server);
        Stop(m_xvfb);
    }
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;

    std::optional<std::string> Start()
    {
        if (auto error = StartXvfb(m_workDir, m_xvfb, m_displayName))
            return error;
        return StartDemoServer(VARNEK_DEMO_SERVER_PATH, m_workDir, m_server, m_port, {"--arrivals", ArrivalsPath()});
    }

    // The machine is shared: when the virtual display went away under a
    // run (its server ended, or its socket taken over by another server
    // started on the same number), a fresh one takes its place.
    bool DisplayAlive()
    {
        if (m_xvfb > 0 && waitpid(m_xvfb, nullptr, WNOHANG) == m_xvfb)
            m_xvfb = -1;
        Display* display = m_xvfb > 0 ? XOpenDisplay(m_displayName.c_str()) : nullptr;
        if (display)
            XCloseDisplay(display);
        return display != nullptr;
    }
    std::optional<std::string> RestartXvfb()
    {
        Stop(m_xvfb);
        return StartXvfb(m_workDir, m_xvfb, m_displayName);
    }

    const std::string& DisplayName() const { return m_displayName; }
    int Port() const { return m_port; }
    std::string Url(const std::string& target) const { return "http://127.0.0.1:" + std::to_string(m_port) + target; }
    std::string ArrivalsPath() const { return m_workDir + "/arrivals.log"; }

    // The arrival of the `nth` (from 1) request since `from` (a byte offset
    // of the arrivals) whose target begins with `prefix`, or exactly is it
    // when `exact`.
    std::optional<Clock::time_point> Arrival(std::size_t from, const std::string& prefix, int nth = 1,
                                             bool exact = false) const
    {
        const std::string log = ReadFile(ArrivalsPath());
        std::istringstream lines(log.substr(std::min(from, log.size())));
        int count = 0;
        for (std::string line; std::getline(lines, line);) {
            const std::size_t space = line.find(' ');
            if (space == std::string::npos)
                continue;
            const std::string target = line.substr(space + 1);
            if (exact ? target != prefix : target.compare(0, prefix.size(), prefix) != 0)
                continue;
            if (++count == nth)
                return Clock::time_point(std::chrono::nanoseconds(std::atoll(line.c_str())));
        }
        return std::nullopt;
    }
    int Count(std::size_t from, const std::string& prefix) const
    {
        int n = 0;
        while (Arrival(from, prefix, n + 1))
            ++n;
        return n;
    }
    std::size_t LogSize() const
    {
        struct stat st {};
        return stat(ArrivalsPath().c_str(), &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
    }

private:
    std::string m_workDir;
    std::string m_displayName;
    int m_port = 0;
    pid_t m_xvfb = -1;
    pid_t m_server = -1;
};

double Since(Clock::time_point start, Clock::time_point at) { return Milliseconds(at - start).count(); }

// A fresh home for one client's run.
std::vector<std::string> FreshHome(const Desk& desk, const std::string& runDir)
{
    const std::string home = runDir + "/home";
    std::filesystem::create_directories(home);
    return {"DISPLAY=" + desk.DisplayName(),       "HOME=" + home,
            "XDG_CACHE_HOME=" + home + "/cache",   "XDG_DATA_HOME=" + home + "/data",
            "XDG_CONFIG_HOME=" + home + "/config", "NO_AT_BRIDGE=1"};
}

pid_t StartLauncher(const Desk& desk, const std::string& runDir, const std::string& path)
{
    std::vector<std::string> env = FreshHome(desk, runDir);
    env.push_back("VARNEK_WEB_HOST=127.0.0.1:" + std::to_string(desk.Port()));
    return Spawn({path}, env, runDir + "/client.out");
}

// One step after another, each with its deadline; the first that fails
// names itself and the rest are skipped.
class Steps {
public:
    bool Do(const char* what, const std::function<bool()>& done)
    {
        if (!m_error && !WaitFor(done))
            m_error = std::string(what) + " did not happen within the deadline";
        return !m_error;
    }
    void Fail(const std::string& what)
    {
        if (!m_error)
            m_error = what;
    }
    bool Ok() const { return !m_error; }
    const std::optional<std::string>& Error() const { return m_error; }

private:
    std::optional<std::string> m_error;
};

struct Spread {
    double median = 0;
    double low = 0;
    double high = 0;
};

Spread SpreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

double MiB(long kb) { return static_cast<double>(kb) / 1024.0; }

// --- road ------------------------------------------------------------------

struct RoadResult {
    double mappedMs = 0;
    double requestMs = 0;
    double pageMs = 0;
    TreeMemory startMemory;
    double listMappedMs = 0;
    double listRequestMs = 0;
    double gameMs = 0;
    TreeMemory roadMemory;
};

std::optional<std::string> RunRoad(Desk& desk, const std::string& runDir, const Options& options, RoadResult& result)
{
    const int settleMs = options.settleMs;
    MapWatch watch(desk.DisplayName());
    if (!watch.Open())
        return "cannot open the virtual display";
    const std::size_t logStart = desk.LogSize();
    const auto start = Clock::now();
    const pid_t launcher = StartLauncher(desk, runDir, options.launcher);
    if (launcher <= 0)
        return "the launcher could not be started";

    Steps steps;
    std::optional<Clock::time_point> at;
    auto arrived = [&](const char* target, int nth, bool exact = false) {
        return [&, target, nth, exact] { return (at = desk.Arrival(logStart, target, nth, exact)).has_value(); };
    };
    const auto main = watch.WaitForMapped(start, IsSkinned);
    if (!main)
        steps.Fail("the main window was not mapped");
    else
        result.mappedMs = Since(start, main->at);
    if (steps.Do("the start page's request", arrived(kStartPage, 1, true)))
        result.requestMs = Since(start, *at);
    if (steps.Do("the start page's style sheet", arrived("/site.css", 1)))
        result.pageMs = Since(start, *at);
    if (steps.Ok()) {
        Pause(settleMs);
        result.startMemory = MeasureTree(launcher);

        // The start page hands over to the server-list window.
        const auto clicked = watch.Click(main->x + kStartButtonX, main->y + kStartButtonY);
        const auto list = watch.WaitForMapped(clicked, IsSkinned);
        if (!list)
            steps.Fail("the server-list window was not mapped");
        else
            result.listMappedMs = Since(clicked, list->at);
        if (steps.Do("the server-list page's request", arrived(kServerList, 1)))
            result.listRequestMs = Since(clicked, *at);
        if (steps.Do("the server-list page's style sheet", arrived("/site.css", 2)) && list) {
            Pause(settleMs);
            // A server link opens the game window; its page reports its
            // body once the host has styled it.
            const auto chosen = watch.Click(list->x + kFirstServerX, list->y + kFirstServerY);
            if (steps.Do("the game page's styled body", arrived(kGameBody, 1))) {
                result.gameMs = Since(chosen, *at);
                Pause(settleMs);
                result.roadMemory = MeasureTree(launcher);
            }
        }
    }
    StopTree(launcher);
    return steps.Error();
}

int Road(Desk& desk, const std::string& workDir, const Options& options)
{
    std::vector<RoadResult> results;
    std::printf("%4s %8s %8s %8s %9s %9s %5s %8s %8s %8s %9s %9s %5s\n", "run", "mapped", "request", "page", "Pss MiB",
                "anon MiB", "procs", "list", "list req", "game", "Pss MiB", "anon MiB", "procs");
    for (int run = 1; run <= options.runs; ++run) {
        const std::string runDir = workDir + "/run-" + std::to_string(run);
        RoadResult r;
        if (const auto error = RunRoad(desk, runDir, options, r)) {
            std::fprintf(stderr, "run %d: %s (launcher output in %s/client.out)\n", run, error->c_str(),
                         runDir.c_str());
            return 1;
        }
        std::printf("%4d %8.1f %8.1f %8.1f %9.1f %9.1f %5d %8.1f %8.1f %8.1f %9.1f %9.1f %5d\n", run, r.mappedMs,
                    r.requestMs, r.pageMs, MiB(r.startMemory.tree.pssKb), MiB(r.startMemory.tree.anonKb),
                    r.startMemory.processes, r.listMappedMs, r.listRequestMs, r.gameMs, MiB(r.roadMemory.tree.pssKb),
                    MiB(r.roadMemory.tree.anonKb), r.roadMemory.processes);
        std::fflush(stdout);
        results.push_back(r);
    }
    struct Column {
        const char* name;
        const char* unit;
        std::function<double(const RoadResult&)> value;
    };
    const std::vector<Column> columns = {
        {"main window mapped", "ms", [](const RoadResult& r) { return r.mappedMs; }},
        {"start page requested", "ms", [](const RoadResult& r) { return r.requestMs; }},
        {"start page style sheet", "ms", [](const RoadResult& r) { return r.pageMs; }},
        {"Pss, start page", "MiB", [](const RoadResult& r) { return MiB(r.startMemory.tree.pssKb); }},
        {"anonymous Pss, start page", "MiB", [](const RoadResult& r) { return MiB(r.startMemory.tree.anonKb); }},
        {"processes, start page", "", [](const RoadResult& r) { return r.startMemory.processes; }},
        {"click to server list mapped", "ms", [](const RoadResult& r) { return r.listMappedMs; }},
        {"click to server list requested", "ms", [](const RoadResult& r) { return r.listRequestMs; }},
        {"click to game body styled", "ms", [](const RoadResult& r) { return r.gameMs; }},
        {"Pss, list + game", "MiB", [](const RoadResult& r) { return MiB(r.roadMemory.tree.pssKb); }},
        {"anonymous Pss, list + game", "MiB", [](const RoadResult& r) { return MiB(r.roadMemory.tree.anonKb); }},
        {"processes, list + game", "", [](const RoadResult& r) { return r.roadMemory.processes; }},
        {"anonymous Pss, list + game / start", "x",
         [](const RoadResult& r) {
             return r.startMemory.tree.anonKb
                        ? static_cast<double>(r.roadMemory.tree.anonKb) / static_cast<double>(r.startMemory.tree.anonKb)
                        : 0;
         }},
    };
    std::printf("\n%-36s %5s %10s %10s %10s\n", "measure", "unit", "median", "min", "max");
    for (const auto& c : columns) {
        std::vector<double> values;
        values.reserve(results.size());
        for (const auto& r : results)
            values.push_back(c.value(r));
        const Spread s = SpreadOf(values);
        std::printf("%-36s %5s %10.2f %10.2f %10.2f\n", c.name, c.unit, s.median, s.low, s.high);
    }
    std::printf("(%zu runs; times from the exec of the launcher or from the click)\n", results.size());
    return 0;
}

// --- peers -----------------------------------------------------------------

struct Client {
    std::string name;
    bool launcher = false;
    std::vector<std::string> argv;  // the command: a launcher's path alone, a peer's with the start page's address
    std::vector<std::string> env;
};

std::optional<std::string> FindMiniBrowser()
{
    for (const char* dir : {"/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib", "/usr/libexec"}) {
        const std::string path = std::string(dir) + "/webkit2gtk-4.1/MiniBrowser";
        if (access(path.c_str(), X_OK) == 0)
            return path;
    }
    return std::nullopt;
}

std::optional<std::string> FindChromium()
{
    for (const char* name : {"chromium", "chromium-browser"}) {
        if (OnPath(name))
            return std::string(name);
    }
    return std::nullopt;
}

std::vector<Client> Clients(const Desk& desk, const Options& options)
{
    const std::string url = desk.Url(kStartPage);
    std::vector<Client> clients{{"launcher", true, {options.launcher}, {}}};
    if (!options.compare.empty())
        clients.push_back({"launcher (compare)", true, {options.compare}, {}});
    clients.push_back({"floor", false, {VARNEK_FLOOR_PATH, url}, {}});
    if (const auto mini = FindMiniBrowser()) {
        clients.push_back({"MiniBrowser-sw", false, {*mini, url}, {"WEBKIT_DISABLE_COMPOSITING_MODE=1"}});
        clients.push_back({"MiniBrowser", false, {*mini, url}, {}});
    } else {
        std::printf("note: MiniBrowser not found (WebKitGTK's libexec); skipped\n");
    }
    if (const auto chromium = FindChromium()) {
        Client c{"Chromium --app",
                 false,
                 {*chromium, "--app=" + url, "--no-first-run", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync"},
                 {}};
        // Chromium refuses to run as root with its sandbox.
        if (geteuid() == 0)
            c.argv.push_back("--no-sandbox");
        clients.push_back(c);
    } else {
        std::printf("note: chromium not found; skipped (tools/install-bench-deps.sh installs it)\n");
    }
    return clients;
}

struct PeerResult {
    double mappedMs = 0;
    double paintedMs = 0;  // only a launcher's
    double requestMs = 0;
    TreeMemory memory;
};

std::optional<std::string> RunClient(Desk& desk, const Client& client, const std::string& runDir, int settleMs,
                                     PeerResult& result)
{
    MapWatch watch(desk.DisplayName());
    if (!watch.Open())
        return "cannot open the virtual display";
    const std::size_t logStart = desk.LogSize();
    const auto [centreX, centreY] = watch.Centre();
    const unsigned long before = watch.PixelAt(centreX, centreY);
    const auto start = Clock::now();
    pid_t pid = -1;
    if (client.launcher) {
        pid = StartLauncher(desk, runDir, client.argv.front());
    } else {
        std::vector<std::string> argv = client.argv;
        if (argv.front().find("chromium") != std::string::npos)
            argv.push_back("--user-data-dir=" + runDir + "/profile");
        std::vector<std::string> env = FreshHome(desk, runDir);
        env.insert(env.end(), client.env.begin(), client.env.end());
        pid = Spawn(argv, env, runDir + "/client.out");
    }
    if (pid <= 0)
        return "could not be started";
    Steps steps;
    const auto mapped = watch.WaitForMapped(start, client.launcher ? IsSkinned : IsBrowserWindow);
    if (!mapped)
        steps.Fail("no window was mapped");
    else
        result.mappedMs = Since(start, mapped->at);
    if (mapped && client.launcher) {
        if (mapped->x + mapped->width / 2 != centreX || mapped->y + mapped->height / 2 != centreY)
            steps.Fail("the main window is not at the screen's centre");
        else if (const auto painted = watch.WaitForChange(centreX, centreY, before))
            result.paintedMs = Since(start, *painted);
        else
            steps.Fail("the main window's face did not show");
    }
    std::optional<Clock::time_point> at;
    if (steps.Do("the start page's request",
                 [&] { return (at = desk.Arrival(logStart, kStartPage, 1, true)).has_value(); }))
        result.requestMs = Since(start, *at);
    if (steps.Do("the start page's style sheet", [&] { return desk.Arrival(logStart, "/site.css").has_value(); })) {
        Pause(settleMs);
        result.memory = MeasureTree(pid);
    }
    StopTree(pid);
    return steps.Error();
}

int Peers(Desk& desk, const std::string& workDir, const Options& options)
{
    const std::vector<Client> clients = Clients(desk, options);
    std::map<std::string, std::vector<PeerResult>> results;
    std::printf("%4s %-20s %8s %8s %8s %9s %9s %5s\n", "run", "client", "mapped", "painted", "request", "Pss MiB",
                "anon MiB", "procs");
    for (int run = 1; run <= options.runs; ++run) {
        // Each round starts with the next client, so none always runs
        // first or after the same one.
        for (std::size_t k = 0; k < clients.size(); ++k) {
            const Client& client = clients[(k + static_cast<std::size_t>(run - 1)) % clients.size()];
            std::string slug = client.name;
            std::replace_if(
                slug.begin(), slug.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '-');
            const std::string runDir = workDir + "/run-" + std::to_string(run) += "-" + slug;
            std::filesystem::create_directories(runDir);
            PeerResult r;
            auto error = RunClient(desk, client, runDir, options.settleMs, r);
            if (error && !desk.DisplayAlive()) {
                std::printf("note: the virtual display went away; run %d of %s again on a new one\n", run,
                            client.name.c_str());
                if (const auto restart = desk.RestartXvfb()) {
                    std::fprintf(stderr, "%s\n", restart->c_str());
                    return 1;
                }
                r = PeerResult{};
                error = RunClient(desk, client, runDir + "-again", options.settleMs, r);
            }
            if (error) {
                std::fprintf(stderr, "run %d, %s: %s (its output in %s/client.out)\n", run, client.name.c_str(),
                             error->c_str(), runDir.c_str());
                return 1;
            }
            std::printf("%4d %-20s %8.1f %8.1f %8.1f %9.1f %9.1f %5d\n", run, client.name.c_str(), r.mappedMs,
                        r.paintedMs, r.requestMs, MiB(r.memory.tree.pssKb), MiB(r.memory.tree.anonKb),
                        r.memory.processes);
            std::fflush(stdout);
            results[client.name].push_back(r);
        }
    }

    struct Measure {
        const char* name;
        const char* unit;
        std::function<double(const PeerResult&)> value;
    };
    const std::vector<Measure> measures = {
        {"exec -> window mapped", "ms", [](const PeerResult& r) { return r.mappedMs; }},
        {"exec -> launcher painted", "ms", [](const PeerResult& r) { return r.paintedMs; }},
        {"exec -> start page request", "ms", [](const PeerResult& r) { return r.requestMs; }},
        {"Pss, whole tree, start page", "MiB", [](const PeerResult& r) { return MiB(r.memory.tree.pssKb); }},
        {"anonymous Pss, whole tree", "MiB", [](const PeerResult& r) { return MiB(r.memory.tree.anonKb); }},
        {"processes", "", [](const PeerResult& r) { return r.memory.processes; }},
    };
    std::printf("\nmedian [min - max] of %d alternated rounds\n%-30s", options.runs, "measure");
    for (const Client& c : clients)
        std::printf(" | %-22s", c.name.c_str());
    for (std::size_t k = 1; k < clients.size(); ++k)
        std::printf(" | launcher / %-14s", clients[k].name.c_str());
    std::printf("\n");
    for (const Measure& m : measures) {
        std::printf("%-26s %3s", m.name, m.unit);
        std::vector<Spread> spreads;
        for (const Client& c : clients) {
            std::vector<double> values;
            for (const PeerResult& r : results[c.name])
                values.push_back(m.value(r));
            spreads.push_back(SpreadOf(values));
            std::printf(" | %6.1f [%6.1f - %6.1f]", spreads.back().median, spreads.back().low, spreads.back().high);
        }
        for (std::size_t k = 1; k < clients.size(); ++k)
            std::printf(" | %25.2f", spreads[k].median > 0 ? spreads[0].median / spreads[k].median : 0.0);
        std::printf("\n");
    }
    return 0;
}

// --- growth ----------------------------------------------------------------

struct GrowthResult {
    TreeMemory oneGame;   // one game window open
    TreeMemory reloaded;  // after 20 F5 reloads of it
    // The launcher process with the server list open and no game window,
    // alive or hidden: before the first game, then right after each reopen
    // of the list (the old list went with the hidden game windows it owned).
    std::vector<ProcessMemory> noGame;
    std::vector<ProcessMemory> cycles;  // the launcher process after each cycle
    // The tree after 10 and after 100 open/close cycles on one list.
    TreeMemory longFirst;
    TreeMemory longLast;
    // The tree after 20 and after 200 fast F5 presses, and how many game
    // pages those presses loaded.
    TreeMemory fastFirst;
    TreeMemory fastLast;
    int fastPages = 0;
};

std::optional<std::string> RunGrowth(Desk& desk, const std::string& runDir, const Options& options,
                                     GrowthResult& result)
{
    MapWatch watch(desk.DisplayName());
    if (!watch.Open())
        return "cannot open the virtual display";
    const std::size_t logStart = desk.LogSize();
    const auto start = Clock::now();
    const pid_t launcher = StartLauncher(desk, runDir, options.launcher);
    if (launcher <= 0)
        return "the launcher could not be started";
    Steps steps;
    auto count = [&](const char* target) { return desk.Count(logStart, target); };
    auto more = [&](const char* target, int than) { return [&, target, than] { return count(target) > than; }; };

    std::optional<MapWatch::Mapped> main = watch.WaitForMapped(start, IsSkinned), list, game;
    if (!main)
        steps.Fail("the main window was not mapped");
    steps.Do("the start page's style sheet", more("/site.css", 0));
    // Opens the server list from the main window, then a game from it.
    auto openList = [&] {
        Pause(options.settleMs);
        const int pages = count(kServerList);
        const auto clicked = watch.Click(main->x + kStartButtonX, main->y + kStartButtonY);
        list = watch.WaitForMapped(clicked, IsSkinned);
        if (!list)
            steps.Fail("the server-list window was not mapped");
        steps.Do("the server-list page", more(kServerList, pages));
        steps.Do("the server-list page laid out", [&] { return count("/site.css") >= 2 + pages; });
        Pause(options.settleMs);
        if (steps.Ok())
            result.noGame.push_back(MemoryOf(launcher));
    };
    // A click that lands while the list page is still taking input is
    // repeated.
    auto openGame = [&] {
        const int bodies = count(kGameBody);
        game.reset();
        for (int attempt = 0; attempt < 3 && !game; ++attempt) {
            const auto clicked = watch.Click(list->x + kFirstServerX, list->y + kFirstServerY);
            game = watch.WaitForMapped(clicked, IsGame, std::chrono::seconds(8));
        }
        if (!game)
            steps.Fail("the game window was not mapped");
        steps.Do("the game page's styled body", more(kGameBody, bodies));
    };
    // The caption's close button hides the game window.
    auto closeGame = [&] {
        watch.Click(game->x + game->width - kCaptionCloseFromRight, game->y + kCaptionY);
        Pause(200);
    };
    if (steps.Ok())
        openList();
    if (steps.Ok())
        openGame();
    Pause(options.settleMs);
    result.oneGame = MeasureTree(launcher);

    // F5 reopens the game in a fresh window on the same address.
    // A key pressed while the page is still taking focus can be lost, so
    // F5 is pressed again when no fresh window came.
    for (int i = 0; i < kReloads && steps.Ok(); ++i) {
        const int bodies = count(kGameBody);
        const auto pressed = Clock::now();
        std::optional<MapWatch::Mapped> fresh;
        for (int attempt = 0; attempt < 3 && !fresh; ++attempt) {
            watch.Click(game->x + game->width / 2, game->y + game->height / 2);
            watch.Key(XK_F5);
            fresh = watch.WaitForMapped(pressed, IsGame, std::chrono::seconds(8));
        }
        game = fresh;
        if (!game)
            steps.Fail("the reloaded game window was not mapped");
        steps.Do("the reloaded game's styled body", more(kGameBody, bodies));
        Pause(options.settleMs / 4);
    }
    Pause(options.settleMs);
    result.reloaded = MeasureTree(launcher);

    // The server list closed by its close button and opened again from the
    // main window.
    auto reopenList = [&] {
        const auto clicked = watch.Click(list->x + kSkinCloseX, list->y + kSkinCloseY);
        main = watch.WaitForMapped(clicked, IsSkinned);
        if (!main)
            steps.Fail("the main window did not come back");
        if (steps.Ok())
            openList();
    };

    // Open and close games; every kCyclesPerList cycles the server list is
    // opened anew.
    for (int i = 0; i < kCycles && steps.Ok(); ++i) {
        if (i > 0 && i % kCyclesPerList == 0)
            reopenList();
        if (i > 0 && steps.Ok())
            openGame();
        if (steps.Ok())
            closeGame();
        Pause(options.settleMs / 4);
        result.cycles.push_back(MemoryOf(launcher));
    }

    // A fresh list, then games opened and closed on it alone: every closed
    // game window stays (hidden) until the list goes.
    if (steps.Ok())
        reopenList();
    for (int i = 1; i <= kLongCycles && steps.Ok(); ++i) {
        openGame();
        if (steps.Ok())
            closeGame();
        if (i == kLongCyclesFirst || i == kLongCycles) {
            Pause(options.settleMs);
            (i == kLongCycles ? result.longLast : result.longFirst) = MeasureTree(launcher);
        }
    }

    // F5 every 20 ms: each press ends the game window it reaches and asks
    // for a fresh one, most of them before the page has loaded.
    if (steps.Ok())
        reopenList();
    if (steps.Ok())
        openGame();
    const int pagesBefore = count("/game/play.html");
    auto pressed = Clock::now();
    for (int i = 1; i <= kFastReloads && steps.Ok(); ++i) {
        if (i == 1)
            watch.Click(game->x + game->width / 2, game->y + game->height / 2);
        pressed = Clock::now();
        watch.Key(XK_F5);
        Pause(kFastReloadMs);
        if (i == kFastReloadsFirst || i == kFastReloads) {
            // The last press's page has reported its body after its request,
            // then the settle time; its window is where the next press goes.
            steps.Do("the last game page's styled body after fast F5", [&] {
                const int pages = count("/game/play.html");
                const int bodies = count(kGameBody);
                const auto page = desk.Arrival(logStart, "/game/play.html", pages);
                const auto body = desk.Arrival(logStart, kGameBody, bodies);
                return page && body && *body > *page;
            });
            game = watch.WaitForMapped(pressed, IsGame);
            if (!game)
                steps.Fail("no game window after fast F5");
            Pause(options.settleMs);
            (i == kFastReloads ? result.fastLast : result.fastFirst) = MeasureTree(launcher);
        }
    }
    result.fastPages = count("/game/play.html") - pagesBefore;
    StopTree(launcher);
    return steps.Error();
}

double Ratio(long last, long first) { return first ? static_cast<double>(last) / static_cast<double>(first) : 0.0; }

int Growth(Desk& desk, const std::string& workDir, const Options& options)
{
    // A game window the user closes stays alive hidden until its server list
    // goes, so cycle 50 (ten hidden windows) cannot be held to cycle 1 (one):
    // the floor it is measured against is cycle 1 with nine more hidden game
    // windows at what each cost in the first list's cycles.
    struct Row {
        double reloadRatio, reloadAnonRatio, uiRatio, webMiB, networkMiB, first, last, cycleRatio, perHidden, floor,
            floorRatio, noGameFirst, noGameLast, noGameRatio, longFirst, longLast, longRatio, longAnonRatio, longWebMiB,
            fastFirst, fastLast, fastRatio, fastAnonRatio, fastWebMiB, fastPages;
    };
    std::vector<Row> rows;
    std::printf("%4s %9s %9s %6s %6s %6s %8s %8s | %7s %7s %6s %7s %7s %6s | %7s %7s %6s\n", "run", "Pss game",
                "after F5", "ratio", "anon", "UI", "web +", "net +", "cycle 1", "cyc 50", "ratio", "hidden", "floor",
                "ratio", "no game", "last", "ratio");
    for (int run = 1; run <= options.runs; ++run) {
        GrowthResult r;
        const std::string runDir = workDir + "/growth-" + std::to_string(run);
        if (const auto error = RunGrowth(desk, runDir, options, r)) {
            std::fprintf(stderr, "run %d: %s (launcher output in %s/client.out)\n", run, error->c_str(),
                         runDir.c_str());
            return 1;
        }
        const ProcessMemory& first = r.cycles.front();
        const ProcessMemory& tenth = r.cycles[kCyclesPerList - 1];
        const ProcessMemory& last = r.cycles.back();
        const double perHiddenKb = double(tenth.anonKb - first.anonKb) / (kCyclesPerList - 1);
        const long floorKb = first.anonKb + static_cast<long>(perHiddenKb * (kCyclesPerList - 1));
        const Row row{Ratio(r.reloaded.tree.pssKb, r.oneGame.tree.pssKb),
                      Ratio(r.reloaded.tree.anonKb, r.oneGame.tree.anonKb),
                      Ratio(r.reloaded.root.pssKb, r.oneGame.root.pssKb),
                      MiB(r.reloaded.web.pssKb - r.oneGame.web.pssKb),
                      MiB(r.reloaded.network.pssKb - r.oneGame.network.pssKb),
                      MiB(first.anonKb),
                      MiB(last.anonKb),
                      Ratio(last.anonKb, first.anonKb),
                      perHiddenKb / 1024.0,
                      MiB(floorKb),
                      Ratio(last.anonKb, floorKb),
                      MiB(r.noGame.front().anonKb),
                      MiB(r.noGame.back().anonKb),
                      Ratio(r.noGame.back().anonKb, r.noGame.front().anonKb),
                      MiB(r.longFirst.tree.pssKb),
                      MiB(r.longLast.tree.pssKb),
                      Ratio(r.longLast.tree.pssKb, r.longFirst.tree.pssKb),
                      Ratio(r.longLast.tree.anonKb, r.longFirst.tree.anonKb),
                      MiB(r.longLast.web.pssKb - r.longFirst.web.pssKb),
                      MiB(r.fastFirst.tree.pssKb),
                      MiB(r.fastLast.tree.pssKb),
                      Ratio(r.fastLast.tree.pssKb, r.fastFirst.tree.pssKb),
                      Ratio(r.fastLast.tree.anonKb, r.fastFirst.tree.anonKb),
                      MiB(r.fastLast.web.pssKb - r.fastFirst.web.pssKb),
                      double(r.fastPages)};
        std::printf(
            "%4d %9.1f %9.1f %6.3f %6.3f %6.3f %8.1f %8.1f | %7.1f %7.1f %6.3f %7.2f %7.1f %6.3f | %7.1f %7.1f %6.3f\n",
            run, MiB(r.oneGame.tree.pssKb), MiB(r.reloaded.tree.pssKb), row.reloadRatio, row.reloadAnonRatio,
            row.uiRatio, row.webMiB, row.networkMiB, row.first, row.last, row.cycleRatio, row.perHidden, row.floor,
            row.floorRatio, row.noGameFirst, row.noGameLast, row.noGameRatio);
        std::printf("     launcher anonymous Pss (MiB) by cycle:");
        for (std::size_t i = 0; i < r.cycles.size(); ++i)
            std::printf("%s%.1f", i % kCyclesPerList ? " " : "\n       ", MiB(r.cycles[i].anonKb));
        std::printf("\n     with the server list open and no game window:");
        for (const ProcessMemory& m : r.noGame)
            std::printf(" %.1f", MiB(m.anonKb));
        std::printf("\n     %d cycles on one list, Pss of the tree: %.1f after %d, %.1f after %d MiB (%.3f, anonymous "
                    "%.3f, web process %+.1f MiB)",
                    kLongCycles, row.longFirst, kLongCyclesFirst, row.longLast, kLongCycles, row.longRatio,
                    row.longAnonRatio, row.longWebMiB);
        std::printf("\n     F5 every %d ms, Pss of the tree: %.1f after %d, %.1f after %d presses MiB (%.3f, anonymous "
                    "%.3f, web process %+.1f MiB), %d game pages loaded",
                    kFastReloadMs, row.fastFirst, kFastReloadsFirst, row.fastLast, kFastReloads, row.fastRatio,
                    row.fastAnonRatio, row.fastWebMiB, r.fastPages);
        std::printf("\n");
        std::fflush(stdout);
        rows.push_back(row);
    }
    struct Measure {
        const char* name;
        double Row::*value;
    };
    const std::vector<Measure> measures = {
        {"Pss of the tree, 20 F5 reloads / one game window", &Row::reloadRatio},
        // Pss shares each library page among every process mapping it, on
        // the whole machine: other programs starting and ending move it.
        {"  anonymous Pss of the tree, the same", &Row::reloadAnonRatio},
        {"  the launcher process's Pss, the same", &Row::uiRatio},
        {"  web process's Pss grown by, MiB", &Row::webMiB},
        {"  network process's Pss grown by, MiB", &Row::networkMiB},
        {"launcher anonymous Pss, cycle 1, MiB", &Row::first},
        {"launcher anonymous Pss, cycle 50, MiB", &Row::last},
        {"  cycle 50 / cycle 1", &Row::cycleRatio},
        {"  each hidden game window, MiB", &Row::perHidden},
        {"  floor: cycle 1 + 9 hidden game windows, MiB", &Row::floor},
        {"  cycle 50 / floor", &Row::floorRatio},
        {"list open, no game window: first, MiB", &Row::noGameFirst},
        {"  after the last reopen of the list, MiB", &Row::noGameLast},
        {"  last / first", &Row::noGameRatio},
        {"100 cycles on one list: tree Pss after 10, MiB", &Row::longFirst},
        {"  after 100, MiB", &Row::longLast},
        {"  100 / 10", &Row::longRatio},
        {"  anonymous Pss of the tree, the same", &Row::longAnonRatio},
        {"  web process's Pss grown by, MiB", &Row::longWebMiB},
        {"F5 every 20 ms: tree Pss after 20, MiB", &Row::fastFirst},
        {"  after 200, MiB", &Row::fastLast},
        {"  200 / 20", &Row::fastRatio},
        {"  anonymous Pss of the tree, the same", &Row::fastAnonRatio},
        {"  web process's Pss grown by, MiB", &Row::fastWebMiB},
        {"  game pages loaded", &Row::fastPages},
    };
    std::printf("\n%-50s %9s %9s %9s\n", "measure", "median", "min", "max");
    for (const Measure& m : measures) {
        std::vector<double> values;
        values.reserve(rows.size());
        for (const Row& row : rows)
            values.push_back(row.*m.value);
        const Spread s = SpreadOf(values);
        std::printf("%-50s %9.3f %9.3f %9.3f\n", m.name, s.median, s.low, s.high);
    }
    std::printf("(%zu runs)\n", rows.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const auto options = ParseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: %s [--mode road|peers|growth] [--runs N (1..%d)] [--settle-ms MS (0..10000)] [--keep DIR]"
                     " [--compare PATH] [--launcher PATH]\n",
                     argv[0], kMaxRuns);
        return 2;
    }
    if (!OnPath("Xvfb")) {
        std::fprintf(stderr, "Xvfb is not installed (tools/install-deps.sh installs it)\n");
        return 1;
    }
    std::string workDir = options->keepDir;
    if (workDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "varnek-startup-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            workDir = pattern;
    }
    std::error_code ignored;
    std::filesystem::create_directories(workDir, ignored);
    if (workDir.empty() || !std::filesystem::is_directory(workDir)) {
        std::fprintf(stderr, "no work folder\n");
        return 1;
    }

    int status = 0;
    {
        Desk desk(workDir);
        if (const auto error = desk.Start()) {
            std::fprintf(stderr, "%s\n", error->c_str());
            return 1;
        }
        std::printf("Xvfb on %s, demo server on 127.0.0.1:%d\n", desk.DisplayName().c_str(), desk.Port());
        switch (options->mode) {
        case Mode::Road:
            status = Road(desk, workDir, *options);
            break;
        case Mode::Peers:
            status = Peers(desk, workDir, *options);
            break;
        case Mode::Growth:
            status = Growth(desk, workDir, *options);
            break;
        }
    }
    if (options->keepDir.empty() && status == 0)
        std::filesystem::remove_all(workDir);
    return status;
}
