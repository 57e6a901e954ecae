#include "platform/webkit/WebKitDownloadNotice.h"

#include <gtk/gtk.h>

namespace web {
namespace {

// The application id the notifications go out under, the one of the
// launcher's AppStream metadata.
constexpr const char* kApplicationId = "org.varnek.launcher";

// Whether the session has a bus at all, asked without GIO's autolaunch,
// which would start a bus of its own for a session that has none.
bool SessionBusAddressKnown()
{
    if (const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return true;
    gchar* socket = g_build_filename(g_get_user_runtime_dir(), "bus", nullptr);
    const bool exists = g_file_test(socket, G_FILE_TEST_EXISTS);
    g_free(socket);
    return exists;
}

bool NameHasOwner(GDBusConnection* bus, const char* name)
{
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
    if (!reply)
        return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

// The application notifications are sent through, registered on the
// session bus once a service is there to show them; null otherwise.
GApplication* NotifyingApplication()
{
    if (!SessionBusAddressKnown())
        return nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus)
        return nullptr;
    const bool service =
        NameHasOwner(bus, "org.freedesktop.Notifications") || NameHasOwner(bus, "org.gtk.Notifications");
    g_object_unref(bus);
    if (!service)
        return nullptr;
    static GApplication* const application = [] {
        GApplication* app = g_application_new(kApplicationId, G_APPLICATION_NON_UNIQUE);
        // A click on a notice activates the application; the launcher's
        // windows are already where the player left them.
        g_signal_connect(app, "activate", G_CALLBACK(+[](GApplication*, gpointer) {}), nullptr);
        if (!g_application_register(app, nullptr, nullptr)) {
            g_object_unref(app);
            return static_cast<GApplication*>(nullptr);
        }
        return app;
    }();
    return application;
}

void ShowNoticeDialog(GtkWindow* parent, const DownloadNoticeText& notice)
{
    if (parent && !gtk_widget_get_visible(GTK_WIDGET(parent)))
        parent = nullptr;
    // Modal as the chooser before it was, so the keys go to it.
    GtkWidget* dialog =
        gtk_message_dialog_new(parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                               GTK_MESSAGE_INFO, GTK_BUTTONS_OK, "%s", notice.title.c_str());
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", notice.body.c_str());
    const char* title = parent ? gtk_window_get_title(parent) : nullptr;
    gtk_window_set_title(GTK_WINDOW(dialog), title ? title : "");
    g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
    gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace

DownloadNoticeText DownloadNotice(DownloadEnd end, const std::string& file, const std::string& folder,
                                  const std::string& reason)
{
    if (end == DownloadEnd::Finished)
        return {"下载完成 · Download finished", file + "\n已保存到 · Saved in " + folder};
    return {"下载失败 · Download failed",
            file + "\n未保存 · Not saved" + (reason.empty() ? std::string() : ": " + reason)};
}

void TellDownloadEnded(GtkWindow* parent, const DownloadNoticeText& notice)
{
    if (GApplication* application = NotifyingApplication()) {
        GNotification* notification = g_notification_new(notice.title.c_str());
        g_notification_set_body(notification, notice.body.c_str());
        // Each download its own notice: a second one does not replace it.
        static unsigned counter = 0;
        gchar* id = g_strdup_printf("download-%u", ++counter);
        g_application_send_notification(application, id, notification);
        g_free(id);
        g_object_unref(notification);
        return;
    }
    ShowNoticeDialog(parent, notice);
}

}  // namespace web
