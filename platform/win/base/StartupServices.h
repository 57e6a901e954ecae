// Process start-up services and what they recorded, for the tests: the
// common control classes asked for, the restart registration and the
// command line the process registered.
#pragma once

#include "platform/win/base/WinDef.h"

#include <optional>
#include <string>

namespace win {

// The process's arguments as main received them (UTF-8); GetCommandLineW
// joins them, quoting those with spaces or quotes.
void SetCommandLine(int argc, const char* const* argv);

// The ICC_ flags of every successful InitCommonControlsEx so far, or'ed.
DWORD CommonControlsInitialized();

struct RestartRegistration {
    std::u16string commandLine;
    DWORD flags = 0;
};
std::optional<RestartRegistration> RegisteredRestart();

// Forgets what InitCommonControlsEx and RegisterApplicationRestart recorded.
void ResetStartupRecords();

}  // namespace win
