/*
 * Turns argv into a request and builds the texts that answer it. Nothing here prints or exits: the
 * caller gets a CLaunchChoice or a finished string and acts on it. A refused argument is copied
 * into the choice, so that RefusedArgumentText can quote it through ShownValue.
 */
#include "app/CommandLine.h"

#include "app/ShownValue.h"

#include <string_view>

#ifndef VARNEK_VERSION
#error "VARNEK_VERSION is set by the build from the project's version"
#endif

namespace {

// The framework's restart registration appends this and an identifier in
// braces to the command line the system starts the launcher again with.
constexpr std::string_view kRestartArgument = "/RestartByRestartManager:";

}  // namespace

CLaunchChoice ReadCommandLine(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        // A null entry reads as an empty argument, which matches nothing below and is refused.
        const std::string_view arg = argv[i] ? argv[i] : "";
        if (arg == "--help")
            return {LaunchRequest::Help, {}};
        if (arg == "--version")
            return {LaunchRequest::Version, {}};
        // Only the prefix is compared; what follows the colon is not checked. A match moves on to
        // the next argument, so a --help after a restart argument still gives Help.
        if (!arg.starts_with(kRestartArgument))
            return {LaunchRequest::Refused, std::string(arg)};
    }
    // With no arguments, or restart arguments only, the member defaults give Run.
    return {};
}

std::string HelpText()
{
    // The literals and both macros join at compile time, so each macro must expand to a string
    // literal.
    return "Usage: varnek [--help | --version]\n"
           "varnek " VARNEK_VERSION ", the Quorvane micro client: the game operator's start page,\n"
           "server list and game, each in a window of its own.\n"
           "\n"
           "Options:\n"
           "  --help     show this help and exit\n"
           "  --version  show the version and exit\n"
           "\n"
           "Setting (environment variable):\n"
           "  VARNEK_WEB_HOST  the operator's web host that the pages come from:\n"
           "                   http://HOST/server/client/ is the start page and\n"
           "                   http://HOST/server/client/services.shtml the server list.\n"
           "                   A host name, an IPv4 address or a bracketed IPv6 address,\n"
           "                   with an optional port from 1 to 65535, in ASCII, e.g.\n"
           "                   games.example.net:8080 or [::1]:8808; no scheme, path,\n"
           "                   query or user name. Unset or empty: " VARNEK_DEFAULT_WEB_HOST ".\n"
           "\n"
           "Exit status: 0 when the launcher's close button ends it; 1 without a display;\n"
           "2 for a wrong command line; 78 when VARNEK_WEB_HOST is not a web host.\n";
}

std::string VersionText() { return "varnek (Quorvane micro client) " VARNEK_VERSION "\n"; }

std::string RefusedArgumentText(const std::string& strArgument)
{
    return "varnek: unknown argument " + ShownValue(strArgument, '\'') +
           "; it takes only --help and --version.\n"
           "Try 'varnek --help' for more information.\n";
}
