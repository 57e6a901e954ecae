// Foreign views (the engine's web views) laid over a top-level window,
// each in a clipping layout placed where its owner reports.
#include "platform/gtk/GtkPresenterTopLevel.h"

#include <algorithm>
#include <utility>

namespace display {

// Lays a foreign GTK widget over a top-level window inside a clipping layout and keeps a record of
// both in m_foreign, keyed by the widget. The owner's placement callback supplies the rectangles;
// PlaceForeignViews turns them into a size, an offset and a clip and queues a new layout, during
// which OnChildPosition hands the clip to the overlay as the layout's place. The signal handlers
// hold a bare pointer to the record, so they must be disconnected before it is erased.
bool GtkPresenter::AddForeignView(WindowId topLevel, WindowId child, GtkWidget* widget, ForeignPlacement placement)
{
    TopLevel* window = Find(topLevel);
    if (!window || !widget || m_foreign.contains(widget))
        return false;
    auto view = std::make_unique<ForeignView>();
    view->presenter = this;
    view->widget = widget;
    view->topLevel = topLevel;
    view->child = child;
    view->placement = std::move(placement);
    // The presenter holds its own reference to the widget and to the layout, so neither is freed
    // when its container lets go; RemoveForeignView gives both back.
    g_object_ref_sink(widget);
    view->clip = gtk_layout_new(nullptr, nullptr);
    g_object_ref_sink(view->clip);
    g_signal_connect(view->clip, "draw", G_CALLBACK(Signals::OnClipDraw), view.get());
    g_signal_connect(widget, "button-press-event", G_CALLBACK(Signals::OnForeignButton), view.get());
    g_signal_connect(widget, "button-release-event", G_CALLBACK(Signals::OnForeignButton), view.get());
    gtk_layout_put(GTK_LAYOUT(view->clip), widget, 0, 0);
    gtk_overlay_add_overlay(GTK_OVERLAY(window->overlay), view->clip);
    gtk_widget_show(widget);
    gtk_widget_show(view->clip);
    m_foreign.emplace(widget, std::move(view));
    PlaceForeignViews();
    return true;
}

void GtkPresenter::RemoveForeignView(GtkWidget* widget)
{
    const auto it = m_foreign.find(widget);
    if (it == m_foreign.end())
        return;
    ForeignView& view = *it->second;
    g_signal_handlers_disconnect_by_data(widget, &view);
    g_signal_handlers_disconnect_by_data(view.clip, &view);
    // Taken out before the layout is destroyed, because destroying a container also destroys the
    // children still in it.
    gtk_container_remove(GTK_CONTAINER(view.clip), widget);
    if (GtkWidget* overlay = gtk_widget_get_parent(view.clip))
        gtk_container_remove(GTK_CONTAINER(overlay), view.clip);
    gtk_widget_destroy(view.clip);
    g_object_unref(view.clip);
    m_foreign.erase(it);
    g_object_unref(widget);
}

void GtkPresenter::SetForeignBackground(GtkWidget* widget, const GdkRGBA& colour)
{
    if (ForeignView* view = FindForeign(widget)) {
        view->background = colour;
        gtk_widget_queue_draw(view->clip);
    }
}

gboolean GtkPresenter::Signals::OnClipDraw(GtkWidget* widget, cairo_t* cr, gpointer data)
{
    // Beneath the view: the layout draws its children after this.
    auto* view = static_cast<ForeignView*>(data);
    // A layout draws both its outer window and the inner one that holds the view; only the inner
    // one is painted.
    if (view->background && gtk_cairo_should_draw_window(cr, gtk_layout_get_bin_window(GTK_LAYOUT(widget)))) {
        gdk_cairo_set_source_rgba(cr, &*view->background);
        cairo_paint(cr);
    }
    return FALSE;
}

void GtkPresenter::PlaceForeignViews()
{
    for (auto& [widget, view] : m_foreign) {
        TopLevel* window = Find(view->topLevel);
        if (!window)
            continue;
        const std::optional<ForeignPlace> place = view->placement ? view->placement() : std::nullopt;
        std::optional<Rect> rect;
        std::optional<Rect> clip;
        if (place) {
            rect = place->view;
            const Rect& shown = place->visible;
            // In a window of 800 by 600, a visible part of (-50, 20, 900, 700) is cut to (0, 20,
            // 800, 600); a cut with no area leaves the clip unset.
            const Rect cut{std::max(shown.left, 0), std::max(shown.top, 0), std::min(shown.right, window->rect.Width()),
                           std::min(shown.bottom, window->rect.Height())};
            if (cut.Width() > 0 && cut.Height() > 0)
                clip = cut;
        }
        if (rect == view->rect && clip == view->clipRect)
            continue;
        view->rect = rect;
        view->clipRect = clip;
        gtk_widget_set_child_visible(view->clip, clip.has_value());
        if (clip) {
            gtk_widget_set_size_request(widget, rect->Width(), rect->Height());
            // The offset is relative to the clip: a view with its left edge at -50 under a clip
            // starting at 0 sits at -50 in the layout, so its first 50 columns are cut off.
            gtk_layout_move(GTK_LAYOUT(view->clip), widget, rect->left - clip->left, rect->top - clip->top);
        }
        gtk_widget_queue_resize(view->clip);
    }
}

gboolean GtkPresenter::Signals::OnChildPosition(GtkOverlay*, GtkWidget* child, GdkRectangle* allocation, gpointer data)
{
    auto* window = static_cast<TopLevel*>(data);
    for (const auto& [widget, view] : window->presenter->m_foreign) {
        if (view->clip != child || !view->clipRect)
            continue;
        const Rect& r = *view->clipRect;
        *allocation = {r.left, r.top, r.Width(), r.Height()};
        return TRUE;
    }
    // FALSE leaves a child with no clip here to GTK's own placing.
    return FALSE;
}

}  // namespace display
