// The desktop's side: its monitors and work areas, full screen, the states
// and activation asked of the window manager, the moves it runs for the
// window system, and what it does on its own, reported to the sink.
#include "platform/gtk/GtkPresenterTopLevel.h"

#include "platform/gtk/GtkX11.h"

#include <iterator>
#include <utility>

namespace display {

namespace {

Rect RectOf(const GdkRectangle& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }

// The window system's sizing edges, 1 to 8: left, right, top, top-left,
// top-right, bottom, bottom-left, bottom-right.
constexpr GdkWindowEdge kSizingEdges[] = {GDK_WINDOW_EDGE_WEST,       GDK_WINDOW_EDGE_EAST,       GDK_WINDOW_EDGE_NORTH,
                                          GDK_WINDOW_EDGE_NORTH_WEST, GDK_WINDOW_EDGE_NORTH_EAST, GDK_WINDOW_EDGE_SOUTH,
                                          GDK_WINDOW_EDGE_SOUTH_WEST, GDK_WINDOW_EDGE_SOUTH_EAST};

std::optional<GdkWindowEdge> GdkEdgeOf(int edge)
{
    if (edge < 1 || edge > static_cast<int>(std::size(kSizingEdges)))
        return std::nullopt;
    return kSizingEdges[edge - 1];
}

bool SizesFromLeft(int edge)
{
    const auto e = GdkEdgeOf(edge);
    return e == GDK_WINDOW_EDGE_WEST || e == GDK_WINDOW_EDGE_NORTH_WEST || e == GDK_WINDOW_EDGE_SOUTH_WEST;
}

bool SizesFromTop(int edge)
{
    const auto e = GdkEdgeOf(edge);
    return e == GDK_WINDOW_EDGE_NORTH || e == GDK_WINDOW_EDGE_NORTH_WEST || e == GDK_WINDOW_EDGE_NORTH_EAST;
}

GdkMonitor* PrimaryMonitor()
{
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    return monitor ? monitor : gdk_display_get_monitor(display, 0);
}

}  // namespace

void GtkPresenter::Signals::OnMonitorsChanged(GdkScreen*, gpointer data)
{
    auto* self = static_cast<GtkPresenter*>(data);
    if (self->m_sink)
        self->m_sink->DisplayChanged();
}

Rect GtkPresenter::ScreenRect() const
{
    GdkRectangle r{};
    gdk_monitor_get_geometry(PrimaryMonitor(), &r);
    return RectOf(r);
}

Rect GtkPresenter::WorkArea() const
{
    GdkRectangle r{};
    gdk_monitor_get_workarea(PrimaryMonitor(), &r);
    return RectOf(r);
}

std::vector<Monitor> GtkPresenter::Monitors() const
{
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* primary = PrimaryMonitor();
    std::vector<Monitor> monitors;
    for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        GdkRectangle screen{};
        GdkRectangle work{};
        gdk_monitor_get_geometry(monitor, &screen);
        gdk_monitor_get_workarea(monitor, &work);
        const Monitor m{RectOf(screen), RectOf(work)};
        if (monitor == primary)
            monitors.insert(monitors.begin(), m);
        else
            monitors.push_back(m);
    }
    return monitors;
}

// A desktop that takes minimized windows off the screen lists them too:
// Openbox and every Wayland compositor do; without a window manager, or
// under weston's X window manager, a minimized window is hidden and has no
// way back but the window system's own.
bool GtkPresenter::ShowsMinimizedWindows() const { return WindowManagerIconifies(); }

// A window the window system gives exactly its monitor's rectangle in the
// normal state covers that monitor: the window manager is told it is full
// screen, so it keeps its panels below the window and leaves the rectangle
// as it is. (A maximized window may cover the monitor too when there are
// no panels; it is not full screen.)
void GtkPresenter::PresentFullScreen(TopLevel& window)
{
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, window.rect.left + window.rect.Width() / 2,
                                                           window.rect.top + window.rect.Height() / 2);
    GdkRectangle area{};
    if (monitor)
        gdk_monitor_get_geometry(monitor, &area);
    const bool covers = monitor && window.state == ShowState::Normal && window.rect == RectOf(area);
    if (covers == window.fullScreen)
        return;
    window.fullScreen = covers;
    if (covers)
        gtk_window_fullscreen(GTK_WINDOW(window.window));
    else
        gtk_window_unfullscreen(GTK_WINDOW(window.window));
}

// The window manager ended a full screen the window system asked for: the
// user left it through the desktop, which the window system hears as the
// system menu's Restore.
void GtkPresenter::FullScreenEnded(TopLevel& window, const GdkEventWindowState& event)
{
    constexpr unsigned kRestoreCommand = 0xF120;
    if (!(event.changed_mask & GDK_WINDOW_STATE_FULLSCREEN) || (event.new_window_state & GDK_WINDOW_STATE_FULLSCREEN) ||
        !window.fullScreen || !m_sink)
        return;
    window.fullScreen = false;
    m_sink->ChooseSystemMenuItem(window.id, kRestoreCommand);
}

void GtkPresenter::RequestIconified(TopLevel& window, bool iconified)
{
    if (window.iconifyRequests.Newest().value_or(window.iconified) == iconified)
        return;
    window.iconifyRequests.Requested(iconified);
    if (iconified)
        gtk_window_iconify(GTK_WINDOW(window.window));
    else
        gtk_window_deiconify(GTK_WINDOW(window.window));
}

void GtkPresenter::RequestMaximized(TopLevel& window, bool maximized)
{
    if (window.maximizeRequests.Newest().value_or(window.maximized) == maximized)
        return;
    window.maximizeRequests.Requested(maximized);
    if (maximized)
        gtk_window_maximize(GTK_WINDOW(window.window));
    else
        gtk_window_unmaximize(GTK_WINDOW(window.window));
}

void GtkPresenter::WindowActivated(WindowId id)
{
    m_active = id;
    TopLevel* window = Find(id);
    if (!window || !gtk_widget_get_mapped(window->window))
        return;  // a window not mapped yet takes the focus when it is
    // A minimized window can be the active one and stays on the taskbar; a
    // window manager asked to focus it would bring it back.
    if (window->state == ShowState::Minimized)
        return;
    m_pendingFocus = id;
    gdk_window_focus(gtk_widget_get_window(window->window), GDK_CURRENT_TIME);
}

MoveHandling GtkPresenter::BeginInteractiveMove(WindowId id, int edge, Point cursor)
{
    TopLevel* window = Find(id);
    // Without a window manager the window system follows the mouse on its
    // own, and so it does for the frame's edges (it draws the frame itself)
    // where it can place windows. A compositor that keeps positions to
    // itself moves no window for its client, which could then not grow by
    // its left or top edge: there the compositor sizes by every edge.
    const std::optional<GdkWindowEdge> sizing = GdkEdgeOf(edge);
    if (!window || !WindowManagerRunning() || !gtk_widget_get_mapped(window->window) ||
        (edge != 0 && (!sizing || ScreenPositionsKnown())))
        return MoveHandling::ByWindowSystem;
    m_presenterMove = id;
    m_presenterEdge = edge;
    // The desktop's own pointer position starts its move; the window
    // system's cursor is the same point in its own coordinates.
    const Point start = m_pointerSeen ? m_rootPointer : cursor;
    if (sizing)
        gtk_window_begin_resize_drag(GTK_WINDOW(window->window), *sizing, 1, start.x, start.y, GDK_CURRENT_TIME);
    else
        gtk_window_begin_move_drag(GTK_WINDOW(window->window), 1, start.x, start.y, GDK_CURRENT_TIME);
    return MoveHandling::ByPresenter;
}

void GtkPresenter::EndPresenterMove()
{
    const WindowId id = m_presenterMove;
    m_presenterMove = 0;
    m_presenterEdge = 0;
    if (m_sink && id)
        m_sink->InteractiveMoveEnded(id);
}

gboolean GtkPresenter::Signals::OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data)
{
    auto* window = static_cast<TopLevel*>(data);
    GtkPresenter* self = window->presenter;
    {
        const WindowId id = window->id;
        self->FullScreenEnded(*window, *event);
        if (self->Find(id) != window)
            return FALSE;
    }
    if (event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN)
        window->fullScreenChanged = true;
    const bool iconified = event->new_window_state & GDK_WINDOW_STATE_ICONIFIED;
    const bool maximized = event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED;
    // What the window system asked for comes back here too; only a change
    // no request accounts for is the desktop's own.
    if ((event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) && !window->iconifyRequests.Answer(iconified)) {
        window->iconifyRequests.Forget();
        window->desktopIconified = iconified;
    }
    if ((event->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) && !window->maximizeRequests.Answer(maximized)) {
        window->maximizeRequests.Forget();
        window->desktopMaximized = maximized;
    }
    window->iconified = iconified;
    window->maximized = maximized;
    QueueReport(*window);
    return FALSE;
}

gboolean GtkPresenter::Signals::OnConfigure(GtkWidget*, GdkEventConfigure* event, gpointer data)
{
    auto* window = static_cast<TopLevel*>(data);
    // Where the window is comes from the window manager's own (synthetic)
    // reports: the server's, of a window inside a manager's frame, are
    // relative to the frame and turned into screen positions only when GDK
    // reads them, by when the frame may have moved. A desktop that does not
    // tell where its windows are leaves the position to the window system.
    if (ScreenPositionsKnown() && (event->send_event || !WindowManagerRunning()))
        window->screenOrigin = Point{event->x, event->y};
    Point origin = window->screenOrigin.value_or(Point{window->rect.left, window->rect.top});
    // A compositor that keeps positions to itself sizes a window by its left
    // or top edge with the opposite edge kept where it is on the screen: the
    // window system's rectangle keeps that edge too.
    const GtkPresenter& self = *window->presenter;
    if (!ScreenPositionsKnown() && self.m_presenterMove == window->id) {
        if (SizesFromLeft(self.m_presenterEdge))
            origin.x = window->rect.right - event->width;
        if (SizesFromTop(self.m_presenterEdge))
            origin.y = window->rect.bottom - event->height;
    }
    const Rect reported{origin.x, origin.y, origin.x + event->width, origin.y + event->height};
    // GTK passes on configures that change nothing as well.
    const bool news = window->screenRect != reported;
    window->screenRect = reported;
    // Only the last report of those at hand counts: an echo needs no report
    // (the window system may have moved on since that request, which the
    // reconciling asks again), a step on the way to a request is followed
    // by the request's echo, and anything else is the desktop's own.
    if (window->geometryRequests.Answer(reported))
        window->desktopRect.reset();
    else if (news)
        window->desktopRect = reported;
    QueueReport(*window);
    return FALSE;
}

void GtkPresenter::Signals::QueueReport(TopLevel& window)
{
    if (window.reportSource)
        return;
    window.reportSource = g_idle_add_full(
        G_PRIORITY_HIGH_IDLE,
        +[](gpointer data) -> gboolean {
            auto* pending = static_cast<TopLevel*>(data);
            pending->reportSource = 0;
            ReportDesktopActions(*pending->presenter, pending->id);
            return G_SOURCE_REMOVE;
        },
        &window, nullptr);
}

void GtkPresenter::Signals::ReportDesktopActions(GtkPresenter& self, WindowId id)
{
    TopLevel* window = self.Find(id);
    if (!window)
        return;
    const std::optional<bool> iconified = std::exchange(window->desktopIconified, std::nullopt);
    const std::optional<bool> maximized = std::exchange(window->desktopMaximized, std::nullopt);
    const std::optional<Rect> rect = std::exchange(window->desktopRect, std::nullopt);
    if (rect)
        window->geometryRequests.Forget();
    const bool fullScreenChanged = std::exchange(window->fullScreenChanged, false);
    // A hidden window is the window system's alone: nothing the desktop
    // reports of it is the user's.
    if (!self.m_sink || window->state == ShowState::Hidden) {
        Reconcile(*window);
        return;
    }
    // States first: the size that comes with a maximize or a restore is the
    // state's, not a resize of its own.
    if (iconified && *iconified && window->state != ShowState::Minimized)
        self.m_sink->UserMinimizedWindow(id);
    else if (iconified && !*iconified && window->state == ShowState::Minimized)
        self.m_sink->UserRestoredWindow(id);
    if (!(window = self.Find(id)))
        return;
    if (maximized && *maximized && window->state == ShowState::Normal)
        self.m_sink->UserMaximizedWindow(id);
    else if (maximized && !*maximized && window->state == ShowState::Maximized)
        self.m_sink->UserRestoredWindow(id);
    if (!(window = self.Find(id)))
        return;
    // The rectangle that came with a maximize or un-maximize is the
    // state's: it is the maximized window's place if the window system
    // maximized the window too, and nothing of the user's if it did not
    // (also while the desktop still holds the maximize it refused); so is
    // the one that came with the start or end of full screen.
    const bool stateRect =
        fullScreenChanged || ((maximized.has_value() || window->maximized) && window->state != ShowState::Maximized);
    if (rect && !stateRect && *rect != window->rect &&
        (window->state == ShowState::Normal || window->state == ShowState::Maximized)) {
        if (rect->Width() != window->rect.Width() || rect->Height() != window->rect.Height())
            self.m_sink->UserResizedWindow(id, *rect);
        else
            self.m_sink->UserMovedWindow(id, {rect->left, rect->top});
        if (!(window = self.Find(id)))
            return;
    }
    Reconcile(*window);
}

void GtkPresenter::Signals::Reconcile(TopLevel& window)
{
    GtkPresenter& self = *window.presenter;
    // A state the window system refused (a maximize of a window that has
    // no maximize box) is undone on the screen.
    if (window.state == ShowState::Normal || window.state == ShowState::Maximized) {
        if (window.iconifyRequests.Newest().value_or(window.iconified) ||
            (WindowManagerRunning() &&
             window.maximizeRequests.Newest().value_or(window.maximized) != (window.state == ShowState::Maximized)))
            self.ApplyShowState(window);
    }
    // A place or size the window system did not follow (a resize of a
    // window with a fixed frame) is asked for again.
    if (window.state != ShowState::Minimized && window.state != ShowState::Hidden && window.screenRect &&
        *window.screenRect != window.rect && !window.geometryRequests.Outstanding())
        QueueGeometry(window);
}

gboolean GtkPresenter::Signals::OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer data)
{
    auto* window = static_cast<TopLevel*>(data);
    GtkPresenter* self = window->presenter;
    // A native client is never told that its window came back from being
    // minimized; the compositor giving it the focus is how it shows.
    if (window->minimizedOnScreen && window->state == ShowState::Minimized && self->m_sink) {
        window->minimizedOnScreen = false;
        self->m_sink->UserRestoredWindow(window->id);
        return FALSE;
    }
    if (self->m_pendingFocus) {
        if (self->m_pendingFocus == window->id)
            self->m_pendingFocus = 0;
        return FALSE;
    }
    if (window->id != self->m_active && self->m_sink)
        self->m_sink->UserActivatedWindow(window->id);
    return FALSE;
}

gboolean GtkPresenter::Signals::OnMap(GtkWidget* widget, GdkEvent*, gpointer data)
{
    auto* window = static_cast<TopLevel*>(data);
    // An activation that came before the window was mapped takes effect now.
    if (window->presenter->m_active == window->id && window->state != ShowState::Minimized)
        gdk_window_focus(gtk_widget_get_window(widget), GDK_CURRENT_TIME);
    // The window's face at once, before the events behind the map: one of
    // them may wait for the engine, still being linked on another thread.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_process_updates(gtk_widget_get_window(widget), TRUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
    return FALSE;
}

gboolean GtkPresenter::Signals::OnDelete(GtkWidget*, GdkEvent*, gpointer data)
{
    auto* window = static_cast<TopLevel*>(data);
    if (window->presenter->m_sink)
        window->presenter->m_sink->UserClosedWindow(window->id);
    return TRUE;  // the window system decides what a close does
}

}  // namespace display
