// Mirroring the window system's top-level windows: each one's GtkWindow,
// its geometry, show state, stacking, title, icon, taskbar entry, shape and
// pixels, as the window system reports them.
#include "platform/gtk/GtkPresenterTopLevel.h"

#include "platform/gtk/FreedMemory.h"
#include "platform/gtk/GtkText.h"
#include "platform/gtk/GtkWayland.h"
#include "platform/gtk/GtkX11.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace display {

void GtkPresenter::WindowCreated(WindowId id, WindowId)
{
    assert(!Find(id));
    auto window = std::make_unique<TopLevel>();
    window->presenter = this;
    window->id = id;
    window->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(window->window), FALSE);
    gtk_window_set_resizable(GTK_WINDOW(window->window), TRUE);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window->window), TRUE);
    gtk_window_set_title(GTK_WINDOW(window->window), "");
    gtk_widget_set_app_paintable(window->window, TRUE);
    if (GdkVisual* visual = TransparentVisual(gtk_widget_get_screen(window->window))) {
        gtk_widget_set_visual(window->window, visual);
        window->transparent = true;
    }
    window->overlay = gtk_overlay_new();
    window->canvas = gtk_drawing_area_new();
    gtk_widget_add_events(window->canvas, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK);
    gtk_container_add(GTK_CONTAINER(window->overlay), window->canvas);
    gtk_container_add(GTK_CONTAINER(window->window), window->overlay);
    gtk_widget_show(window->canvas);
    gtk_widget_show(window->overlay);

    TopLevel* data = window.get();
    g_signal_connect(window->canvas, "draw", G_CALLBACK(Signals::OnDraw), data);
    g_signal_connect(window->canvas, "button-press-event", G_CALLBACK(Signals::OnButton), data);
    g_signal_connect(window->canvas, "button-release-event", G_CALLBACK(Signals::OnButton), data);
    g_signal_connect(window->canvas, "motion-notify-event", G_CALLBACK(Signals::OnMotion), data);
    Signals::ConnectWindow(*data);
    g_signal_connect(window->overlay, "get-child-position", G_CALLBACK(Signals::OnChildPosition), data);
    m_windows.emplace(id, std::move(window));
}

void GtkPresenter::WindowDestroyed(WindowId id)
{
    TopLevel* window = Find(id);
    if (!window)
        return;
    // Foreign views outlive the window until their owner removes them.
    for (auto& [widget, view] : m_foreign) {
        if (view->topLevel != id)
            continue;
        gtk_container_remove(GTK_CONTAINER(window->overlay), view->clip);
        view->topLevel = 0;
    }
    g_signal_handlers_disconnect_by_data(window->window, window);
    g_signal_handlers_disconnect_by_data(window->canvas, window);
    g_signal_handlers_disconnect_by_data(window->overlay, window);
    gtk_widget_destroy(window->window);
    if (window->image)
        cairo_surface_destroy(window->image);
    if (window->shape)
        cairo_region_destroy(window->shape);
    if (m_active == id)
        m_active = 0;
    if (m_pendingFocus == id)
        m_pendingFocus = 0;
    if (m_presenterMove == id) {
        m_presenterMove = 0;
        m_presenterEdge = 0;
    }
    if (window->geometrySource)
        g_source_remove(window->geometrySource);
    if (window->hideSource)
        g_source_remove(window->hideSource);
    if (window->reportSource)
        g_source_remove(window->reportSource);
    m_windows.erase(id);
    ReturnFreedMemorySoon();
}

void GtkPresenter::Signals::ConnectWindow(TopLevel& window)
{
    g_signal_connect(window.window, "key-press-event", G_CALLBACK(OnKey), &window);
    g_signal_connect(window.window, "key-release-event", G_CALLBACK(OnKey), &window);
    g_signal_connect(window.window, "delete-event", G_CALLBACK(OnDelete), &window);
    g_signal_connect(window.window, "window-state-event", G_CALLBACK(OnWindowState), &window);
    g_signal_connect(window.window, "configure-event", G_CALLBACK(OnConfigure), &window);
    g_signal_connect(window.window, "focus-in-event", G_CALLBACK(OnFocusIn), &window);
    g_signal_connect(window.window, "map-event", G_CALLBACK(OnMap), &window);
}

void GtkPresenter::WindowIsDesktopPart(WindowId id)
{
    TopLevel* window = Find(id);
    if (!window || gtk_widget_get_realized(window->window))
        return;
    // Made anew as a popup, outside the window manager's care
    // (override-redirect on X11): weston's X window manager places every
    // other window itself, and does not show one that turns
    // override-redirect only after it was created.
    GtkWidget* popup = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_widget_set_app_paintable(popup, TRUE);
    if (window->transparent)
        gtk_widget_set_visual(popup, TransparentVisual(gtk_widget_get_screen(popup)));
    g_object_ref(window->overlay);
    gtk_container_remove(GTK_CONTAINER(window->window), window->overlay);
    gtk_container_add(GTK_CONTAINER(popup), window->overlay);
    g_object_unref(window->overlay);
    g_signal_handlers_disconnect_by_data(window->window, window);
    gtk_widget_destroy(window->window);
    window->window = popup;
    Signals::ConnectWindow(*window);
}

void GtkPresenter::WindowGeometry(WindowId id, const Rect& screenRect)
{
    TopLevel* window = Find(id);
    if (!window)
        return;
    window->rect = screenRect;
    QueueGeometry(*window);
}

void GtkPresenter::QueueGeometry(TopLevel& window)
{
    // A window being minimized is first given its small iconic rectangle and
    // only then its new state; applied at once, a window manager would bring
    // the window back from the taskbar at that size. Handing the rectangle
    // over once the calls of this turn are done lets the state decide.
    if (!window.geometrySource) {
        window.geometrySource = g_idle_add_full(
            G_PRIORITY_HIGH_IDLE,
            +[](gpointer data) -> gboolean {
                auto* pending = static_cast<TopLevel*>(data);
                pending->geometrySource = 0;
                if (pending->state != ShowState::Minimized)
                    ApplyGeometry(*pending);
                return G_SOURCE_REMOVE;
            },
            &window, nullptr);
    }
}

void GtkPresenter::ApplyGeometry(TopLevel& window)
{
    // Full screen first: whoever keeps the rectangle to come back to (the
    // window manager, or GDK where there is none) keeps the one from before.
    PresentFullScreen(window);
    // Asking for what the screen already shows would leave a request that
    // no report ever answers. Before it is mapped, a window is always given
    // its place, so that the window manager keeps it there.
    const bool mapped = gtk_widget_get_mapped(window.window);
    if (!mapped || window.rect != window.screenRect || window.geometryRequests.Outstanding()) {
        window.geometryRequests.Requested(window.rect);
        const int width = std::max(1, window.rect.Width());
        const int height = std::max(1, window.rect.Height());
        gtk_window_move(GTK_WINDOW(window.window), window.rect.left, window.rect.top);
        gtk_window_resize(GTK_WINDOW(window.window), width, height);
        // GTK asks again only for what differs from its own last request; a
        // place or size the desktop changed since is asked for directly.
        if (mapped)
            gdk_window_move_resize(gtk_widget_get_window(window.window), window.rect.left, window.rect.top, width,
                                   height);
    }
}

void GtkPresenter::ApplyTaskbar(TopLevel& window)
{
    // A window without a taskbar button of its own is still listed by the
    // desktop while it is minimized: on a desktop that shows minimized
    // windows only through its taskbar and window lists, that is the way
    // back to it.
    const bool listed = window.taskbar || window.state == ShowState::Minimized;
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window.window), !listed);
}

void GtkPresenter::ApplyShowState(TopLevel& window)
{
    ApplyTaskbar(window);
    switch (window.state) {
    case ShowState::Hidden:
        window.minimizedOnScreen = false;
        gtk_widget_hide(window.window);
        break;
    case ShowState::Normal:
    case ShowState::Maximized:
        // A native client cannot bring back a window it had minimized, but
        // the compositor shows a window mapped anew.
        if (window.minimizedOnScreen) {
            window.minimizedOnScreen = false;
            gtk_widget_hide(window.window);
        }
        // Deiconified before it is shown: a hidden window that was last
        // minimized would otherwise be mapped iconic again.
        RequestIconified(window, false);
        // The window manager hears of a maximize so that its own un-maximize
        // and toggle work; the rectangle still comes from the window system.
        if (WindowManagerRunning())
            RequestMaximized(window, window.state == ShowState::Maximized);
        ApplyGeometry(window);
        gtk_widget_show(window.window);
        break;
    case ShowState::Minimized:
        // Without a window manager that minimizes, nothing would take an
        // iconified window off the screen, so it is hidden instead.
        if (WindowManagerIconifies()) {
            // Iconified before it is shown, so that a hidden window is mapped
            // straight onto the taskbar; the other order maps it normal first
            // and the window manager never sees the iconify of a window it
            // does not yet manage.
            RequestIconified(window, true);
            gtk_widget_show(window.window);
            window.minimizedOnScreen = !ScreenPositionsKnown();
        } else {
            gtk_widget_hide(window.window);
        }
        break;
    }
}

void GtkPresenter::WindowShowState(WindowId id, ShowState state)
{
    TopLevel* window = Find(id);
    if (!window)
        return;
    window->state = state;
    // A hide is handed to GTK once the calls of this turn are done. A window
    // hidden and then shown minimized in the same turn (a Close that ends on
    // the taskbar) is then iconified where it stands: unmapped and mapped
    // again at once, it races the window manager's handling of the unmap
    // and can end up neither on the screen nor on the taskbar.
    if (state == ShowState::Hidden) {
        if (!window->hideSource) {
            window->hideSource = g_idle_add_full(
                G_PRIORITY_HIGH_IDLE,
                +[](gpointer data) -> gboolean {
                    auto* pending = static_cast<TopLevel*>(data);
                    pending->hideSource = 0;
                    if (pending->state == ShowState::Hidden) {
                        pending->presenter->ApplyShowState(*pending);
                        pending->presenter->PlaceForeignViews();
                    }
                    return G_SOURCE_REMOVE;
                },
                window, nullptr);
        }
        return;
    }
    if (window->hideSource) {
        g_source_remove(window->hideSource);
        window->hideSource = 0;
    }
    ApplyShowState(*window);
    PlaceForeignViews();
}

void GtkPresenter::ZOrderChanged(std::span<const WindowId> bottomToTop)
{
    for (const WindowId id : bottomToTop) {
        TopLevel* window = Find(id);
        if (window && gtk_widget_get_mapped(window->window))
            gdk_window_raise(gtk_widget_get_window(window->window));
    }
}

void GtkPresenter::WindowTitle(WindowId id, std::u16string_view title)
{
    if (TopLevel* window = Find(id))
        gtk_window_set_title(GTK_WINDOW(window->window), Utf8FromUtf16(title).c_str());
}

void GtkPresenter::WindowIcon(WindowId id, const std::optional<IconPixels>& icon)
{
    TopLevel* window = Find(id);
    if (!window)
        return;
    if (!icon || !icon->pixels || icon->width <= 0 || icon->height <= 0) {
        gtk_window_set_icon(GTK_WINDOW(window->window), nullptr);
        return;
    }
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, icon->width, icon->height);
    if (cairo_surface_status(copy) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(copy);
        unsigned char* rows = cairo_image_surface_get_data(copy);
        const int stride = cairo_image_surface_get_stride(copy);
        for (int y = 0; y < icon->height; ++y)
            std::memcpy(rows + y * stride, icon->pixels + y * icon->stride, static_cast<std::size_t>(icon->width) * 4);
        cairo_surface_mark_dirty(copy);
        // The pixbuf conversion undoes the premultiplication.
        if (GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(copy, 0, 0, icon->width, icon->height)) {
            gtk_window_set_icon(GTK_WINDOW(window->window), pixbuf);
            g_object_unref(pixbuf);
        }
    }
    cairo_surface_destroy(copy);
}

void GtkPresenter::WindowTaskbar(WindowId id, bool hasButton)
{
    if (TopLevel* window = Find(id)) {
        window->taskbar = hasButton;
        ApplyTaskbar(*window);
    }
}

void GtkPresenter::WindowRegion(WindowId id, const std::optional<std::vector<Rect>>& rects)
{
    TopLevel* window = Find(id);
    if (!window)
        return;
    if (window->shape) {
        cairo_region_destroy(window->shape);
        window->shape = nullptr;
    }
    gtk_widget_queue_draw(window->canvas);
    if (!rects) {
        gtk_widget_shape_combine_region(window->window, nullptr);
        gtk_widget_input_shape_combine_region(window->window, nullptr);
        return;
    }
    cairo_region_t* region = cairo_region_create();
    for (const Rect& r : *rects) {
        const cairo_rectangle_int_t box{r.left, r.top, r.Width(), r.Height()};
        cairo_region_union_rectangle(region, &box);
    }
    gtk_widget_shape_combine_region(window->window, region);
    gtk_widget_input_shape_combine_region(window->window, region);
    if (window->transparent)
        window->shape = region;
    else
        cairo_region_destroy(region);
}

void GtkPresenter::SurfaceChanged(WindowId id, PixelView surface, const Rect& dirty)
{
    TopLevel* window = Find(id);
    if (!window)
        return;
    const bool same = window->image && surface.pixels == window->pixels.pixels &&
                      surface.width == window->pixels.width && surface.height == window->pixels.height &&
                      surface.stride == window->pixels.stride;
    if (same) {
        cairo_surface_mark_dirty_rectangle(window->image, dirty.left, dirty.top, dirty.Width(), dirty.Height());
    } else {
        if (window->image)
            cairo_surface_destroy(window->image);
        window->image = nullptr;
        window->pixels = surface;
        // No pixels: the window system gave them up (a hidden window).
        if (!surface.pixels)
            ReturnFreedMemorySoon();
        if (surface.pixels && surface.width > 0 && surface.height > 0) {
            // cairo only reads through the pointer; the pixels stay the window system's.
            window->image =
                cairo_image_surface_create_for_data(const_cast<std::uint8_t*>(surface.pixels), CAIRO_FORMAT_RGB24,
                                                    surface.width, surface.height, surface.stride);
            if (cairo_surface_status(window->image) != CAIRO_STATUS_SUCCESS) {
                cairo_surface_destroy(window->image);
                window->image = nullptr;
            }
        }
    }
    gtk_widget_queue_draw_area(window->canvas, dirty.left, dirty.top, dirty.Width(), dirty.Height());
    // A repaint follows whatever moved the child windows the foreign views sit on.
    PlaceForeignViews();
}

gboolean GtkPresenter::Signals::OnDraw(GtkWidget*, cairo_t* cr, gpointer data)
{
    auto* window = static_cast<TopLevel*>(data);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Where the shape is ignored (a compositor without XShape), the pixels
    // outside it are what shows: fully transparent.
    if (window->shape) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0);
        cairo_paint(cr);
        gdk_cairo_region(cr, window->shape);
        cairo_clip(cr);
    }
    if (window->image) {
        cairo_set_source_surface(cr, window->image, 0, 0);
        cairo_paint(cr);
    }
    return FALSE;
}

}  // namespace display
