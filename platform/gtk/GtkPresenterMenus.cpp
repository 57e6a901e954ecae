// The system menu, shown as a GTK menu at the window system's point and
// reporting the chosen command to the sink.
#include "platform/gtk/GtkPresenterTopLevel.h"

#include "platform/gtk/GtkText.h"

namespace display {

// Builds a GTK menu from the entries, pops it up at a point of a mapped window and passes the
// chosen command to the sink. The command id travels on its menu item, while the window id waits
// in m_menuWindow until OnMenuItem reads both. A later call destroys the menu m_menu still holds
// before building its own.
void GtkPresenter::ShowSystemMenu(WindowId id, std::span<const MenuEntry> entries, Point at)
{
    TopLevel* window = Find(id);
    if (!window || !gtk_widget_get_mapped(window->window))
        return;
    if (m_menu)
        gtk_widget_destroy(m_menu);
    m_menu = gtk_menu_new();
    m_menuWindow = id;
    for (const MenuEntry& entry : entries) {
        GtkWidget* item = nullptr;
        // An id of 0 marks a separator, which gets no handler and so reports no command.
        if (entry.commandId == 0) {
            item = gtk_separator_menu_item_new();
        } else {
            const MenuLabel label = MenuLabelOf(entry.text);
            item = gtk_menu_item_new_with_mnemonic(label.mnemonic.c_str());
            guint key = 0;
            GdkModifierType modifiers{};
            gtk_accelerator_parse(label.accelerator.c_str(), &key, &modifiers);
            // The accelerator is only displayed, not bound; text that does not parse leaves the
            // key at 0 and the label without one.
            if (GtkWidget* text = gtk_bin_get_child(GTK_BIN(item)); key && GTK_IS_ACCEL_LABEL(text))
                gtk_accel_label_set_accel(GTK_ACCEL_LABEL(text), key, modifiers);
            gtk_widget_set_sensitive(item, entry.enabled);
            g_object_set_data(G_OBJECT(item), "command", GUINT_TO_POINTER(entry.commandId));
            g_signal_connect(item, "activate", G_CALLBACK(Signals::OnMenuItem), this);
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(m_menu), item);
        gtk_widget_show(item);
    }
    gtk_menu_attach_to_widget(GTK_MENU(m_menu), window->window, nullptr);
    // Placed by the window system's point inside the window, as pointer
    // positions are mapped.
    const GdkRectangle anchor{at.x - window->rect.left, at.y - window->rect.top, 1, 1};
    // With the window's corner at (100, 200), a point at (130, 250) gives an anchor at (30, 50).
    // The kept input event serves GTK as the trigger of the popup.
    gtk_menu_popup_at_rect(GTK_MENU(m_menu), gtk_widget_get_window(window->window), &anchor, GDK_GRAVITY_NORTH_WEST,
                           GDK_GRAVITY_NORTH_WEST, m_lastInput);
}

void GtkPresenter::Signals::OnMenuItem(GtkMenuItem* item, gpointer data)
{
    auto* self = static_cast<GtkPresenter*>(data);
    const auto command = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), "command"));
    // The window may have gone since the menu was shown, so its id is looked up again.
    if (self->m_sink && self->Find(self->m_menuWindow))
        self->m_sink->ChooseSystemMenuItem(self->m_menuWindow, command);
}

}  // namespace display
