// What a player sees of a download after choosing where it goes: a file
// chooser that fits over the launcher's window, and a notice when the file
// is saved or could not be. The desktop here runs no session bus, so the
// notice is the dialog over the window, unless a case starts a notification
// service on a bus of its own.
#include "tests/e2e/DemoPages.h"
#include "tests/e2e/LauncherTest.h"

#include "tests/support/ChildProcesses.h"

#include <gio/gio.h>
#include <stdlib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

namespace {

using namespace e2e;

// The features page's download link.
constexpr int kDownloadLinkX = 20 + 260 + 120;
// The offsets count from the window's top-left corner: 400 across and 290 down. ChooserShown adds
// the window's position, so a window at (100, 50) is clicked at (500, 340).
constexpr int kDownloadLinkY = 130 + 20 + 120 + 20;
// Compared whole with the saved file, final newline included, so a half-written file does not pass
// for a finished one.
constexpr const char* kPatchNotes = "Quorvane 1.0 patch notes\nNew server: Azure Dragon.\n";

// The argument order matters: counted from 0, the summary is argument 3 and the body argument 4,
// the two that the handler in Serve reads. GDBus checks calls against these types before the
// handler sees them.
constexpr const char* kNotificationsXml = R"xml(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
  </interface>
</node>)xml";

// A desktop's notification service, as far as GNotification needs one: a
// private session bus (dbus-daemon), and the freedesktop notification name
// on it, served from a thread of the test that writes down each notice.
class NotificationService {
public:
    explicit NotificationService(std::string folder) : m_folder(std::move(folder)) {}
    // The thread is joined before the loop it runs is released, and before the mutex and the
    // notices its handler uses are destroyed. Without a loop no thread was started, and joining
    // one then would throw.
    ~NotificationService()
    {
        if (m_loop) {
            g_main_loop_quit(m_loop);
            m_thread.join();
            g_main_loop_unref(m_loop);
        }
        childproc::Stop(m_daemon);
        if (!m_socketFolder.empty()) {
            // With an error code, a folder that cannot be removed does not throw out of the
            // destructor.
            std::error_code ignored;
            std::filesystem::remove_all(m_socketFolder, ignored);
        }
    }
    NotificationService(const NotificationService&) = delete;
    NotificationService& operator=(const NotificationService&) = delete;

    // Brings up the daemon, a connection to it and the serving thread, in that order. True means
    // the notification name is already owned, so a launcher started afterwards with Address()
    // finds the service.
    [[nodiscard]] bool Start()
    {
        std::filesystem::create_directories(m_folder);
        // A socket's path has room for about 100 bytes: the work folder's
        // may be longer.
        std::string shortFolder = (std::filesystem::temp_directory_path() / "varnek-bus-XXXXXX").string();
        // mkdtemp writes the real name over the X's in place, hence the writable data(). The
        // member is set only after success, so the destructor removes only a folder made here.
        if (!mkdtemp(shortFolder.data()))
            return false;
        m_socketFolder = shortFolder;
        const std::string socket = m_socketFolder + "/bus";
        m_address = "unix:path=" + socket;
        // With --nofork the daemon remains the spawned process, so m_daemon is the pid to stop.
        m_daemon = childproc::Spawn({"dbus-daemon", "--session", "--nofork", "--address=" + m_address}, {},
                                    m_folder + "/dbus-daemon.log");
        // Connecting before the daemon has bound its socket would fail, so its file is awaited:
        // 300 tries of 200 ms, 60 seconds, or 240 in the sanitizer build.
        if (m_daemon <= 0 || !Eventually([&] { return std::filesystem::exists(socket); }))
            return false;
        // A connection of the service's own, apart from any bus the test process runs under. The
        // message bus flag makes GDBus say Hello to the daemon, which must come before a name can
        // be requested.
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
            m_address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        if (!bus)
            return false;
        // A context of its own, because the test's thread sits in polls and runs no main loop that
        // could dispatch calls.
        GMainContext* context = g_main_context_new();
        m_loop = g_main_loop_new(context, FALSE);
        std::promise<bool> served;
        std::future<bool> ready = served.get_future();
        // The object is registered in the thread's context, so its calls
        // arrive there.
        m_thread = std::thread([this, bus, context, &served] {
            // This must come before Serve: GDBus delivers an object's calls to the context that
            // was the thread's default when the object was registered. m_loop runs that same
            // context.
            g_main_context_push_thread_default(context);
            served.set_value(Serve(bus));
            g_main_loop_run(m_loop);
            g_main_context_pop_thread_default(context);
            // The thread releases the connection and the context that Start created; m_loop is
            // left to the destructor.
            g_object_unref(bus);
            g_main_context_unref(context);
        });
        // Waits for Serve's result, so its failure becomes Start's failure.
        return ready.get();
    }

    const std::string& Address() const { return m_address; }

    // "summary: body" of each notice so far.
    std::vector<std::string> Notices() const
    {
        // The handler appends on the service's thread while the test polls from its own, so the
        // caller gets a copy made under the lock.
        const std::lock_guard lock(m_mutex);
        return m_notices;
    }

private:
    // Runs on the service's thread. The object is registered before the name is requested, so
    // whoever sees the name owned can already call Notify.
    bool Serve(GDBusConnection* bus)
    {
        static const GDBusInterfaceVTable vtable{
            +[](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                GDBusMethodInvocation* invocation, gpointer data) {
                const gchar* summary = nullptr;
                const gchar* body = nullptr;
                // "&s" lends a pointer into the parameters instead of copying: nothing to free,
                // but the text has to be copied into a string before the call is answered.
                g_variant_get_child(parameters, 3, "&s", &summary);
                g_variant_get_child(parameters, 4, "&s", &body);
                auto* self = static_cast<NotificationService*>(data);
                {
                    const std::lock_guard lock(self->m_mutex);
                    self->m_notices.push_back(std::string(summary) + ": " + body);
                }
                // Answers with notification id 1 for every notice. This also uses up the
                // invocation, which must not be touched afterwards.
                g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 1u));
            },
            nullptr,
            nullptr,
            {}};
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kNotificationsXml, nullptr);
        if (!node)
            return false;
        // `this` reaches the handler as its data pointer, so the service must outlive the thread
        // that dispatches the calls. The registration keeps its own reference to the interface,
        // which is why the node can be released right after.
        const guint id = g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", node->interfaces[0],
                                                           &vtable, this, nullptr, nullptr);
        g_dbus_node_info_unref(node);
        if (id == 0)
            return false;
        // A synchronous call works here although the loop is not running yet: GDBus reads replies
        // on a worker thread. It gives up after 5 seconds.
        GVariant* reply =
            g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                        "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 0u),
                                        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        if (!reply)
            return false;
        guint result = 0;
        g_variant_get(reply, "(u)", &result);
        g_variant_unref(reply);
        // Being queued behind another owner also gets a reply, but a different code, and counts as
        // failure.
        return result == 1;  // DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER
    }

    // Holds the daemon's log only; the socket lives in m_socketFolder.
    std::string m_folder;
    std::string m_socketFolder;
    std::string m_address;
    pid_t m_daemon = -1;
    GMainLoop* m_loop = nullptr;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_notices;
};

// Each case starts the launcher on the session bus it needs.
class DownloadNotice : public LauncherTest {
protected:
    // The bus address is part of the launcher's environment, so each case starts it once that
    // address is known.
    bool StartsLauncher() const override { return false; }
    void PrepareDesktop() override
    {
        const std::string home = m_desktop.Home();
        std::filesystem::create_directories(home + "/config");
        std::filesystem::create_directories(m_downloads);
        // $HOME is written literally for the reader of the file to expand; with the launcher's
        // HOME at Home() it gives m_downloads.
        std::ofstream(home + "/config/user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n";
    }

    // The launcher on the session bus at `bus`; by default one that is not
    // there, so the notice cannot be a desktop notification whatever bus
    // the test itself runs under.
    void StartLauncher(std::string bus = "")
    {
        if (bus.empty())
            bus = "unix:path=" + m_desktop.WorkDir() + "/no-bus";
        ASSERT_TRUE(
            m_desktop.StartLauncher({"DBUS_SESSION_BUS_ADDRESS=" + bus, "XDG_RUNTIME_DIR=" + m_desktop.WorkDir()}))
            << m_desktop.Error();
    }

    std::optional<WindowGeometry> FeaturesShown()
    {
        const WindowGeometry main = StartPageShown();
        if (main.id.empty())
            return std::nullopt;
        OpenFeatures(main);
        return main;
    }

    // Clicks the download link until the chooser shows; its geometry.
    std::optional<WindowGeometry> ChooserShown(const WindowGeometry& main)
    {
        std::vector<WindowGeometry> dialogs;
        // Up to three clicks, each followed by a wait of 80 tries, 16 seconds (64 in the sanitizer
        // build). `dialogs` keeps what the last poll saw.
        EXPECT_TRUE(m_desktop.ClickUntil(main.x + kDownloadLinkX, main.y + kDownloadLinkY, [&] {
            return (dialogs = Dialogs(main)).size() == 1;
        })) << "no file chooser";
        // EXPECT_TRUE does not leave the function, so front() needs this check of its own.
        if (dialogs.size() != 1)
            return std::nullopt;
        return dialogs.front();
    }

    std::string m_downloads = m_desktop.Home() + "/Downloads";
};

TEST_F(DownloadNotice, TheChooserFitsOverItsWindowAndASavedFileIsAnnounced)
{
    StartLauncher();
    const auto main = FeaturesShown();
    ASSERT_TRUE(main.has_value());
    const auto chooser = ChooserShown(*main);
    ASSERT_TRUE(chooser.has_value());
    m_desktop.Screenshot("01-file-chooser");
    EXPECT_LE(chooser->width, main->width) << "the chooser is wider than its window";
    EXPECT_LE(chooser->height, main->height) << "the chooser is taller than its window";
    EXPECT_GE(chooser->x, main->x);
    EXPECT_GE(chooser->y, main->y);

    m_desktop.Key("ctrl+a");
    m_desktop.Type("saved.txt");
    m_desktop.Key("Return");
    // Polls for the full content, since the file may exist before all of it is written.
    ASSERT_TRUE(Eventually([&] { return childproc::ReadFile(m_downloads + "/saved.txt") == kPatchNotes; }))
        << "nothing saved";
    std::vector<WindowGeometry> notice;
    // The chooser may still be up and would count as the one dialog; the id tells the notice from
    // it.
    ASSERT_TRUE(Eventually([&] {
        notice = Dialogs(*main);
        return notice.size() == 1 && notice.front().id != chooser->id;
    })) << "no notice that the download finished";
    m_desktop.Screenshot("02-download-finished");
    m_desktop.Key("Return");
    EXPECT_TRUE(Eventually([&] { return Dialogs(*main).empty(); })) << "the notice stayed";
}

TEST_F(DownloadNotice, AFileThatCannotBeWrittenIsAnnouncedAsFailed)
{
    StartLauncher();
    const auto main = FeaturesShown();
    ASSERT_TRUE(main.has_value());
    const auto chooser = ChooserShown(*main);
    ASSERT_TRUE(chooser.has_value());
    // A folder nobody may write in, root included.
    m_desktop.Key("ctrl+a");
    // An absolute path makes the chooser's current folder irrelevant.
    m_desktop.Type("/proc/saved.txt");
    m_desktop.Key("Return");
    std::vector<WindowGeometry> notice;
    ASSERT_TRUE(Eventually([&] {
        notice = Dialogs(*main);
        return notice.size() == 1 && notice.front().id != chooser->id;
    })) << "no notice that the download failed";
    m_desktop.Screenshot("01-download-failed");
    // The folder was made in PrepareDesktop; is_empty would throw if it did not exist.
    EXPECT_TRUE(std::filesystem::is_empty(m_downloads)) << "something was written in the download folder";
    m_desktop.Key("Return");
    EXPECT_TRUE(Eventually([&] { return Dialogs(*main).empty(); })) << "the notice stayed";
}

TEST_F(DownloadNotice, WithANotificationServiceTheNoticeIsADesktopNotification)
{
    if (!childproc::OnPath("dbus-daemon"))
        GTEST_SKIP() << "dbus-daemon missing";
    // Started before the launcher, which needs the address in its environment.
    NotificationService service(m_desktop.WorkDir() + "/notifications");
    ASSERT_TRUE(service.Start()) << "no notification service; see dbus-daemon.log";
    StartLauncher(service.Address());
    const auto main = FeaturesShown();
    ASSERT_TRUE(main.has_value());
    const auto chooser = ChooserShown(*main);
    ASSERT_TRUE(chooser.has_value());
    m_desktop.Key("ctrl+a");
    m_desktop.Type("saved.txt");
    m_desktop.Key("Return");
    ASSERT_TRUE(Eventually([&] { return service.Notices().size() == 1; })) << "no notification";
    const std::string notice = service.Notices().front();
    EXPECT_NE(notice.find("Download finished"), std::string::npos) << notice;
    EXPECT_NE(notice.find("saved.txt"), std::string::npos) << notice;
    // Read once, without polling: the notice says the download has finished, so the whole file
    // must be there.
    EXPECT_EQ(childproc::ReadFile(m_downloads + "/saved.txt"), kPatchNotes);
    // Polled because the chooser itself may take a moment to close.
    EXPECT_TRUE(Eventually([&] { return Dialogs(*main).empty(); })) << "a dialog besides the notification";
}

}  // namespace
