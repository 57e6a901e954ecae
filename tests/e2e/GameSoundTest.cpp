// A game's sound as a player hears it: the launcher runs against a private
// PulseAudio server with a null sink, and the server's own list of streams
// shows what plays. The demo's sixth server starts music from an
// autoplaying element and a hum through Web Audio as its page loads,
// without a click in the page.
#include "tests/e2e/DemoPages.h"
#include "tests/e2e/LauncherTest.h"

#include "tests/support/ChildProcesses.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

using namespace e2e;

constexpr int kSoundServerY = kFirstServerY + 5 * 32;
constexpr const char* kSoundGame = "/game/play.html?seqid=6&openid=demo&openkey=k6&platform=demo&sound=1";

struct SinkInput {
    bool corked = false;
    bool muted = false;
};

// `pactl list sink-inputs`, one entry per stream.
std::vector<SinkInput> ParseSinkInputs(const std::string& listing)
{
    std::vector<SinkInput> inputs;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t start = line.find_first_not_of(" \t");
        const std::string field = start == std::string::npos ? "" : line.substr(start);
        if (field.rfind("Sink Input #", 0) == 0)
            inputs.emplace_back();
        else if (!inputs.empty() && field.rfind("Corked:", 0) == 0)
            inputs.back().corked = field.find("yes") != std::string::npos;
        else if (!inputs.empty() && field.rfind("Mute:", 0) == 0)
            inputs.back().muted = field.find("yes") != std::string::npos;
    }
    return inputs;
}

// PulseAudio for one test, on a socket of its own in the work folder, with
// nothing but a null sink: no sound card, no other client, no session bus.
class SoundServer {
public:
    // The loudest sample that still counts as silence (dither, rounding).
    static constexpr int kSilence = 4;

    explicit SoundServer(std::string folder) : m_folder(std::move(folder)) {}
    ~SoundServer()
    {
        childproc::Stop(m_pid);
        if (!m_socketFolder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_socketFolder, ignored);
        }
    }
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    [[nodiscard]] bool Start()
    {
        std::filesystem::create_directories(m_folder + "/runtime");
        // A socket's path has room for about 100 bytes: the work folder's
        // may be longer.
        std::string socketFolder = (std::filesystem::temp_directory_path() / "varnek-pulse-XXXXXX").string();
        if (!mkdtemp(socketFolder.data()))
            return false;
        m_socketFolder = socketFolder;
        const std::string socket = m_socketFolder + "/native";
        m_server = "unix:" + socket;
        m_pid = childproc::Spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                                  "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket},
                                 {"HOME=" + m_folder, "PULSE_RUNTIME_PATH=" + m_folder + "/runtime"},
                                 m_folder + "/pulseaudio.log");
        if (m_pid <= 0 || !Eventually([&] { return Pactl({"info"}).has_value(); }))
            return false;
        return Pactl({"load-module", "module-null-sink", "sink_name=speakers"}).has_value() &&
               Pactl({"set-default-sink", "speakers"}).has_value();
    }

    // What a client needs to reach this server.
    std::string Address() const { return m_server; }

    // The server's account of its streams, as pactl prints it.
    std::string Listing() const { return Pactl({"list", "sink-inputs"}).value_or(""); }
    std::vector<SinkInput> Streams() const { return ParseSinkInputs(Listing()); }
    // A stream that the sink takes: neither corked nor muted.
    bool StreamOpen() const
    {
        const auto streams = Streams();
        return std::any_of(streams.begin(), streams.end(), [](const SinkInput& s) { return !s.corked && !s.muted; });
    }

    // The loudest sample of a quarter second of what the sink plays (its
    // monitor, 16-bit mono), or nullopt when nothing flows to it at all.
    std::optional<int> Peak() const
    {
        const std::string output = m_folder + "/monitor.raw";
        std::filesystem::remove(output);
        pid_t pid = childproc::Spawn({"parec", "-s", m_server, "-d", "speakers.monitor", "--raw", "--format=s16le",
                                      "--channels=1", "--rate=8000", "--latency-msec=20"},
                                     {}, output);
        constexpr std::size_t kBytes = 8000 / 4 * 2;
        const bool flowed = pid > 0 && Eventually([&] { return childproc::ReadFile(output).size() >= kBytes; }, 30);
        childproc::Stop(pid);
        if (!flowed)
            return std::nullopt;
        const std::string samples = childproc::ReadFile(output).substr(0, kBytes);
        int peak = 0;
        for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
            const auto value = static_cast<std::int16_t>(static_cast<unsigned char>(samples[i]) |
                                                         (static_cast<unsigned char>(samples[i + 1]) << 8));
            peak = std::max(peak, std::abs(static_cast<int>(value)));
        }
        return peak;
    }

    // Sound reaches the sink: an open stream, and more than silence on it.
    bool Audible() const
    {
        const auto peak = Peak();
        return StreamOpen() && peak && *peak > kSilence;
    }
    // Nothing reaches it: no open stream, or only silence.
    bool Silent() const
    {
        const auto peak = Peak();
        return !StreamOpen() || !peak || *peak <= kSilence;
    }

private:
    std::optional<std::string> Pactl(std::vector<std::string> args) const
    {
        args.insert(args.begin(), {"pactl", "-s", m_server});
        const std::string output = m_folder + "/pactl.out";
        pid_t pid = childproc::Spawn(args, {}, output);
        int status = 0;
        if (pid <= 0 || !Eventually([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 100)) {
            childproc::Stop(pid);
            return std::nullopt;
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return std::nullopt;
        return childproc::ReadFile(output);
    }

    std::string m_folder;
    std::string m_socketFolder;
    std::string m_server;
    pid_t m_pid = -1;
};

TEST(GameSoundParsing, StreamsAndTheirStatesComeFromTheListing)
{
    const std::string listing = "Sink Input #12\n\tDriver: protocol-native.c\n\tCorked: no\n\tMute: no\n"
                                "\tProperties:\n\t\tmedia.name = \"Corked: yes\"\n"
                                "Sink Input #13\n\tCorked: yes\n\tMute: no\n"
                                "Sink Input #14\n\tCorked: no\n\tMute: yes\n";
    const auto inputs = ParseSinkInputs(listing);
    ASSERT_EQ(inputs.size(), 3u);
    EXPECT_FALSE(inputs[0].corked) << "a property's text is not the stream's state";
    EXPECT_FALSE(inputs[0].muted);
    EXPECT_TRUE(inputs[1].corked);
    EXPECT_TRUE(inputs[2].muted);
    EXPECT_TRUE(ParseSinkInputs("").empty());
}

// The launcher plays into a sound server of the test's own.
class GameSound : public LauncherTest {
protected:
    std::optional<std::string> MissingForDesktop() const override
    {
        if (!childproc::OnPath("pulseaudio") || !childproc::OnPath("pactl"))
            return "pulseaudio or pactl missing";
        return std::nullopt;
    }
    void PrepareDesktop() override { ASSERT_TRUE(m_sound.Start()) << "PulseAudio did not start; see pulseaudio.log"; }
    std::vector<std::string> LauncherEnvironment() const override { return {"PULSE_SERVER=" + m_sound.Address()}; }

    // The road to the game with sound; its window.
    std::optional<WindowGeometry> OpenSoundGame()
    {
        const WindowGeometry main = StartPageShown();
        if (main.id.empty())
            return std::nullopt;
        std::optional<WindowGeometry> list;
        OpenServerList(main, list);
        if (HasFatalFailure())
            return std::nullopt;
        EXPECT_TRUE(m_desktop.ClickUntil(list->x + kFirstServerX, list->y + kSoundServerY,
                                         [&] { return m_desktop.CountRequests(kSoundGame) >= 1; }));
        std::optional<WindowGeometry> game;
        EXPECT_TRUE(Eventually([&] { return (game = FindWindow(m_desktop, false)).has_value(); }));
        return game;
    }

    SoundServer m_sound{m_desktop.WorkDir() + "/sound"};
};

TEST_F(GameSound, TheGamePlaysAsItsPageLoadsAndNothingOnceItsWindowIsClosed)
{
    const auto game = OpenSoundGame();
    ASSERT_TRUE(game.has_value()) << "no game window";
    ASSERT_TRUE(Eventually([&] { return LogHas("event=audio&element=playing"); }))
        << "the autoplaying element did not start";
    ASSERT_TRUE(Eventually([&] { return LogHas("event=audio&context=running"); }))
        << "the audio context stayed suspended";
    EXPECT_TRUE(Eventually([&] { return m_sound.Audible(); })) << "the sink plays nothing:\n" << m_sound.Listing();
    EXPECT_FALSE(LogHas("event=mousedown")) << "the sound needed no click in the page";
    m_desktop.Screenshot("01-game-with-sound");

    // The caption's close hides the game window; its page plays nothing.
    m_desktop.Click(game->x + game->width - kCaptionCloseFromRight, game->y + kCaptionY);
    ASSERT_TRUE(Eventually([&] { return !FindWindow(m_desktop, false).has_value(); })) << "the game window stayed";
    EXPECT_TRUE(Eventually([&] { return m_sound.Silent(); })) << "the closed game window still plays:\n"
                                                              << m_sound.Listing();
    m_desktop.Screenshot("02-game-closed");
}

}  // namespace
