#include "tests/support/ChildProcesses.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace childproc {
namespace {

using Clock = std::chrono::steady_clock;

// Polls `done` every 2 ms until it holds or `deadline` has passed.
template <typename Condition>
bool WaitFor(Condition done, Clock::duration deadline)
{
    // The condition is tested before the clock, so it gets one try even with a zero deadline.
    const auto end = Clock::now() + deadline;
    while (!done()) {
        if (Clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    out.reserve(strings.size() + 1);
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    // For a file that did not open this inserts nothing, and the result is "". A file still being
    // written gives what it holds so far, which the demo server's wait relies on.
    text << in.rdbuf();
    return text.str();
}

bool OnPath(const std::string& tool)
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && access((dir + "/").append(tool).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

pid_t Spawn(std::vector<std::string> argv, const std::vector<std::string>& overrides, const std::string& output,
            int passFd)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const bool overridden = std::any_of(overrides.begin(), overrides.end(), [&](const std::string& o) {
            // Compares names up to and including the '=': for "PATH=/x" the first 5 characters, so
            // "PATHEXT=..." is kept. Each override must contain an '='; without one the length
            // wraps to 0 and every inherited entry matches.
            return entry.compare(0, o.find('=') + 1, o, 0, o.find('=') + 1) == 0;
        });
        if (!overridden)
            env.push_back(entry);
    }
    env.insert(env.end(), overrides.begin(), overrides.end());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Runs after the open above, so both streams share one file offset and do not overwrite each
    // other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (passFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, passFd, 3);
    auto args = Pointers(argv);
    auto envp = Pointers(env);
    pid_t pid = -1;
    // posix_spawnp leaves the pid unspecified when it fails, so -1 is put back.
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void Stop(pid_t& pid)
{
    // To kill, 0 means the caller's own process group and -1 every process it may signal, so
    // neither may get through.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    int status = 0;
    // With WNOHANG waitpid gives 0 while the child runs and its pid once it has ended, which also
    // reaps it.
    if (!WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, std::chrono::seconds(5))) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    pid = -1;
}

namespace {

// Starts an X server that takes `-displayfd 3` and writes the number of the
// display it picked there once it serves.
std::optional<std::string> StartXServer(std::vector<std::string> argv, const std::string& log, pid_t& server,
                                        std::string& display)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "no pipe";
    argv.insert(argv.begin() + 1, {"-displayfd", "3"});
    const std::string name = argv[0];
    server = Spawn(std::move(argv), {}, log, fds[1]);
    // With the parent's write end closed, a server that dies early ends the pipe and read returns
    // 0, instead of the poll running its full 10 s.
    close(fds[1]);
    std::string number;
    pollfd waitFor{fds[0], POLLIN, 0};
    // The number may come in pieces, "1" and then "2\n", so only the newline shows it is whole;
    // display then becomes ":12".
    while (server > 0 && number.find('\n') == std::string::npos && poll(&waitFor, 1, 10000) > 0) {
        char buffer[16];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        number.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    const std::size_t newline = number.find('\n');
    if (newline == std::string::npos)
        return name + " did not start: " + ReadFile(log);
    display.assign(1, ':');
    display.append(number, 0, newline);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> StartXvfb(const std::string& workDir, pid_t& xvfb, std::string& display)
{
    // Without -noreset the server resets whenever its last client leaves and
    // drops every connection still in its handshake: a first wmctrl poll
    // that comes and goes while Openbox connects leaves Openbox with "Failed
    // to open the display".
    return StartXServer({"Xvfb", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"}, workDir + "/xvfb.log",
                        xvfb, display);
}

std::optional<std::string> StartDummyXorg(const std::string& workDir, pid_t& xorg, std::string& display)
{
    // No input devices of the machine's own (xdotool's come through XTEST),
    // no VT of its own, and room in video memory for a few large monitors.
    const std::string config = workDir + "/xorg.conf";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Xorg reads it.
    std::ofstream(config) << "Section \"ServerFlags\"\n"
                             "  Option \"AutoAddDevices\" \"false\"\n"
                             "  Option \"AutoEnableDevices\" \"false\"\n"
                             "EndSection\n"
                             "Section \"Device\"\n"
                             "  Identifier \"dummy\"\n"
                             "  Driver \"dummy\"\n"
                             "  VideoRam 131072\n"
                             "EndSection\n"
                             "Section \"Screen\"\n"
                             "  Identifier \"screen\"\n"
                             "  Device \"dummy\"\n"
                             "  DefaultDepth 24\n"
                             "EndSection\n";
    return StartXServer({"Xorg", "-config", config, "-logfile", workDir + "/xorg.log", "-noreset", "-nolisten", "tcp",
                         "-novtswitch", "-sharevts"},
                        workDir + "/xorg.out", xorg, display);
}

std::optional<std::string> StartDemoServer(const std::string& serverPath, const std::string& workDir, pid_t& server,
                                           int& port, const std::vector<std::string>& extraArgs)
{
    const std::string out = workDir + "/server.out";
    std::vector<std::string> argv{serverPath, "--port", std::to_string(port), "--log", workDir + "/requests.log"};
    argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
    server = Spawn(argv, {}, out);
    const bool listening =
        server > 0 &&
        WaitFor([&] { return ReadFile(out).find("listening on") != std::string::npos; }, std::chrono::seconds(10));
    // The line it prints once listening ends with the port it was given.
    const std::string first = ReadFile(out);
    // The last colon is the one before the port: text ending in ":8080\n" gives 8080, as atoi
    // stops at the newline. With no digits there it gives 0, which is reported as a failure below.
    const std::size_t colon = first.rfind(':');
    if (!listening || colon == std::string::npos)
        return "the demo server did not start: " + first;
    port = std::atoi(first.c_str() + colon + 1);
    if (port <= 0)
        return "the demo server gave no port: " + first;
    return std::nullopt;
}

}  // namespace childproc
