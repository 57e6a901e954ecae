/*
 * Destroys web views, putting off those still loading until the load ends or kGraceMs runs out.
 * RetireWebView enters such a view in the Waiting list with its timer; the timeout, or an idle
 * callback queued when the load finishes, then calls Finish, which removes the entry, cancels
 * whichever source is left and destroys the view.
 */
#include "platform/webkit/WebViewRetirement.h"

#include <webkit2/webkit2.h>

#include <list>

namespace web {
namespace {

constexpr guint kGraceMs = 5000;

// A source id of 0 means that no such source is pending.
struct Retiring {
    WebKitWebView* view = nullptr;
    guint deadline = 0;
    guint finish = 0;
};

// Never freed, so that views still waiting when the process ends stay
// reachable.
std::list<Retiring>& Waiting()
{
    static auto* const waiting = new std::list<Retiring>;
    return *waiting;
}

void Destroy(WebKitWebView* view)
{
    gtk_widget_destroy(GTK_WIDGET(view));
    g_object_unref(view);
}

std::list<Retiring>::iterator Find(WebKitWebView* view)
{
    auto& waiting = Waiting();
    for (auto it = waiting.begin(); it != waiting.end(); ++it) {
        if (it->view == view)
            return it;
    }
    return waiting.end();
}

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer);

void Finish(WebKitWebView* view)
{
    const auto it = Find(view);
    if (it == Waiting().end())
        return;
    // A source left behind would later run with a pointer to a destroyed view.
    if (it->deadline)
        g_source_remove(it->deadline);
    if (it->finish)
        g_source_remove(it->finish);
    Waiting().erase(it);
    g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(OnLoadChanged), nullptr);
    Destroy(view);
}

gboolean OnDeadline(gpointer data)
{
    auto* view = static_cast<WebKitWebView*>(data);
    // Returning G_SOURCE_REMOVE ends this source, so its id is cleared first to keep Finish from
    // removing it too.
    if (const auto it = Find(view); it != Waiting().end())
        it->deadline = 0;
    Finish(view);
    return G_SOURCE_REMOVE;
}

gboolean OnLoadEnded(gpointer data)
{
    auto* view = static_cast<WebKitWebView*>(data);
    if (const auto it = Find(view); it != Waiting().end())
        it->finish = 0;
    Finish(view);
    return G_SOURCE_REMOVE;
}

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer)
{
    if (event != WEBKIT_LOAD_FINISHED)
        return;
    // A pending finish is kept, so repeated events queue a single idle callback.
    const auto it = Find(view);
    // Out of the view's own signal.
    if (it != Waiting().end() && !it->finish)
        it->finish = g_idle_add(OnLoadEnded, view);
}

}  // namespace

void RetireWebView(WebKitWebView* view)
{
    if (!view)
        return;
    if (!webkit_web_view_is_loading(view)) {
        Destroy(view);
        return;
    }
    Waiting().push_back({view, 0, 0});
    Waiting().back().deadline = g_timeout_add(kGraceMs, OnDeadline, view);
    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), nullptr);
    // Comes last, so that a finish signalled from within this call already meets the entry and the
    // handler.
    webkit_web_view_stop_loading(view);
}

}  // namespace web
