// Child processes of a whole-desktop run, shared by the end-to-end tests and
// the desktop start-up benchmark: tools started with their output in a file,
// stopped for certain, and the virtual X server and the demo site they run
// against. Every wait is bounded, so a child that hangs costs a deadline,
// never the run.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace childproc {

// The whole file, or "" when it cannot be read.
[[nodiscard]] std::string ReadFile(const std::string& path);
[[nodiscard]] bool OnPath(const std::string& tool);

// Starts argv[0] (searched on PATH) with the current environment with
// `overrides` ("NAME=value") put in, standard output and error going to
// `output`, and `passFd` (when not -1) as descriptor 3. -1 when it could not
// be started.
[[nodiscard]] pid_t Spawn(std::vector<std::string> argv, const std::vector<std::string>& overrides,
                          const std::string& output, int passFd = -1);

// Ends a child: SIGTERM, then SIGKILL when it has not gone within 5 s; `pid`
// is -1 afterwards. Nothing happens for a pid that is not positive.
void Stop(pid_t& pid);

// Xvfb on a display it picks itself, its log in workDir/xvfb.log. `xvfb`
// holds its pid whenever one was started (to be stopped even on failure),
// `display` the name (":N") once it serves; an error message otherwise.
[[nodiscard]] std::optional<std::string> StartXvfb(const std::string& workDir, pid_t& xvfb, std::string& display);
// The same with Xorg and its dummy video driver, whose monitors are RandR
// outputs (DUMMY0, DUMMY1, ...) that xrandr lays out and changes; DUMMY0
// alone is on at first. Its logs are workDir/xorg.log and xorg.out.
[[nodiscard]] std::optional<std::string> StartDummyXorg(const std::string& workDir, pid_t& xorg, std::string& display);

// The demo server at `serverPath` on the loopback port `port`, or on a free
// one when `port` is 0, its request log in workDir/requests.log (added to
// when it exists) and its output in workDir/server.out. `server` holds its
// pid whenever one was started, `port` the port once it listens; an error
// message otherwise. `extraArgs` go to the server after its own.
[[nodiscard]] std::optional<std::string> StartDemoServer(const std::string& serverPath, const std::string& workDir,
                                                         pid_t& server, int& port,
                                                         const std::vector<std::string>& extraArgs = {});

}  // namespace childproc
