#include "platform/webkit/WebKitDownloads.h"

#include "platform/webkit/WebKitDownloadNotice.h"
#include "platform/webkit/WebKitShownWindow.h"

#include <glib/gstdio.h>
#include <webkit2/webkit2.h>

namespace web {
namespace {

constexpr const char* kWatched = "varnek-downloads";
constexpr const char* kPlaced = "varnek-download-placed";
constexpr const char* kFailed = "varnek-download-failed";
// The destination's path, when the download is the one to make that file.
constexpr const char* kOwnFile = "varnek-download-own-file";
constexpr std::size_t kMaxNameBytes = 200;
// The chooser's size: GTK's own guess, from the font, is larger than the
// launcher's windows; this one fits over them.
constexpr int kChooserWidth = 760;
constexpr int kChooserHeight = 480;

std::string DownloadFolder()
{
    const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    if (folder && g_file_test(folder, G_FILE_TEST_IS_DIR))
        return folder;
    return g_get_home_dir();
}

void TellEnded(WebKitDownload* download, DownloadEnd end, const std::string& reason)
{
    const char* uri = webkit_download_get_destination(download);
    gchar* path = uri ? g_filename_from_uri(uri, nullptr, nullptr) : nullptr;
    gchar* folder = path ? g_path_get_dirname(path) : nullptr;
    gchar* file = path ? g_filename_display_basename(path) : g_strdup("");
    gchar* folderName = folder ? g_filename_display_name(folder) : g_strdup("");
    TellDownloadEnded(ShownWindowOf(webkit_download_get_web_view(download)),
                      DownloadNotice(end, file, folderName, reason));
    g_free(folderName);
    g_free(file);
    g_free(folder);
    g_free(path);
}

// Also emitted after a failure, which has had its notice.
void OnDownloadFinished(WebKitDownload* download, gpointer)
{
    if (!g_object_get_data(G_OBJECT(download), kFailed))
        TellEnded(download, DownloadEnd::Finished, "");
}

// Centred over its window at the launcher's size.
void PlaceChooser(GtkWidget* chooser, gpointer)
{
    GtkWindow* window = GTK_WINDOW(chooser);
    gtk_window_resize(window, kChooserWidth, kChooserHeight);
    GtkWindow* parent = gtk_window_get_transient_for(window);
    if (!parent)
        return;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    gtk_window_get_position(parent, &x, &y);
    gtk_window_get_size(parent, &width, &height);
    gtk_window_move(window, x + (width - kChooserWidth) / 2, y + (height - kChooserHeight) / 2);
}

void OnChooserResponse(GtkDialog* chooser, gint response, gpointer data)
{
    auto* download = static_cast<WebKitDownload*>(data);
    gchar* uri = response == GTK_RESPONSE_ACCEPT ? gtk_file_chooser_get_uri(GTK_FILE_CHOOSER(chooser)) : nullptr;
    // The destroy handler must not cancel a download that was just given
    // its place.
    g_object_set_data(G_OBJECT(chooser), kPlaced, uri ? chooser : nullptr);
    if (uri) {
        // A file that was there before is the user's, even once replaced.
        gchar* path = g_filename_from_uri(uri, nullptr, nullptr);
        if (path && !g_file_test(path, G_FILE_TEST_EXISTS))
            g_object_set_data_full(G_OBJECT(download), kOwnFile, g_strdup(path), g_free);
        g_free(path);
        // The chooser has asked about replacing an existing file.
        webkit_download_set_allow_overwrite(download, TRUE);
        g_signal_connect(download, "finished", G_CALLBACK(OnDownloadFinished), nullptr);
        webkit_download_set_destination(download, uri);
        g_free(uri);
    }
    gtk_widget_destroy(GTK_WIDGET(chooser));
}

// Closed without a place, by Cancel, Esc or with its window: nothing is
// written.
void OnChooserDestroy(GtkWidget* chooser, gpointer data)
{
    auto* download = static_cast<WebKitDownload*>(data);
    if (!g_object_get_data(G_OBJECT(chooser), kPlaced))
        webkit_download_cancel(download);
    g_object_unref(download);
}

gboolean OnDecideDestination(WebKitDownload* download, const gchar* suggested, gpointer)
{
    GtkWindow* top = ShownWindowOf(webkit_download_get_web_view(download));
    if (!top) {
        webkit_download_cancel(download);
        return TRUE;
    }
    GtkWidget* chooser =
        gtk_file_chooser_dialog_new(gtk_window_get_title(top), top, GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel",
                                    GTK_RESPONSE_CANCEL, "_Save", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_window_set_modal(GTK_WINDOW(chooser), TRUE);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(chooser), TRUE);
    // The chooser sizes itself as it maps; this comes after.
    g_signal_connect_after(chooser, "map", G_CALLBACK(PlaceChooser), nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
    GtkFileChooser* files = GTK_FILE_CHOOSER(chooser);
    gtk_file_chooser_set_do_overwrite_confirmation(files, TRUE);
    gtk_file_chooser_set_local_only(files, TRUE);
    gtk_file_chooser_set_current_folder(files, DownloadFolder().c_str());
    gtk_file_chooser_set_current_name(files, SafeDownloadName(suggested ? suggested : "").c_str());
    g_object_ref(download);
    g_signal_connect(chooser, "response", G_CALLBACK(OnChooserResponse), download);
    g_signal_connect(chooser, "destroy", G_CALLBACK(OnChooserDestroy), download);
    gtk_window_present(GTK_WINDOW(chooser));
    // The download waits, writing nothing, until it has a destination.
    return TRUE;
}

// What a failed download wrote goes: the engine's file of the part received
// and the destination, when the download made it.
void RemovePartialFiles(WebKitDownload* download)
{
    const char* destination = webkit_download_get_destination(download);
    gchar* path = destination ? g_filename_from_uri(destination, nullptr, nullptr) : nullptr;
    if (path) {
        gchar* part = g_strconcat(path, ".wkdownload", nullptr);
        g_unlink(part);
        g_free(part);
    }
    if (const auto* own = static_cast<const char*>(g_object_get_data(G_OBJECT(download), kOwnFile)))
        g_unlink(own);
    g_free(path);
}

// Told over the window the download came from, since nothing else shows
// that it ended; a cancel (the user's, or the launcher's own) says nothing.
void OnDownloadFailed(WebKitDownload* download, GError* error, gpointer)
{
    g_object_set_data(G_OBJECT(download), kFailed, download);
    if (g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER))
        return;
    RemovePartialFiles(download);
    TellEnded(download, DownloadEnd::Failed, error ? error->message : "");
}

void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer)
{
    g_signal_connect(download, "decide-destination", G_CALLBACK(OnDecideDestination), nullptr);
    g_signal_connect(download, "failed", G_CALLBACK(OnDownloadFailed), nullptr);
}

}  // namespace

void WatchDownloads(WebKitWebContext* context)
{
    if (!context || g_object_get_data(G_OBJECT(context), kWatched))
        return;
    g_object_set_data(G_OBJECT(context), kWatched, context);
    g_signal_connect(context, "download-started", G_CALLBACK(OnDownloadStarted), nullptr);
}

std::string SafeDownloadName(std::string_view suggested)
{
    const std::size_t slash = suggested.find_last_of("/\\");
    const std::string last(slash == std::string_view::npos ? suggested : suggested.substr(slash + 1));
    gchar* valid = g_utf8_make_valid(last.c_str(), static_cast<gssize>(last.size()));
    std::string name;
    for (const char* p = valid; *p;) {
        const char* next = g_utf8_next_char(p);
        const gunichar c = g_utf8_get_char(p);
        if (!g_unichar_iscntrl(c) && c != 0x2028 && c != 0x2029)
            name.append(p, static_cast<std::size_t>(next - p));
        p = next;
    }
    g_free(valid);
    const auto blank = [](char c) { return c == ' ' || c == '.'; };
    while (!name.empty() && blank(name.front()))
        name.erase(name.begin());
    while (!name.empty() && blank(name.back()))
        name.pop_back();
    if (name.size() > kMaxNameBytes) {
        // Cut at a character boundary.
        std::size_t cut = kMaxNameBytes;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return name.empty() ? "download" : name;
}

}  // namespace web
