// Whole-process start-up and memory of the real launcher (GTK 3 and
// WebKitGTK) on a virtual X server against the demo site on a free loopback
// port. Each run starts the launcher afresh, with an empty home for its web
// engine, and measures from the moment of the exec:
//   mapped   the main window (800 x 510, titled Quorvane) mapped on the screen
//   request  the start page's request in the demo server's log
//   page     the start page's style sheet requested (the page is being laid out)
// then, a settle time after the page, the launcher's peak resident memory
// (VmHWM) and that of the web engine's processes it started; then the whole
// road: a click on the start page's button until the server-list window is
// mapped and its page requested, a click on the first server until the game
// page has reported its styled body, and the memory again.
//
// Usage: bench_desktop_startup [--runs N] [--settle-ms MS] [--keep DIR]
// Every wait has a deadline and the number of runs is capped, so a run that
// goes wrong ends with a message instead of hanging. The launcher is stopped
// after each run; Xvfb and the server when the driver ends.
#include "tests/support/ChildProcesses.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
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

// Places in the demo pages, in window coordinates of the skinned windows.
constexpr int kStartButtonX = 628;
constexpr int kStartButtonY = 130 + 137;
constexpr int kFirstServerX = 120;
constexpr int kFirstServerY = 113 + 70;
constexpr const char* kGameTarget = "/game/play.html?seqid=1&openid=demo&openkey=k1&platform=demo";

struct Options {
    int runs = 10;
    int settleMs = 1000;
    std::string keepDir;
};

std::optional<Options> ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return std::nullopt;
        const std::string value = argv[++i];
        if (arg == "--runs")
            options.runs = std::atoi(value.c_str());
        else if (arg == "--settle-ms")
            options.settleMs = std::atoi(value.c_str());
        else if (arg == "--keep")
            options.keepDir = value;
        else
            return std::nullopt;
    }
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
            if (found.count(parent) && found.insert(pid).second)
                grew = true;
        }
    }
    found.erase(root);
    return {found.begin(), found.end()};
}

// VmHWM of a process in KiB; 0 when it is gone.
long PeakResidentKb(pid_t pid)
{
    std::istringstream status(ReadFile("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return 0;
}

struct Memory {
    long launcherKb = 0;
    long webKb = 0;  // the web engine's processes, summed
};

Memory MeasureMemory(pid_t launcher)
{
    Memory m;
    m.launcherKb = PeakResidentKb(launcher);
    for (pid_t child : Descendants(launcher))
        m.webKb += PeakResidentKb(child);
    return m;
}

// Watches the screen for top-level windows being mapped, and clicks on it
// through the XTEST extension, so a click is timed from the moment the
// server has it.
class MapWatch {
public:
    explicit MapWatch(const std::string& display) : m_display(XOpenDisplay(display.c_str()))
    {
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

    struct Mapped {
        Window window = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        Clock::time_point at;
    };

    // Takes the events that arrived; each mapped window titled Quorvane is
    // kept with the time it was seen.
    void Drain()
    {
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type != MapNotify)
                continue;
            const Window w = event.xmap.window;
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(m_display, w, &attributes) || !HasTitle(w))
                continue;
            int x = 0, y = 0;
            Window child = 0;
            XTranslateCoordinates(m_display, w, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
            m_mapped.push_back({w, x, y, attributes.width, attributes.height, Clock::now()});
        }
    }

    // The first window mapped since `since` matching `pick`, waiting for it.
    std::optional<Mapped> WaitForMapped(Clock::time_point since, const std::function<bool(const Mapped&)>& pick)
    {
        std::optional<Mapped> found;
        WaitFor([&] {
            Drain();
            for (const auto& m : m_mapped) {
                if (m.at >= since && pick(m)) {
                    found = m;
                    return true;
                }
            }
            return false;
        });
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

    Display* m_display;
    std::vector<Mapped> m_mapped;
};

bool IsSkinned(const MapWatch::Mapped& m) { return m.width == 800 && m.height == 510; }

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
        return StartDemoServer(VARNEK_DEMO_SERVER_PATH, m_workDir, m_server, m_port);
    }

    const std::string& DisplayName() const { return m_displayName; }
    int Port() const { return m_port; }
    std::string LogPath() const { return m_workDir + "/requests.log"; }

    // Log lines written since `from` (a byte offset) whose target begins
    // with `prefix`.
    int CountRequests(std::size_t from, const std::string& prefix) const
    {
        const std::string log = ReadFile(LogPath());
        std::istringstream lines(log.substr(std::min(from, log.size())));
        int count = 0;
        for (std::string line; std::getline(lines, line);) {
            const std::size_t space = line.find(' ');
            if (space != std::string::npos && line.compare(space + 1, prefix.size(), prefix) == 0)
                ++count;
        }
        return count;
    }
    bool LogHas(std::size_t from, const std::string& fragment) const
    {
        const std::string log = ReadFile(LogPath());
        return log.find(fragment, std::min(from, log.size())) != std::string::npos;
    }
    std::size_t LogSize() const
    {
        struct stat st{};
        return stat(LogPath().c_str(), &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
    }

private:
    std::string m_workDir;
    std::string m_displayName;
    int m_port = 0;
    pid_t m_xvfb = -1;
    pid_t m_server = -1;
};

struct RunResult {
    double mappedMs = 0;
    double requestMs = 0;
    double pageMs = 0;
    Memory startMemory;
    double listMappedMs = 0;
    double listRequestMs = 0;
    double gameMs = 0;
    Memory roadMemory;
};

double Since(Clock::time_point start, Clock::time_point at) { return Milliseconds(at - start).count(); }

// One launcher start and the road; an error message when a step failed.
std::optional<std::string> RunOnce(Desk& desk, const std::string& runDir, int settleMs, RunResult& result)
{
    MapWatch watch(desk.DisplayName());
    if (!watch.Open())
        return "cannot open the virtual display";
    const std::string home = runDir + "/home";
    std::filesystem::create_directories(home);
    const std::size_t logStart = desk.LogSize();

    const auto start = Clock::now();
    pid_t launcher = Spawn({VARNEK_LAUNCHER_PATH},
                           {"DISPLAY=" + desk.DisplayName(), "VARNEK_WEB_HOST=127.0.0.1:" + std::to_string(desk.Port()),
                            "HOME=" + home, "XDG_CACHE_HOME=" + home + "/cache", "XDG_DATA_HOME=" + home + "/data",
                            "XDG_CONFIG_HOME=" + home + "/config", "NO_AT_BRIDGE=1"},
                           runDir + "/launcher.out");
    if (launcher <= 0)
        return "the launcher could not be started";

    std::optional<std::string> error;
    auto step = [&](const char* what, const std::function<bool()>& done) {
        if (!error && !WaitFor(done))
            error = std::string(what) + " did not happen within the deadline";
        return !error;
    };
    std::optional<Clock::time_point> requested, styled;
    auto requestSeen = [&desk, logStart](const std::string& prefix, int count, std::optional<Clock::time_point>& at) {
        return [&desk, logStart, prefix, count, pAt = &at] {
            if (desk.CountRequests(logStart, prefix) < count)
                return false;
            *pAt = Clock::now();
            return true;
        };
    };

    const auto main = watch.WaitForMapped(start, IsSkinned);
    if (!main)
        error = "the main window was not mapped";
    else
        result.mappedMs = Since(start, main->at);
    if (step("the start page's request", requestSeen("/server/client/ ", 1, requested)))
        result.requestMs = Since(start, *requested);
    if (step("the start page's style sheet", requestSeen("/site.css", 1, styled)))
        result.pageMs = Since(start, *styled);
    if (!error) {
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
        result.startMemory = MeasureMemory(launcher);

        // The start page hands over to the server-list window.
        const auto clicked = watch.Click(main->x + kStartButtonX, main->y + kStartButtonY);
        const auto list = watch.WaitForMapped(clicked, IsSkinned);
        if (!list)
            error = "the server-list window was not mapped";
        else
            result.listMappedMs = Since(clicked, list->at);
        if (step("the server-list page's request", requestSeen("/server/client/services.shtml", 1, requested)))
            result.listRequestMs = Since(clicked, *requested);
        if (step("the server-list page's style sheet", requestSeen("/site.css", 2, styled)) && list) {
            std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
            // A server link opens the game window; its page reports its
            // body once the host has styled it.
            const auto chosen = watch.Click(list->x + kFirstServerX, list->y + kFirstServerY);
            if (step("the game page's styled body",
                     [&] { return desk.CountRequests(logStart, kGameTarget) >= 1 && desk.LogHas(logStart, "event=body"); })) {
                result.gameMs = Since(chosen, Clock::now());
                std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
                result.roadMemory = MeasureMemory(launcher);
            }
        }
    }

    // The web engine's processes end with the launcher; any left after a
    // grace period are stopped too.
    const std::vector<pid_t> helpers = Descendants(launcher);
    Stop(launcher);
    for (pid_t helper : helpers) {
        if (!WaitFor([&] { return kill(helper, 0) != 0; }, std::chrono::seconds(5)))
            kill(helper, SIGKILL);
    }
    return error;
}

struct Spread {
    double median = 0;
    double low = 0;
    double high = 0;
};

Spread SpreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

void PrintTable(const std::vector<RunResult>& results)
{
    struct Column {
        const char* name;
        const char* unit;
        std::function<double(const RunResult&)> value;
    };
    const std::vector<Column> columns = {
        {"main window mapped", "ms", [](const RunResult& r) { return r.mappedMs; }},
        {"start page requested", "ms", [](const RunResult& r) { return r.requestMs; }},
        {"start page style sheet", "ms", [](const RunResult& r) { return r.pageMs; }},
        {"launcher VmHWM, start page", "MiB", [](const RunResult& r) { return r.startMemory.launcherKb / 1024.0; }},
        {"web processes VmHWM, start page", "MiB", [](const RunResult& r) { return r.startMemory.webKb / 1024.0; }},
        {"click to server list mapped", "ms", [](const RunResult& r) { return r.listMappedMs; }},
        {"click to server list requested", "ms", [](const RunResult& r) { return r.listRequestMs; }},
        {"click to game body styled", "ms", [](const RunResult& r) { return r.gameMs; }},
        {"launcher VmHWM, game window", "MiB", [](const RunResult& r) { return r.roadMemory.launcherKb / 1024.0; }},
        {"web processes VmHWM, game window", "MiB", [](const RunResult& r) { return r.roadMemory.webKb / 1024.0; }},
    };
    std::printf("\n%-34s %5s %10s %10s %10s\n", "measure", "unit", "median", "min", "max");
    for (const auto& c : columns) {
        std::vector<double> values;
        for (const auto& r : results)
            values.push_back(c.value(r));
        const Spread s = SpreadOf(values);
        std::printf("%-34s %5s %10.1f %10.1f %10.1f\n", c.name, c.unit, s.median, s.low, s.high);
    }
    std::printf("(%zu runs; times from the exec of the launcher or from the click)\n", results.size());
}

}  // namespace

int main(int argc, char** argv)
{
    const auto options = ParseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: %s [--runs N (1..%d)] [--settle-ms MS (0..10000)] [--keep DIR]\n", argv[0],
                     kMaxRuns);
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

    std::vector<RunResult> results;
    int status = 0;
    {
        Desk desk(workDir);
        if (const auto error = desk.Start()) {
            std::fprintf(stderr, "%s\n", error->c_str());
            return 1;
        }
        std::printf("Xvfb on %s, demo server on 127.0.0.1:%d, %d runs\n", desk.DisplayName().c_str(), desk.Port(),
                    options->runs);
        std::printf("%4s %8s %8s %8s %9s %9s %8s %8s %8s %9s %9s\n", "run", "mapped", "request", "page", "hwm MiB",
                    "web MiB", "list", "list req", "game", "hwm MiB", "web MiB");
        for (int run = 1; run <= options->runs; ++run) {
            const std::string runDir = workDir + "/run-" + std::to_string(run);
            RunResult r;
            if (const auto error = RunOnce(desk, runDir, options->settleMs, r)) {
                std::fprintf(stderr, "run %d: %s (launcher output in %s/launcher.out)\n", run, error->c_str(),
                             runDir.c_str());
                status = 1;
                break;
            }
            std::printf("%4d %8.1f %8.1f %8.1f %9.1f %9.1f %8.1f %8.1f %8.1f %9.1f %9.1f\n", run, r.mappedMs,
                        r.requestMs, r.pageMs, r.startMemory.launcherKb / 1024.0, r.startMemory.webKb / 1024.0,
                        r.listMappedMs, r.listRequestMs, r.gameMs, r.roadMemory.launcherKb / 1024.0,
                        r.roadMemory.webKb / 1024.0);
            std::fflush(stdout);
            results.push_back(r);
        }
    }
    if (!results.empty())
        PrintTable(results);
    if (options->keepDir.empty() && status == 0)
        std::filesystem::remove_all(workDir);
    return status;
}
