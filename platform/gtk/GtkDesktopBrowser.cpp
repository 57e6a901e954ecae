/*
 * Turns the BROWSER variable and an address into argument lists and starts the first that spawns,
 * falling back to GTK's launcher. OpenInDesktopBrowser drops an address that fails IsWebAddress
 * before building a command. BrowserCommands splits each entry into words before substituting the
 * address, so quotes or spaces in the address are not parsed as shell syntax.
 */
#include "platform/gtk/GtkDesktopBrowser.h"

#include <gtk/gtk.h>

namespace web {
namespace {

// The word with each "%s" replaced by the address and "%%" by "%"; sets
// `used` when the address went in.
std::string Substitute(std::string_view word, std::string_view url, bool& used)
{
    std::string out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // Both characters of a pair are consumed, so the second '%' of "%%" cannot start another:
        // with address U, "a%%s%s" gives "a%sU". Any other '%' is copied as it stands.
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
    // The scheme is compared without regard to case; both strings belong to `uri`, so they are
    // tested before the unref.
    const bool web = scheme && (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0) &&
                     host && *host;
    g_uri_unref(uri);
    return web;
}

std::vector<std::vector<std::string>> BrowserCommands(std::string_view browserVariable, std::string_view url)
{
    std::vector<std::vector<std::string>> commands;
    std::size_t start = 0;
    // For "a:b" start goes 0, 2, 4 and the loop ends. An empty entry, as between two colons, fails
    // to split and is skipped.
    while (start <= browserVariable.size()) {
        std::size_t end = browserVariable.find(':', start);
        if (end == std::string_view::npos)
            end = browserVariable.size();
        const std::string entry(browserVariable.substr(start, end - start));
        start = end + 1;
        gint argc = 0;
        gchar** argv = nullptr;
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
        if (!used)
            command.emplace_back(url);
        commands.push_back(std::move(command));
    }
    return commands;
}

void OpenInDesktopBrowser(const std::string& url, GtkWindow* parent)
{
    if (!IsWebAddress(url))
        return;
    if (const char* variable = g_getenv("BROWSER"); variable && *variable) {
        for (const auto& command : BrowserCommands(variable, url)) {
            // These pointers borrow from `command`, which outlives the spawn call; the array must
            // end in a null pointer.
            std::vector<gchar*> argv;
            argv.reserve(command.size() + 1);
            for (const auto& word : command)
                argv.push_back(const_cast<gchar*>(word.c_str()));
            argv.push_back(nullptr);
            // Without DO_NOT_REAP_CHILD the child is reaped for us (GLib
            // starts it from an intermediate process), so none is left over.
            if (g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr))
                return;
        }
    }
    gtk_show_uri_on_window(parent, url.c_str(), GDK_CURRENT_TIME, nullptr);
}

}  // namespace web
