// Input: pointer and keys on the presenter's own windows go to the sink as
// the window system's input; on a foreign view they pass the sink's filter
// first, which decides through its hit testing whether the view gets them.
#include "platform/gtk/GtkPresenterTopLevel.h"

#include "platform/gtk/GtkKeyMap.h"
#include "platform/gtk/GtkX11.h"

#include <cmath>

namespace display {

namespace {

Point ScreenPoint(double x, double y) { return {static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))}; }

// A point of an event's own GDK window in the coordinates of the top-level
// GDK window `top` that holds it.
Point OffsetInside(GdkWindow* from, GdkWindow* top, double x, double y)
{
    while (from && from != top) {
        gdk_window_coords_to_parent(from, x, y, &x, &y);
        from = gdk_window_get_parent(from);
    }
    return ScreenPoint(x, y);
}

MouseButton ButtonOf(guint button)
{
    switch (button) {
    case 1:
        return MouseButton::Left;
    case 2:
        return MouseButton::Middle;
    case 3:
        return MouseButton::Right;
    default:
        return MouseButton::None;
    }
}

// The key code of an event taken from its hardware key with no modifier
// but Num Lock, so the code does not change with Shift or Ctrl while the
// keypad still tells digits from navigation keys.
int VirtualKeyOf(GtkWidget* widget, const GdkEventKey* event)
{
    GdkKeymap* keymap = gdk_keymap_get_for_display(gtk_widget_get_display(widget));
    guint base = 0;
    const auto state = static_cast<GdkModifierType>(event->state & GDK_MOD2_MASK);
    if (!gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode, state, event->group, &base, nullptr,
                                             nullptr, nullptr))
        base = event->keyval;
    return VirtualKeyFromKeyval(base);
}

}  // namespace

void GtkPresenter::KeepInput(const GdkEvent* event)
{
    if (m_lastInput)
        gdk_event_free(m_lastInput);
    m_lastInput = gdk_event_copy(event);
}

void GtkPresenter::SeePointer(double xRoot, double yRoot)
{
    m_rootPointer = ScreenPoint(xRoot, yRoot);
    m_pointerSeen = true;
}

bool GtkPresenter::FilterForeign(GtkWidget* widget, const InputEvent& input)
{
    const auto found = m_foreign.find(widget);
    ForeignView* view = found == m_foreign.end() ? nullptr : found->second.get();
    if (!view || !m_sink)
        return false;
    return m_sink->FilterForeignInput(view->child, input) == ForeignInput::Consumed;
}

void GtkPresenter::Signals::PointerPosition(const TopLevel& window, GdkWindow* eventWindow, double x, double y,
                                            InputEvent& input)
{
    const Point offset = OffsetInside(eventWindow, gtk_widget_get_window(window.window), x, y);
    input.screen = {window.rect.left + offset.x, window.rect.top + offset.y};
    // The window system's picture of where the other windows are may be
    // anything but the screen's.
    if (!ScreenPositionsKnown())
        input.topLevel = window.id;
}

gboolean GtkPresenter::Signals::OnButton(GtkWidget*, GdkEventButton* event, gpointer data)
{
    auto* window = static_cast<TopLevel*>(data);
    GtkPresenter* self = window->presenter;
    self->SeePointer(event->x_root, event->y_root);
    self->KeepInput(reinterpret_cast<GdkEvent*>(event));
    if (event->type == GDK_BUTTON_RELEASE && self->m_presenterMove)
        self->EndPresenterMove();
    // The window system times double clicks itself from the single presses.
    if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE)
        return TRUE;
    const MouseButton button = ButtonOf(event->button);
    if (button == MouseButton::None || !self->m_sink)
        return TRUE;
    InputEvent input;
    input.kind = event->type == GDK_BUTTON_PRESS ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
    PointerPosition(*window, event->window, event->x, event->y, input);
    input.button = button;
    self->m_sink->Input(input);
    return TRUE;
}

gboolean GtkPresenter::Signals::OnMotion(GtkWidget*, GdkEventMotion* event, gpointer data)
{
    auto* window = static_cast<TopLevel*>(data);
    GtkPresenter* self = window->presenter;
    self->SeePointer(event->x_root, event->y_root);
    // A move the window manager ran is over once the pointer is seen again
    // with the button up.
    if (self->m_presenterMove && !(event->state & GDK_BUTTON1_MASK))
        self->EndPresenterMove();
    if (!self->m_sink)
        return TRUE;
    InputEvent input;
    input.kind = InputEvent::Kind::MouseMove;
    PointerPosition(*window, event->window, event->x, event->y, input);
    self->m_sink->Input(input);
    return TRUE;
}

gboolean GtkPresenter::Signals::OnKey(GtkWidget* widget, GdkEventKey* event, gpointer data)
{
    auto* window = static_cast<TopLevel*>(data);
    GtkPresenter* self = window->presenter;
    self->KeepInput(reinterpret_cast<GdkEvent*>(event));
    const int virtualKey = VirtualKeyOf(widget, event);
    if (virtualKey == 0 || !self->m_sink)
        return FALSE;  // a key with no code of its own goes on as GTK would take it
    InputEvent input;
    input.kind = event->type == GDK_KEY_PRESS ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    input.virtualKey = virtualKey;
    // A key for a foreign view that holds the focus goes through the filter
    // and, unless consumed, on into the view by GTK's own propagation.
    if (ForeignView* view = self->FindForeign(gtk_window_get_focus(GTK_WINDOW(widget))))
        return self->FilterForeign(view->widget, input) ? TRUE : FALSE;
    self->m_sink->Input(input);
    return TRUE;
}

gboolean GtkPresenter::Signals::OnForeignButton(GtkWidget* widget, GdkEventButton* event, gpointer data)
{
    auto* view = static_cast<ForeignView*>(data);
    GtkPresenter* self = view->presenter;
    const MouseButton button = ButtonOf(event->button);
    if (button == MouseButton::None || !self->m_sink)
        return FALSE;
    bool& consumed = view->pressConsumed[static_cast<int>(button)];
    if (event->type == GDK_2BUTTON_PRESS || event->type == GDK_3BUTTON_PRESS)
        return consumed ? TRUE : FALSE;
    InputEvent input;
    input.kind = event->type == GDK_BUTTON_PRESS ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
    self->SeePointer(event->x_root, event->y_root);
    self->KeepInput(reinterpret_cast<GdkEvent*>(event));
    if (TopLevel* window = self->Find(view->topLevel))
        Signals::PointerPosition(*window, event->window, event->x, event->y, input);
    input.button = button;
    const bool filtered = self->FilterForeign(widget, input);
    // The filter may have ended the view's window, and the view with it.
    if (input.kind == InputEvent::Kind::ButtonDown && self->m_foreign.contains(widget))
        consumed = filtered;
    return filtered ? TRUE : FALSE;
}

}  // namespace display
