// The command line: --help and --version decide in order, the restart
// registration's own argument starts the launcher, anything else is refused.
#include "app/CommandLine.h"

#include "app/VARNEKApp.h"
#include "platform/win/base/StartupServices.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// Checks how ReadCommandLine turns arguments into a launch request and what the help, version and
// refusal texts contain. Read puts the program name in front, so the table lists only what a user
// would type. The restart test closes a circle: the command line the framework registers is split
// into words and becomes the arguments of the next start. It works on theApp and the shared
// startup records, which it clears when it finishes.
CLaunchChoice Read(std::vector<const char*> args)
{
    args.insert(args.begin(), "varnek");
    return ReadCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, FirstArgumentThatDecidesWins)
{
    struct Case {
        std::vector<const char*> args;
        LaunchRequest request;
        // Also empty when an empty argument is refused, so only the request tells that case from a
        // plain start.
        std::string strRefused;
    };
    // A well-formed restart argument does not decide anything, so a later --version still wins;
    // without its colon and value the same switch is refused.
    const Case cases[] = {
        {{}, LaunchRequest::Run, ""},
        {{"--help"}, LaunchRequest::Help, ""},
        {{"--version"}, LaunchRequest::Version, ""},
        {{"--version", "--help"}, LaunchRequest::Version, ""},
        {{"--help", "--bogus"}, LaunchRequest::Help, ""},
        {{"--bogus", "--help"}, LaunchRequest::Refused, "--bogus"},
        {{"-h"}, LaunchRequest::Refused, "-h"},
        {{"--help=all"}, LaunchRequest::Refused, "--help=all"},
        {{"--HELP"}, LaunchRequest::Refused, "--HELP"},
        {{"http://games.example.net/"}, LaunchRequest::Refused, "http://games.example.net/"},
        {{""}, LaunchRequest::Refused, ""},
        {{"/RestartByRestartManager:{0}", "--version"}, LaunchRequest::Version, ""},
        {{"/RestartByRestartManager"}, LaunchRequest::Refused, "/RestartByRestartManager"},
    };
    for (const Case& c : cases) {
        const CLaunchChoice choice = Read(c.args);
        EXPECT_EQ(choice.request, c.request) << (c.args.empty() ? "(none)" : c.args.front());
        EXPECT_EQ(choice.strArgument, c.strRefused);
    }
}

// The system starts the launcher again with the command line the framework
// registered, which after a restart carries the earlier restart argument too.
TEST(CommandLine, RestartRegistrationsOwnArgumentsStartTheLauncher)
{
    std::vector<std::string> args = {"varnek"};
    for (int generation = 0; generation < 2; ++generation) {
        std::vector<char*> argv;
        argv.reserve(args.size());
        for (std::string& arg : args)
            argv.push_back(arg.data());
        win::ResetStartupRecords();
        // These pointers lead into the strings of args, so args may be rebuilt only after
        // InitInstance has run.
        theApp.SetCommandLine(static_cast<int>(argv.size()), argv.data());
        // The qualified call runs the framework's start alone, without any override in the
        // launcher's class.
        theApp.CWinApp::InitInstance();
        ASSERT_TRUE(win::RegisteredRestart());

        const std::u16string strRegistered = win::RegisteredRestart()->commandLine;
        std::istringstream words(std::string(strRegistered.begin(), strRegistered.end()));
        args = {"varnek"};
        for (std::string word; words >> word;)
            args.push_back(word);
        std::vector<const char*> restart;
        restart.reserve(args.size());
        for (const std::string& arg : args)
            restart.push_back(arg.c_str());
        // Restart arguments pile up: the program name and one of them after the first round, two
        // of them after the second.
        ASSERT_EQ(args.size(), static_cast<std::size_t>(generation) + 2);
        EXPECT_EQ(ReadCommandLine(static_cast<int>(restart.size()), restart.data()).request, LaunchRequest::Run)
            << args.back();
    }
    win::ResetStartupRecords();
}

TEST(CommandLine, TextsNameTheProgramTheVersionAndTheSetting)
{
    EXPECT_EQ(VersionText(), "varnek (Quorvane micro client) 1.0.0.1\n");
    const std::string strHelp = HelpText();
    for (const char* psz : {"Usage: varnek", "varnek 1.0.0.1", "--help", "--version", "VARNEK_WEB_HOST",
                            VARNEK_DEFAULT_WEB_HOST, "from 1 to 65535", "bracketed IPv6"})
        EXPECT_NE(strHelp.find(psz), std::string::npos) << psz;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(RefusedArgumentText("-x").rfind("varnek: unknown argument '-x'", 0), 0u);
}

}  // namespace
