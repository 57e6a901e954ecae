#include "platform/webkit/WebKitAccelerators.h"

#include <webkit2/webkit2.h>

#include <optional>

namespace web {
namespace {

enum class Accelerator { Reload, ReloadBypassingCache, Undo, Redo };

std::optional<Accelerator> AcceleratorOf(const GdkEventKey& event)
{
    const guint modifiers = event.state & (GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK);
    if (modifiers & GDK_MOD1_MASK)
        return std::nullopt;
    const bool ctrl = (modifiers & GDK_CONTROL_MASK) != 0;
    const bool shift = (modifiers & GDK_SHIFT_MASK) != 0;
    switch (gdk_keyval_to_lower(event.keyval)) {
    case GDK_KEY_F5:
        return ctrl ? Accelerator::ReloadBypassingCache : Accelerator::Reload;
    case GDK_KEY_z:
        if (ctrl)
            return shift ? Accelerator::Redo : Accelerator::Undo;
        break;
    case GDK_KEY_y:
        if (ctrl && !shift)
            return Accelerator::Redo;
        break;
    default:
        break;
    }
    return std::nullopt;
}

// The key press the view last passed on to the page, to know it again when
// it comes back unhandled.
struct PassedKey {
    guint32 time = 0;
    guint16 keycode = 0;
    guint state = 0;
    bool any = false;

    bool Is(const GdkEventKey& event) const
    {
        return any && event.time == time && event.hardware_keycode == keycode && event.state == state;
    }
};

constexpr const char* kPassedKey = "varnek-passed-key";

void Run(WebKitWebView* view, Accelerator accelerator)
{
    switch (accelerator) {
    case Accelerator::Reload:
        webkit_web_view_reload(view);
        break;
    case Accelerator::ReloadBypassingCache:
        webkit_web_view_reload_bypass_cache(view);
        break;
    case Accelerator::Undo:
        webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_UNDO);
        break;
    case Accelerator::Redo:
        webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_REDO);
        break;
    }
}

// The page sees the key first, as in a browser: WebKit hands the key to the
// web process and, when the page leaves it unhandled (no preventDefault),
// sends the same press to the view once more. Only that second press runs
// the accelerator, and it still goes on to the view's own handler, which
// expects it back (else the view would hand its next key to GTK instead of
// the page).
gboolean OnKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer)
{
    const std::optional<Accelerator> accelerator = AcceleratorOf(*event);
    if (!accelerator)
        return FALSE;
    auto* passed = static_cast<PassedKey*>(g_object_get_data(G_OBJECT(widget), kPassedKey));
    if (!passed->Is(*event)) {
        *passed = {event->time, event->hardware_keycode, event->state, true};
        return FALSE;
    }
    passed->any = false;
    Run(WEBKIT_WEB_VIEW(widget), *accelerator);
    return FALSE;
}

}  // namespace

void HandleAccelerators(WebKitWebView* view)
{
    g_object_set_data_full(G_OBJECT(view), kPassedKey, new PassedKey,
                           [](gpointer data) { delete static_cast<PassedKey*>(data); });
    g_signal_connect(view, "key-press-event", G_CALLBACK(OnKeyPress), nullptr);
}

}  // namespace web
