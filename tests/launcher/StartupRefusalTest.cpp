// The launcher process before any window: --help and --version answer on
// standard output and end with 0, a wrong argument or a setting that is not a
// web host ends it with a message on standard error, all without a display.
// Each run gets an environment of its own with no DISPLAY or WAYLAND_DISPLAY,
// so a launcher that went on to open a window would end with the display
// message (status 1) instead.
#include "tests/support/ChildProcesses.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// The runs' output and their HOME, in the test's build folder, one folder
// per test since CTest runs the tests side by side.
std::string WorkDir()
{
    char cwd[4096];
    std::string dir = std::string(getcwd(cwd, sizeof(cwd)) ? cwd : ".") + "/startup-work";
    mkdir(dir.c_str(), 0755);
    dir += "/" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
    mkdir(dir.c_str(), 0755);
    return dir;
}

Outcome RunLauncher(std::vector<std::string> args, std::vector<std::string> env)
{
    const std::string dir = WorkDir();
    const std::string out = dir + "/stdout", err = dir + "/stderr";
    args.insert(args.begin(), VARNEK_LAUNCHER_PATH);
    env.push_back("HOME=" + dir);
    std::vector<char*> argv, envp;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    Outcome outcome;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            outcome.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    outcome.out = childproc::ReadFile(out);
    outcome.err = childproc::ReadFile(err);
    return outcome;
}

TEST(StartupRefusal, HelpAndVersionAnswerWithoutADisplay)
{
    const Outcome version = RunLauncher({"--version"}, {});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "varnek (Quorvane micro client) 1.0.0.1\n");
    EXPECT_EQ(version.err, "");

    // Even with a setting that would be refused: the help says what it takes.
    const Outcome help = RunLauncher({"--help"}, {"VARNEK_WEB_HOST=bad/host"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: varnek", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("VARNEK_WEB_HOST"), std::string::npos);
    EXPECT_EQ(help.err, "");
}

TEST(StartupRefusal, WrongArgumentEndsWithStatus2)
{
    for (const char* psz : {"--bogus", "-psn_0_1", "games.example.net"}) {
        const Outcome outcome = RunLauncher({psz}, {});
        EXPECT_EQ(outcome.status, 2) << psz;
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err.rfind("varnek: unknown argument '" + std::string(psz) + "'", 0), 0u) << outcome.err;
    }
}

// What reaches the terminal from outside can neither drive it nor flood it.
TEST(StartupRefusal, HostileValuesAreEscapedAndCut)
{
    const Outcome escape = RunLauncher({"\x1B]0;owned\x07\x1B[2J"}, {});
    EXPECT_EQ(escape.status, 2);
    EXPECT_EQ(escape.err.rfind(R"(varnek: unknown argument '\x1B]0;owned\x07\x1B[2J')", 0), 0u) << escape.err;

    const std::string huge(100 * 1024, 'a');
    for (const Outcome& outcome : {RunLauncher({"--" + huge}, {}), RunLauncher({}, {"VARNEK_WEB_HOST=" + huge})}) {
        EXPECT_NE(outcome.status, 0);
        EXPECT_LT(outcome.err.size(), 1000u) << outcome.err.substr(0, 200);
        EXPECT_NE(outcome.err.find(std::to_string(huge.size() + (outcome.status == 2 ? 2 : 0)) + " bytes)"),
                  std::string::npos)
            << outcome.err;
    }
}

// The restart argument, an empty setting (the build's default applies) and a
// good setting all go on towards the windows and stop only for want of a
// display.
TEST(StartupRefusal, RestartArgumentAndGoodSettingsGoOnToTheDisplay)
{
    const std::vector<std::vector<std::string>> envs = {{}, {"VARNEK_WEB_HOST="}, {"VARNEK_WEB_HOST=[::1]:9000"}};
    for (const auto& env : envs) {
        const Outcome outcome = RunLauncher({"/RestartByRestartManager:{7A4F0C1E-0B55-4D2C-9E1A-3C5B8D2F6A10}"}, env);
        EXPECT_EQ(outcome.status, 1) << (env.empty() ? "(unset)" : env.front());
        EXPECT_NE(outcome.err.find("cannot open a display"), std::string::npos) << outcome.err;
    }
}

TEST(StartupRefusal, SettingThatIsNotAWebHostEndsWithItsValueShown)
{
    struct Case {
        const char* pszValue;
        const char* pszShown;
    };
    const Case cases[] = {
        {"127.0.0.1:8808\n", R"("127.0.0.1:8808\n")"},
        {"games.example.net/server", R"("games.example.net/server")"},
        {"games.example.net?x=1", R"("games.example.net?x=1")"},
        {"player@games.example.net", R"("player@games.example.net")"},
        {"http://games.example.net", R"("http://games.example.net")"},
        {"games.example.net:", R"("games.example.net:")"},
        {"games.example.net:0", R"("games.example.net:0")"},
        {"games.example.net:65536", R"("games.example.net:65536")"},
        {"games example", R"("games example")"},
        {" ", R"(" ")"},
        {"h\xC3\xB4te.example", R"("h\xC3\xB4te.example")"},
        {"\x1B[31mred", R"("\x1B[31mred")"},
        {"::1", R"("::1")"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = RunLauncher({}, {std::string("VARNEK_WEB_HOST=") + c.pszValue});
        EXPECT_EQ(outcome.status, 78) << c.pszShown;
        const std::string strExpected =
            std::string("varnek: the setting VARNEK_WEB_HOST is ") + c.pszShown + ", which is not a web host: ";
        EXPECT_EQ(outcome.err.rfind(strExpected, 0), 0u) << outcome.err;
        EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << "one line: " << outcome.err;
    }
}

}  // namespace
