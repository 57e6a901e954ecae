#include "tests/support/ChildProcesses.h"

#include "tests/e2e/Desktop.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// A connection to the X server of `display` (":N") that has not sent its
// handshake yet, as a client is while it looks up its credentials.
int ConnectWithoutHandshake(const std::string& display)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Linux servers listen on the abstract name as well as on the socket file.
    const std::string name = "/tmp/.X11-unix/X" + display.substr(1);
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0)
        return fd;
    if (fd >= 0)
        close(fd);
    return -1;
}

// Sends the handshake (little-endian, protocol 11.0, no credentials) and
// returns the first byte of the server's answer: 1 when it took the client,
// -1 when the connection was gone.
int Handshake(int fd)
{
    const std::array<unsigned char, 12> setup{'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (send(fd, setup.data(), setup.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(setup.size()))
        return -1;
    pollfd answer{fd, POLLIN, 0};
    unsigned char first = 0;
    if (poll(&answer, 1, 60000 * e2e::kSlowdown) != 1 || recv(fd, &first, 1, 0) != 1)
        return -1;
    return first;
}

class VirtualDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!childproc::OnPath("Xvfb") || !childproc::OnPath("xprop"))
            GTEST_SKIP() << "Xvfb or xprop is not installed";
        std::filesystem::create_directories(m_workDir);
        ASSERT_EQ(childproc::StartXvfb(m_workDir, m_xvfb, m_display), std::nullopt);
    }

    void TearDown() override
    {
        childproc::Stop(m_xvfb);
        std::error_code ignored;
        std::filesystem::remove_all(m_workDir, ignored);
    }

    // Runs xprop on the display to its end, a client that comes and goes.
    void RunClient() const
    {
        pid_t pid = childproc::Spawn({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, {"DISPLAY=" + m_display},
                                     m_workDir + "/xprop.out");
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << childproc::ReadFile(m_workDir + "/xprop.out");
    }

    std::string m_workDir = e2e::Desktop::WorkRoot() + "/virtual-display";
    pid_t m_xvfb = -1;
    std::string m_display;
};

// A window manager started beside the first poll for it connects, and the
// poll may come and go before the manager's handshake arrives; the server
// must not drop the manager's connection when the poll leaves.
TEST_F(VirtualDisplayTest, AConnectionInItsHandshakeOutlivesAClientThatCameAndWent)
{
    const int waiting = ConnectWithoutHandshake(m_display);
    ASSERT_GE(waiting, 0) << "no connection to " << m_display;
    RunClient();
    // A second client is taken only after the server has seen the first one
    // leave, so by its end any reset that leaving caused has happened.
    RunClient();
    EXPECT_EQ(Handshake(waiting), 1) << "the server dropped the waiting connection";
    close(waiting);
}

}  // namespace
