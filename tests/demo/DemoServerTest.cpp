// The demo server as a process on the loopback interface.
#include "tests/support/ChildProcesses.h"

#include <httplib.h>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Gives a test its own directory, named after the test, and two slots for server processes. A slot
// holds -1 while no child belongs to it. Tests use ASSERT checks that return early, so stopping
// the servers is left to the destructor, which runs however far the body got.
class DemoServer : public ::testing::Test {
protected:
    DemoServer()
        : m_workDir("demo-work/" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        // Emptied before the test and not after it: a requests.log from an earlier run could
        // otherwise satisfy LogOnceItHolds with old lines, and the output of a failed run stays on
        // disk to be read.
        std::filesystem::remove_all(m_workDir);
        std::filesystem::create_directories(m_workDir);
    }
    ~DemoServer() override
    {
        childproc::Stop(m_first);
        childproc::Stop(m_second);
    }

    // The exit status of `pid` once it has ended, or nothing when it still
    // runs after a generous deadline.
    static std::optional<int> ExitStatus(pid_t& pid)
    {
        const auto end = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < end) {
            int status = 0;
            // WNOHANG returns 0 at once while the child still runs, which lets the loop keep to
            // its deadline. A match also reaps the child, after which the system may give the
            // number to another process; the caller's pid is therefore reset, so that the
            // destructor does not stop a stranger.
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                // Death by a signal is reported as 128 plus its number, as shells do: SIGKILL, 9,
                // gives 137 and cannot pass for an ordinary exit with 1.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return std::nullopt;
    }

    // The request log once it holds every one of `lines`, or as it is after
    // a generous deadline: the server writes a request's line only after it
    // has answered it.
    std::string LogOnceItHolds(const std::vector<std::string>& lines) const
    {
        const auto end = Clock::now() + std::chrono::seconds(30);
        std::string log;
        while (Clock::now() < end) {
            log = childproc::ReadFile(m_workDir + "/requests.log");
            // The lines may stand anywhere and in any order. On a timeout the last text read is
            // still returned, so the caller's own checks can name the line that is absent.
            if (std::all_of(lines.begin(), lines.end(),
                            [&](const std::string& line) { return log.find(line) != std::string::npos; }))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return log;
    }

    std::string m_workDir;
    pid_t m_first = -1;
    pid_t m_second = -1;
};

TEST_F(DemoServer, ASecondServerOnABusyPortFailsAndSaysWhyWhileTheFirstKeepsEveryRequest)
{
    int port = 0;
    // The port goes in as 0 and comes back as the number the server listens on; an empty optional
    // means the start succeeded.
    ASSERT_EQ(childproc::StartDemoServer(VARNEK_DEMO_SERVER_PATH, m_workDir, m_first, port), std::nullopt);

    const std::string out = m_workDir + "/second.out";
    m_second = childproc::Spawn(
        {VARNEK_DEMO_SERVER_PATH, "--port", std::to_string(port), "--log", m_workDir + "/second.log"}, {}, out);
    ASSERT_GT(m_second, 0);
    // A second server that kept running would give an empty optional after 30 seconds, which is
    // not equal to 1 either.
    EXPECT_EQ(ExitStatus(m_second), 1);
    const std::string said = childproc::ReadFile(out);
    EXPECT_NE(said.find("127.0.0.1:" + std::to_string(port) + ": the port is in use"), std::string::npos) << said;
    EXPECT_EQ(said.find("listening on"), std::string::npos) << said;

    // Every request reaches the first: none is split off to a second.
    httplib::Client client("127.0.0.1", port);
    std::vector<std::string> lines;
    // Where two listeners share a port, the kernel can spread connections between them, and one
    // request might reach the first by luck. Eight requests with different numbers make a split
    // show up as an absent log line.
    for (int i = 0; i < 8; ++i) {
        const auto res = client.Get("/server/client/notice.html?n=" + std::to_string(i));
        ASSERT_TRUE(res) << i;
        EXPECT_EQ(res->status, 200);
        lines.push_back("GET /server/client/notice.html?n=" + std::to_string(i) + " 200");
    }
    const std::string log = LogOnceItHolds(lines);
    for (const std::string& line : lines)
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

// The end-to-end tests stop the server for an outage and start it again on
// its port straight away, with connections it served still closing.
TEST_F(DemoServer, AServerThatStoppedLeavesItsPortToTheNextAtOnce)
{
    int port = 0;
    ASSERT_EQ(childproc::StartDemoServer(VARNEK_DEMO_SERVER_PATH, m_workDir, m_first, port), std::nullopt);
    {
        // The inner scope destroys the client before the server is stopped, so the port has just
        // carried a connection when the next server asks for it.
        httplib::Client client("127.0.0.1", port);
        const auto res = client.Get("/server/client/");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
    }
    childproc::Stop(m_first);
    // A copy, because the call may write to it: a server that settled on another port would change
    // this value and fail the comparison below.
    int again = port;
    EXPECT_EQ(childproc::StartDemoServer(VARNEK_DEMO_SERVER_PATH, m_workDir, m_second, again), std::nullopt);
    EXPECT_EQ(again, port);
}

TEST_F(DemoServer, TheStartPageShowsWhoIsLoggedInAndLogOutEndsTheLogin)
{
    int port = 0;
    ASSERT_EQ(childproc::StartDemoServer(VARNEK_DEMO_SERVER_PATH, m_workDir, m_first, port), std::nullopt);
    httplib::Client client("127.0.0.1", port);

    const auto out = client.Get("/server/client/");
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, 200);
    EXPECT_EQ(out->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(out->body.find("Welcome back"), std::string::npos) << "nobody is logged in";
    EXPECT_NE(out->body.find("href=\"login.html\""), std::string::npos);
    EXPECT_EQ(out->body.find("{{"), std::string::npos);

    const httplib::Headers loggedIn{{"Cookie", "varnek_login=ydemox1"}};
    for (const char* path : {"/server/client/", "/server/client/index.html"}) {
        const auto in = client.Get(path, loggedIn);
        ASSERT_TRUE(in) << path;
        EXPECT_NE(in->body.find("Welcome back"), std::string::npos) << path;
        EXPECT_NE(in->body.find(">ydemox1<"), std::string::npos) << path;
        EXPECT_NE(in->body.find("href=\"logout\""), std::string::npos) << path;
    }

    // The client does not follow redirects unless told to, so the 302 itself can be examined.
    const auto logout = client.Get("/server/client/logout", loggedIn);
    ASSERT_TRUE(logout);
    EXPECT_EQ(logout->status, 302);
    EXPECT_EQ(logout->get_header_value("Location"), "/server/client/");
    // Set-Cookie may occur several times in one response, so each value is fetched by its index.
    std::vector<std::string> cleared;
    for (std::size_t i = 0; i < logout->get_header_value_count("Set-Cookie"); ++i)
        cleared.push_back(logout->get_header_value("Set-Cookie", i));
    ASSERT_EQ(cleared.size(), 2u);
    for (const char* name : {"varnek_session=;", "varnek_login=;"}) {
        EXPECT_TRUE(std::any_of(cleared.begin(), cleared.end(), [&](const std::string& cookie) {
            // The semicolon right after the equals sign demands an empty value. Browsers keep
            // cookies apart by path as well as name, so expiring one takes the matching Path
            // besides Max-Age=0.
            return cookie.starts_with(name) && cookie.find("Max-Age=0") != std::string::npos &&
                   cookie.find("Path=/") != std::string::npos;
        })) << name;
    }
}

}  // namespace
