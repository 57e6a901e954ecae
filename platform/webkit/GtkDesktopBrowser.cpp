/*
 * Turns a web address into an ordered list of ways to open it and walks that list without
 * blocking. BrowserWays builds the list; one heap-allocated Attempt then starts a way, watches its
 * process and moves on when it fails. Ownership of the Attempt goes from Next to the child watch
 * while a process runs, and OnExit takes it back to end or to go on. The callbacks need a running
 * GLib main loop, and an exhausted list ends in the dialog.
 */
#include "platform/webkit/GtkDesktopBrowser.h"

#include <gio/gdesktopappinfo.h>
#include <gtk/gtk.h>

#include <memory>
#include <optional>

namespace web {
namespace {

// The word with each "%s" replaced by the address and "%%" by "%"; sets
// `used` when the address went in.
std::string Substitute(std::string_view word, std::string_view url, bool& used)
{
    std::string out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // A '%' before another character, or at the end of the word, stays as it is. Both
        // characters of a recognised pair are consumed together, so "%%s" gives the text "%s" and
        // not the address.
        if (word[i] == '%' && i + 1 < word.size() && (word[i + 1] == 's' || word[i + 1] == '%')) {
            if (word[i + 1] == 's') {
                out += url;
                used = true;
            } else {
                out += '%';
            }
            ++i;
        } else {
            out += word[i];
        }
    }
    return out;
}

}  // namespace

bool IsWebAddress(std::string_view url)
{
    const std::string text(url);
    GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri)
        return false;
    const char* scheme = g_uri_get_scheme(uri);
    const char* host = g_uri_get_host(uri);
    // The host can be null ("https:foo") or empty, so both are tested. The strings belong to the
    // parsed URI, so the answer is worked out before it is released.
    const bool web = scheme && (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0) &&
                     host && *host;
    g_uri_unref(uri);
    return web;
}

std::vector<std::vector<std::string>> BrowserCommands(std::string_view browserVariable, std::string_view url)
{
    std::vector<std::vector<std::string>> commands;
    std::size_t start = 0;
    // With "a:b" the entries start at 0 and 2, and start then becomes 4, past the size of 3, which
    // ends the loop. An empty value makes one pass whose entry is rejected below.
    while (start <= browserVariable.size()) {
        std::size_t end = browserVariable.find(':', start);
        if (end == std::string_view::npos)
            end = browserVariable.size();
        const std::string entry(browserVariable.substr(start, end - start));
        start = end + 1;
        gint argc = 0;
        gchar** argv = nullptr;
        // Splitting also fails on an empty or blank entry, as in "a::b"; that entry alone is
        // dropped and argv holds nothing to free.
        if (!g_shell_parse_argv(entry.c_str(), &argc, &argv, nullptr))
            continue;
        std::vector<std::string> command;
        bool used = false;
        command.reserve(static_cast<std::size_t>(argc));
        for (gint i = 0; i < argc; ++i)
            command.push_back(Substitute(argv[i], url, used));
        g_strfreev(argv);
        if (command.empty())
            continue;
        // "prog --new %s" is complete as it is, while "prog 100%%" becomes "prog", "100%" and the
        // address, since "%%" does not count as a use.
        if (!used)
            command.emplace_back(url);
        commands.push_back(std::move(command));
    }
    return commands;
}

std::vector<BrowserWay> BrowserWays(const char* browserVariable, std::string_view url)
{
    std::vector<BrowserWay> ways;
    if (browserVariable) {
        for (auto& command : BrowserCommands(browserVariable, url))
            ways.push_back({BrowserWay::Kind::Command, std::move(command)});
    }
    // These two follow whatever the variable gave, so the list has at least two ways. This one
    // carries no command: LaunchDefault works from the address itself.
    ways.push_back({BrowserWay::Kind::DesktopDefault, {}});
    ways.push_back({BrowserWay::Kind::Command, {"xdg-open", std::string(url)}});
    return ways;
}

namespace {

// A process that has run this long without failing is a browser at work;
// how it ends later is the user's business.
constexpr guint kSettleSeconds = 10;

// The last resort: the address in a field the user can copy it from.
void ShowAddressDialog(const std::string& url, GtkWindow* parent)
{
    const char* title = parent ? gtk_window_get_title(parent) : nullptr;
    GtkWidget* dialog =
        gtk_dialog_new_with_buttons(title ? title : "", parent, GTK_DIALOG_DESTROY_WITH_PARENT, "复制 _Copy",
                                    GTK_RESPONSE_ACCEPT, "关闭 _Close", GTK_RESPONSE_CLOSE, nullptr);
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    GtkWidget* box = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    gtk_container_set_border_width(GTK_CONTAINER(box), 12);
    gtk_box_set_spacing(GTK_BOX(box), 8);
    GtkWidget* label = gtk_label_new("没有浏览器能打开此地址，请复制后在浏览器中打开。\n"
                                     "No web browser could open this address: copy it into a browser.");
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    GtkWidget* entry = gtk_entry_new();
    gtk_entry_set_text(GTK_ENTRY(entry), url.c_str());
    gtk_editable_set_editable(GTK_EDITABLE(entry), FALSE);
    gtk_entry_set_width_chars(GTK_ENTRY(entry), 48);
    gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), entry, FALSE, FALSE, 0);
    // The entry is a child of the dialog, so it is still alive here as long as its text is read
    // before the dialog is destroyed. Any response, closing the window included, destroys the
    // dialog.
    g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* d, gint response, gpointer field) {
                         if (response == GTK_RESPONSE_ACCEPT) {
                             const gchar* text = gtk_entry_get_text(GTK_ENTRY(field));
                             gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text, -1);
                             // Filling the primary selection too lets a middle click paste the
                             // address as well as Ctrl+V.
                             gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_PRIMARY), text, -1);
                         }
                         gtk_widget_destroy(GTK_WIDGET(d));
                     }),
                     entry);
    gtk_widget_show_all(dialog);
    gtk_widget_grab_focus(entry);
    gtk_editable_select_region(GTK_EDITABLE(entry), 0, -1);
    gtk_window_present(GTK_WINDOW(dialog));
}

// The ways for one address, tried one after the other while the loop runs;
// it deletes itself once one works or the dialog shows.
class Attempt {
public:
    Attempt(std::string url, GtkWindow* parent, std::vector<BrowserWay> ways)
        : m_url(std::move(url)),
          m_parent(parent),
          m_ways(std::move(ways))
    {
        // The window may close while a process is being watched. GObject then sets m_parent to
        // null, and a later dialog simply has no parent. It writes to the address of this member,
        // so an Attempt must not be copied or moved.
        if (m_parent)
            g_object_add_weak_pointer(G_OBJECT(m_parent), reinterpret_cast<gpointer*>(&m_parent));
    }
    ~Attempt()
    {
        // A timer or weak pointer left behind would reach into the deleted object.
        if (m_settle)
            g_source_remove(m_settle);
        if (m_parent)
            g_object_remove_weak_pointer(G_OBJECT(m_parent), reinterpret_cast<gpointer*>(&m_parent));
    }
    Attempt(const Attempt&) = delete;
    Attempt& operator=(const Attempt&) = delete;

    // Tries the ways from the next one on until one is under way.
    static void Next(std::unique_ptr<Attempt> attempt)
    {
        // m_next advances before the way is tried, so a call from OnExit resumes after the failed
        // one. A way that cannot start is passed over at once, in this same loop.
        while (attempt->m_next < attempt->m_ways.size()) {
            const BrowserWay& way = attempt->m_ways[attempt->m_next++];
            const std::optional<GPid> pid =
                way.kind == BrowserWay::Kind::Command ? Spawn(way.command) : LaunchDefault(attempt->m_url);
            if (!pid)
                continue;
            if (*pid == 0)
                return;  // Handed to a service that reports no process.
            // From here the child watch owns the attempt; the timer merely borrows it. Both
            // callbacks run from the loop, so m_settle is set before either can look at it.
            Attempt* watched = attempt.release();
            g_child_watch_add(*pid, OnExit, watched);
            watched->m_settle = g_timeout_add_seconds(kSettleSeconds, OnSettled, watched);
            return;
        }
        ShowAddressDialog(attempt->m_url, attempt->m_parent);
    }

private:
    // The process started, or nullopt when none could be.
    static std::optional<GPid> Spawn(const std::vector<std::string>& command)
    {
        // The pointers borrow the words of the command, which outlive the call; GLib wants the
        // list to end in null.
        std::vector<gchar*> argv;
        argv.reserve(command.size() + 1);
        for (const auto& word : command)
            argv.push_back(const_cast<gchar*>(word.c_str()));
        argv.push_back(nullptr);
        GPid pid = 0;
        // Without G_SPAWN_DO_NOT_REAP_CHILD GLib would reap the child itself and the watch could
        // not learn its exit status. The path search finds bare names such as xdg-open.
        if (!g_spawn_async(nullptr, argv.data(), nullptr,
                           static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr, nullptr,
                           &pid, nullptr))
            return std::nullopt;
        return pid;
    }

    // The default handler's process, 0 when it was started without one
    // (activated through D-Bus), nullopt when there is none or it failed.
    static std::optional<GPid> LaunchDefault(const std::string& url)
    {
        gchar* scheme = g_uri_parse_scheme(url.c_str());
        GAppInfo* app = scheme ? g_app_info_get_default_for_uri_scheme(scheme) : nullptr;
        g_free(scheme);
        if (!app)
            return std::nullopt;
        std::optional<GPid> result;
        if (G_IS_DESKTOP_APP_INFO(app)) {
            // A one-element list on the stack is enough for the call and needs no freeing.
            GList uris{const_cast<gchar*>(url.c_str()), nullptr, nullptr};
            GdkAppLaunchContext* context = gdk_display_get_app_launch_context(gdk_display_get_default());
            GPid pid = 0;
            // Runs when a process is spawned; otherwise pid keeps its 0, which Next takes as
            // success with nothing to watch.
            const auto onPid =
                +[](GDesktopAppInfo*, GPid started, gpointer out) { *static_cast<GPid*>(out) = started; };
            if (g_desktop_app_info_launch_uris_as_manager(
                    G_DESKTOP_APP_INFO(app), &uris, G_APP_LAUNCH_CONTEXT(context),
                    static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr, nullptr, onPid,
                    &pid, nullptr))
                result = pid;
            g_object_unref(context);
        } else if (GList uris{const_cast<gchar*>(url.c_str()), nullptr, nullptr};
                   g_app_info_launch_uris(app, &uris, nullptr, nullptr)) {
            result = 0;
        }
        g_object_unref(app);
        return result;
    }

    static void OnExit(GPid pid, gint status, gpointer data)
    {
        g_spawn_close_pid(pid);
        std::unique_ptr<Attempt> attempt(static_cast<Attempt*>(data));
        // Exit status 1 after 2 seconds moves on to the next way; the same status after a minute
        // ends the attempt, as does status 0 at any time, such as from a launcher that hands the
        // address over and quits.
        if (attempt->m_settled || g_spawn_check_wait_status(status, nullptr))
            return;
        // The old timer must go before Next starts another process, or it would mark that one as
        // settled too early.
        if (attempt->m_settle)
            g_source_remove(attempt->m_settle);
        attempt->m_settle = 0;
        Next(std::move(attempt));
    }

    static gboolean OnSettled(gpointer data)
    {
        auto* attempt = static_cast<Attempt*>(data);
        // Returning G_SOURCE_REMOVE destroys the source, so its id is forgotten lest the
        // destructor remove it again. The attempt itself stays until the process exits.
        attempt->m_settle = 0;
        attempt->m_settled = true;
        return G_SOURCE_REMOVE;
    }

    std::string m_url;
    GtkWindow* m_parent;
    std::vector<BrowserWay> m_ways;
    std::size_t m_next = 0;
    guint m_settle = 0;
    bool m_settled = false;
};

}  // namespace

void OpenInDesktopBrowser(const std::string& url, GtkWindow* parent)
{
    if (!IsWebAddress(url))
        return;
    // A variable that is set but empty counts as unset.
    const char* variable = g_getenv("BROWSER");
    Attempt::Next(std::make_unique<Attempt>(url, parent, BrowserWays(variable && *variable ? variable : nullptr, url)));
}

}  // namespace web
