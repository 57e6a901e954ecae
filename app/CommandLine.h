// The launcher's command line. The launcher takes no options of its own
// beyond the desktop conventions --help and --version, which answer on
// standard output without opening a window, and the argument the restart
// registration adds to the command line it registers, with which the system
// starts the launcher again. Anything else is refused, as a desktop program
// refuses an option it does not know: a message on standard error and
// status 2, before any window opens.
#pragma once

#include <string>

enum class LaunchRequest { Run, Help, Version, Refused };

struct CLaunchChoice {
    LaunchRequest request = LaunchRequest::Run;
    // For Refused: the argument that was not understood.
    std::string strArgument;
};

// The status of a refused command line (2, the usual one for wrong usage).
inline constexpr int kRefusedCommandLineStatus = 2;

// Reads argv[1] onwards in order: the first --help or --version decides,
// the first argument that is neither those nor a restart argument refuses.
CLaunchChoice ReadCommandLine(int argc, const char* const* argv);

// What --help prints: usage, the program and its version, options, the
// setting VARNEK_WEB_HOST and its rules with the build's default, and the
// exit statuses.
std::string HelpText();

// What --version prints: the program, what it is and its version.
std::string VersionText();

// The message for a refused argument, ending in a newline.
std::string RefusedArgumentText(const std::string& strArgument);
