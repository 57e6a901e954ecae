/*
 * Shows a web view's script dialogs as GTK dialogs without blocking for the answer. OnScriptDialog
 * puts the request in a heap-allocated Pending and returns at once; OnResponse later copies the
 * user's choice and destroys the window; OnDestroy, reached however the window goes, answers the
 * page and deletes the Pending. The owner's m_stopped and m_lastClosed carry over from one dialog
 * to the next until another page is committed.
 */
#include "platform/webkit/WebKitScriptDialogs.h"

#include "platform/webkit/WebKitShownWindow.h"

#include <webkit2/webkit2.h>

#include <optional>
#include <string>

namespace web {

// One dialog on screen. The raw owner pointer holds because the owner's destructor destroys every
// window still in m_open before it returns; entry and stop belong to the window and stay null when
// the dialog has no such widget.
struct WebKitScriptDialogs::Pending {
    WebKitScriptDialogs* owner = nullptr;
    WebKitScriptDialog* dialog = nullptr;
    GtkWidget* window = nullptr;
    GtkWidget* entry = nullptr;
    GtkWidget* stop = nullptr;
    std::optional<int> response;
    bool stopChosen = false;
    std::string text;

    static gboolean OnScriptDialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer data);
    static void OnResponse(GtkDialog*, gint response, gpointer data);
    static void OnDestroy(GtkWidget*, gpointer data);
};

// The reference keeps the view alive until the destructor has taken these handlers off it.
WebKitScriptDialogs::WebKitScriptDialogs(WebKitWebView* view) : m_view(WEBKIT_WEB_VIEW(g_object_ref(view)))
{
    g_signal_connect(m_view, "script-dialog", G_CALLBACK(Pending::OnScriptDialog), this);
    g_signal_connect(m_view, "load-changed", G_CALLBACK(OnLoadChanged), this);
}

void WebKitScriptDialogs::OnLoadChanged(WebKitWebView*, int event, void* data)
{
    // Until the commit the old page is still in the view, so its stop keeps holding while the next
    // load merely starts.
    if (event != WEBKIT_LOAD_COMMITTED)
        return;
    auto* self = static_cast<WebKitScriptDialogs*>(data);
    self->m_stopped = false;
    self->m_lastClosed = 0;
}

WebKitScriptDialogs::~WebKitScriptDialogs()
{
    // Comes first, so that a dialog asked for while the loop below answers the open ones can't add
    // to m_open.
    g_signal_handlers_disconnect_by_data(m_view, this);
    // Each one answers its page as cancelled and leaves the set.
    while (!m_open.empty())
        gtk_widget_destroy(*m_open.begin());
    g_object_unref(m_view);
}

gboolean WebKitScriptDialogs::Pending::OnScriptDialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer data)
{
    auto* owner = static_cast<WebKitScriptDialogs*>(data);
    GtkWindow* parent = ShownWindowOf(view);
    // Nobody could answer it: handled without a dialog, as cancelled.
    if (!parent)
        return TRUE;
    const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
    // The question before leaving a page is the player's way out, never stopped.
    const bool leaving = type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM;
    if (owner->m_stopped && !leaving)
        return TRUE;
    // Both times are in microseconds, so 5 seconds become 5000000: a request 3000000 after the
    // last close offers the box, one exactly 5000000 after it doesn't.
    const std::int64_t burst = std::chrono::duration_cast<std::chrono::microseconds>(kBurst).count();
    const bool offerStop = !leaving && owner->m_lastClosed != 0 && g_get_monotonic_time() - owner->m_lastClosed < burst;
    const bool question = type != WEBKIT_SCRIPT_DIALOG_ALERT;
    // The message is an argument of "%s", so a percent sign in the page's text is shown, not read
    // as a format.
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
    // Keeps the request usable after this handler returns; OnDestroy drops the reference.
    pending->dialog = webkit_script_dialog_ref(dialog);
    pending->window = window;
    if (type == WEBKIT_SCRIPT_DIALOG_PROMPT) {
        pending->entry = gtk_entry_new();
        gtk_entry_set_text(GTK_ENTRY(pending->entry), webkit_script_dialog_prompt_get_default_text(dialog));
        gtk_entry_set_activates_default(GTK_ENTRY(pending->entry), TRUE);
        gtk_box_pack_end(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(window))), pending->entry, FALSE, FALSE, 6);
        gtk_widget_show(pending->entry);
    }
    if (offerStop) {
        pending->stop = gtk_check_button_new_with_mnemonic("_Stop this page's dialogs · 不再显示此页面的对话框");
        gtk_box_pack_end(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(window))), pending->stop, FALSE, FALSE, 6);
        gtk_widget_show(pending->stop);
        // The keys stay where they are without it: Return answers, a
        // prompt's text goes to its field; the box takes Alt+S or a click.
        gtk_widget_grab_focus(pending->entry ? pending->entry
                                             : gtk_dialog_get_widget_for_response(GTK_DIALOG(window), GTK_RESPONSE_OK));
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
    // Copied while the dialog is whole, so OnDestroy needs nothing from its widgets.
    if (pending->entry)
        pending->text = gtk_entry_get_text(GTK_ENTRY(pending->entry));
    // Read whatever the response was, so a ticked box counts with Cancel too.
    pending->stopChosen = pending->stop && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(pending->stop));
    // Runs OnDestroy before returning, which deletes pending; nothing may use it afterwards.
    gtk_widget_destroy(pending->window);
}

void WebKitScriptDialogs::Pending::OnDestroy(GtkWidget*, gpointer data)
{
    auto* pending = static_cast<Pending*>(data);
    // An empty response, from a window destroyed without an answer, never equals GTK_RESPONSE_OK
    // and so counts as cancelled.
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
    // Before the page goes on, so the next dialog it asks for sees both.
    if (pending->stopChosen)
        pending->owner->m_stopped = true;
    pending->owner->m_lastClosed = g_get_monotonic_time();
    webkit_script_dialog_close(pending->dialog);
    webkit_script_dialog_unref(pending->dialog);
    // The destructor's loop ends only because each destroyed window leaves the set here.
    pending->owner->m_open.erase(pending->window);
    delete pending;
}

}  // namespace web
