/*
 * Shows a page's script dialogs as GTK message dialogs without blocking the caller. OnScriptDialog
 * takes a reference on WebKit's dialog, which keeps the page waiting after the handler returns,
 * and stores it in a Pending. A response is recorded by OnResponse, which then destroys the
 * window; the parent's end or the owner's destructor destroys it without one. Both ways meet in
 * OnDestroy, which answers the page and frees the Pending.
 */
#include "platform/gtk/WebKitScriptDialogs.h"

#include <webkit2/webkit2.h>

#include <optional>
#include <string>

namespace web {

// One per open dialog, deleted by its window's destroy handler. `owner` stays valid that long
// because the owner's destructor destroys every open window first.
struct WebKitScriptDialogs::Pending {
    WebKitScriptDialogs* owner = nullptr;
    WebKitScriptDialog* dialog = nullptr;
    GtkWidget* window = nullptr;
    GtkWidget* entry = nullptr;
    // Stays empty when the window goes without a response, which counts as cancelled.
    std::optional<int> response;
    std::string text;

    static gboolean OnScriptDialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer data);
    static void OnResponse(GtkDialog*, gint response, gpointer data);
    static void OnDestroy(GtkWidget*, gpointer data);
};

WebKitScriptDialogs::WebKitScriptDialogs(WebKitWebView* view) : m_view(WEBKIT_WEB_VIEW(g_object_ref(view)))
{
    g_signal_connect(m_view, "script-dialog", G_CALLBACK(Pending::OnScriptDialog), this);
}

WebKitScriptDialogs::~WebKitScriptDialogs()
{
    // Disconnecting first keeps new dialogs from joining the set while it is emptied.
    g_signal_handlers_disconnect_by_data(m_view, this);
    // Each one answers its page as cancelled and leaves the set.
    while (!m_open.empty())
        gtk_widget_destroy(*m_open.begin());
    g_object_unref(m_view);
}

gboolean WebKitScriptDialogs::Pending::OnScriptDialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer data)
{
    auto* owner = static_cast<WebKitScriptDialogs*>(data);
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
    // Nobody could answer it: handled without a dialog, as cancelled.
    if (!gtk_widget_is_toplevel(top) || !gtk_widget_get_visible(top))
        return TRUE;
    GtkWindow* parent = GTK_WINDOW(top);
    const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
    const bool question = type != WEBKIT_SCRIPT_DIALOG_ALERT;
    // The "%s" keeps a % in the page's message from being read as a format.
    GtkWidget* window = gtk_message_dialog_new(
        parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
        question ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO, question ? GTK_BUTTONS_OK_CANCEL : GTK_BUTTONS_OK, "%s",
        webkit_script_dialog_get_message(dialog));
    const char* caption = gtk_window_get_title(parent);
    gtk_window_set_title(GTK_WINDOW(window), caption ? caption : "");
    // Wide enough for the caption in a window manager's title bar.
    gtk_window_set_default_size(GTK_WINDOW(window), 360, -1);
    gtk_dialog_set_default_response(GTK_DIALOG(window), GTK_RESPONSE_OK);

    auto* pending = new Pending;
    pending->owner = owner;
    pending->dialog = webkit_script_dialog_ref(dialog);
    pending->window = window;
    if (type == WEBKIT_SCRIPT_DIALOG_PROMPT) {
        pending->entry = gtk_entry_new();
        gtk_entry_set_text(GTK_ENTRY(pending->entry), webkit_script_dialog_prompt_get_default_text(dialog));
        // Enter in the field then gives the default response, OK.
        gtk_entry_set_activates_default(GTK_ENTRY(pending->entry), TRUE);
        gtk_box_pack_end(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(window))), pending->entry, FALSE, FALSE, 6);
        gtk_widget_show(pending->entry);
    }
    owner->m_open.insert(window);
    g_signal_connect(window, "response", G_CALLBACK(OnResponse), pending);
    g_signal_connect(window, "destroy", G_CALLBACK(OnDestroy), pending);
    gtk_window_present(GTK_WINDOW(window));
    return TRUE;
}

void WebKitScriptDialogs::Pending::OnResponse(GtkDialog*, gint response, gpointer data)
{
    auto* pending = static_cast<Pending*>(data);
    pending->response = response;
    // Copied now, because the entry is gone with the window by the time OnDestroy needs the text.
    if (pending->entry)
        pending->text = gtk_entry_get_text(GTK_ENTRY(pending->entry));
    // This runs OnDestroy before it returns, which deletes `pending`; nothing may use it
    // afterwards.
    gtk_widget_destroy(pending->window);
}

void WebKitScriptDialogs::Pending::OnDestroy(GtkWidget*, gpointer data)
{
    auto* pending = static_cast<Pending*>(data);
    // Only OK confirms: an empty response compares unequal, and so does the one GTK sends when the
    // title bar closes the dialog.
    const bool ok = pending->response == GTK_RESPONSE_OK;
    switch (webkit_script_dialog_get_dialog_type(pending->dialog)) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        webkit_script_dialog_confirm_set_confirmed(pending->dialog, ok);
        break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
        // Without a text the page's prompt returns null, as on Cancel.
        if (ok && pending->entry)
            webkit_script_dialog_prompt_set_text(pending->dialog, pending->text.c_str());
        break;
    default:
        break;
    }
    // The answer must be set before this call, which lets the page go on.
    webkit_script_dialog_close(pending->dialog);
    webkit_script_dialog_unref(pending->dialog);
    pending->owner->m_open.erase(pending->window);
    delete pending;
}

}  // namespace web
