#include "platform/gtk/GtkPresenter.h"

#include "platform/display/RequestEchoes.h"
#include "platform/gtk/EngineHeaps.h"
#include "platform/gtk/FreedMemory.h"
#include "platform/gtk/GtkKeyMap.h"
#include "platform/gtk/GtkText.h"
#include "platform/gtk/GtkWayland.h"
#include "platform/gtk/GtkX11.h"
#include "platform/gtk/SoftwareRendering.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

namespace display {

struct GtkPresenter::TopLevel {
    GtkPresenter* presenter = nullptr;
    WindowId id = 0;
    GtkWidget* window = nullptr;
    GtkWidget* overlay = nullptr;
    GtkWidget* canvas = nullptr;
    Rect rect{};
    ShowState state = ShowState::Hidden;
    bool taskbar = false;
    PixelView pixels{};
    cairo_surface_t* image = nullptr;  // over `pixels`, never owning them
    // A pending idle source that hands `rect` to GTK, 0 for none.
    guint geometrySource = 0;
    // A pending idle source that hides the window, 0 for none.
    guint hideSource = 0;
    // Presented to the window manager as full screen: see PresentFullScreen.
    bool fullScreen = false;

    // What was asked of the desktop and not yet seen on the screen, so that
    // its reports can be told from what it does on its own.
    RequestEchoes<Rect> geometryRequests;
    RequestEchoes<bool> iconifyRequests;
    RequestEchoes<bool> maximizeRequests;
    // The desktop's last word on the window.
    std::optional<Rect> screenRect;
    std::optional<Point> screenOrigin;
    bool iconified = false;
    bool maximized = false;
    // What the desktop did on its own since the last report to the sink;
    // reported together once the events at hand are in, so that a
    // maximize's new size is not taken for a resize of a normal window.
    std::optional<Rect> desktopRect;
    std::optional<bool> desktopIconified;
    std::optional<bool> desktopMaximized;
    // Full screen began or ended since the last report: the rectangle that
    // came with it is the state's too.
    bool fullScreenChanged = false;
    guint reportSource = 0;
    // The shape the window is drawn in when its visual has alpha, nullptr
    // for none (the whole window).
    cairo_region_t* shape = nullptr;
    bool transparent = false;
    // Natively on Wayland: the compositor was asked to minimize the window
    // and has not shown it again.
    bool minimizedOnScreen = false;
};

struct GtkPresenter::ForeignView {
    GtkPresenter* presenter = nullptr;
    GtkWidget* widget = nullptr;
    // A layout with a window of its own between the overlay and the view:
    // it is cut to the top-level window, while the view inside keeps the
    // size it was given, so a page wider or taller than its window is laid
    // out at its own size and clipped, not shrunk.
    GtkWidget* clip = nullptr;
    WindowId topLevel = 0;
    WindowId child = 0;
    ForeignPlacement placement;
    std::optional<Rect> rect;      // where the view goes, window coordinates
    std::optional<Rect> clipRect;  // the part of it inside the window
    // Whether the filter consumed the last press of each button, so the
    // double-click event GDK adds after a press goes the same way.
    bool pressConsumed[4] = {};
    std::optional<GdkRGBA> background;
};

struct GtkPresenter::Signals {
    static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer data);
    static gboolean OnButton(GtkWidget* widget, GdkEventButton* event, gpointer data);
    static gboolean OnMotion(GtkWidget* widget, GdkEventMotion* event, gpointer data);
    static gboolean OnKey(GtkWidget* widget, GdkEventKey* event, gpointer data);
    static gboolean OnDelete(GtkWidget* widget, GdkEvent* event, gpointer data);
    static gboolean OnWindowState(GtkWidget* widget, GdkEventWindowState* event, gpointer data);
    static gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer data);
    static gboolean OnFocusIn(GtkWidget* widget, GdkEventFocus* event, gpointer data);
    static gboolean OnMap(GtkWidget* widget, GdkEvent* event, gpointer data);
    static gboolean OnChildPosition(GtkOverlay* overlay, GtkWidget* child, GdkRectangle* allocation, gpointer data);
    static gboolean OnForeignButton(GtkWidget* widget, GdkEventButton* event, gpointer data);
    static void OnMenuItem(GtkMenuItem* item, gpointer data);
    static gboolean OnClipDraw(GtkWidget* widget, cairo_t* cr, gpointer data);
    static void OnMonitorsChanged(GdkScreen* screen, gpointer data);
    // The handlers of the GtkWindow itself.
    static void ConnectWindow(TopLevel& window);

    // Where the pointer of an event is for the window system: its own
    // origin of the window under the pointer plus the offset inside it, so
    // that hit testing holds wherever the desktop put the window. Where
    // the desktop tells no positions, the input names that window too.
    static void PointerPosition(const TopLevel& window, GdkWindow* eventWindow, double x, double y, InputEvent& input);
    // The desktop's own doing, gathered by the event handlers.
    static void QueueReport(TopLevel& window);
    static void ReportDesktopActions(GtkPresenter& self, WindowId id);
    // Asks the desktop again for what the window system holds where its
    // answer left them apart.
    static void Reconcile(TopLevel& window);
};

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

std::unique_ptr<GtkPresenter> GtkPresenter::Create()
{
    PrepareXlibThreads();
    PreferSoftwareRendering();
    web::KeepEngineHeapsReturningLargeBlocks();
    ChooseDisplayBackends();
    if (!gtk_init_check(nullptr, nullptr))
        return nullptr;
    // The launcher is DPI-aware: its windows, skins, pages and geometry are
    // in pixels of the device, which neither a desktop scale (GDK_SCALE) nor
    // a text scale (GDK_DPI_SCALE) multiplies; text is laid out at 96 dots
    // per inch, as the window system draws its own.
    KeepDevicePixels();
    g_object_set(gtk_settings_get_default(), "gtk-xft-dpi", 96 * 1024, nullptr);
    // GTK multiplies that setting by GDK_DPI_SCALE on its way to the screen.
    gdk_screen_set_resolution(gdk_screen_get_default(), 96.0);
    std::unique_ptr<GtkPresenter> presenter(new GtkPresenter());
    g_signal_connect(gdk_screen_get_default(), "monitors-changed", G_CALLBACK(Signals::OnMonitorsChanged),
                     presenter.get());
    return presenter;
}

void GtkPresenter::Signals::OnMonitorsChanged(GdkScreen*, gpointer data)
{
    auto* self = static_cast<GtkPresenter*>(data);
    if (self->m_sink)
        self->m_sink->DisplayChanged();
}

GtkPresenter::~GtkPresenter()
{
    g_signal_handlers_disconnect_by_data(gdk_screen_get_default(), this);
    if (m_menu)
        gtk_widget_destroy(m_menu);
    if (m_lastInput)
        gdk_event_free(m_lastInput);
    while (!m_foreign.empty())
        RemoveForeignView(m_foreign.begin()->first);
    while (!m_windows.empty())
        WindowDestroyed(m_windows.begin()->first);
}

GtkPresenter::TopLevel* GtkPresenter::Find(WindowId id)
{
    const auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : it->second.get();
}

GtkPresenter::ForeignView* GtkPresenter::FindForeign(GtkWidget* widget)
{
    for (; widget; widget = gtk_widget_get_parent(widget)) {
        const auto it = m_foreign.find(widget);
        if (it != m_foreign.end())
            return it->second.get();
    }
    return nullptr;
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

std::uint32_t GtkPresenter::Now() const { return static_cast<std::uint32_t>(g_get_monotonic_time() / 1000); }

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

WaitResult GtkPresenter::WaitForEvents(std::optional<std::uint32_t> timeoutMs)
{
    guint timer = 0;
    if (timeoutMs) {
        timer = g_timeout_add(
            *timeoutMs,
            +[](gpointer p) -> gboolean {
                *static_cast<guint*>(p) = 0;
                return G_SOURCE_REMOVE;
            },
            &timer);
    }
    g_main_context_iteration(nullptr, TRUE);
    if (timer)
        g_source_remove(timer);
    return WaitResult::Events;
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
        if (entry.commandId == 0) {
            item = gtk_separator_menu_item_new();
        } else {
            const MenuLabel label = MenuLabelOf(entry.text);
            item = gtk_menu_item_new_with_mnemonic(label.mnemonic.c_str());
            guint key = 0;
            GdkModifierType modifiers{};
            gtk_accelerator_parse(label.accelerator.c_str(), &key, &modifiers);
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
    gtk_menu_popup_at_rect(GTK_MENU(m_menu), gtk_widget_get_window(window->window), &anchor, GDK_GRAVITY_NORTH_WEST,
                           GDK_GRAVITY_NORTH_WEST, m_lastInput);
}

void GtkPresenter::Signals::OnMenuItem(GtkMenuItem* item, gpointer data)
{
    auto* self = static_cast<GtkPresenter*>(data);
    const auto command = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), "command"));
    if (self->m_sink && self->Find(self->m_menuWindow))
        self->m_sink->ChooseSystemMenuItem(self->m_menuWindow, command);
}

void GtkPresenter::KeepInput(const GdkEvent* event)
{
    if (m_lastInput)
        gdk_event_free(m_lastInput);
    m_lastInput = gdk_event_copy(event);
}

void GtkPresenter::EndPresenterMove()
{
    const WindowId id = m_presenterMove;
    m_presenterMove = 0;
    m_presenterEdge = 0;
    if (m_sink && id)
        m_sink->InteractiveMoveEnded(id);
}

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
    if (view->background && gtk_cairo_should_draw_window(cr, gtk_layout_get_bin_window(GTK_LAYOUT(widget)))) {
        gdk_cairo_set_source_rgba(cr, &*view->background);
        cairo_paint(cr);
    }
    return FALSE;
}

bool GtkPresenter::FilterForeign(GtkWidget* widget, const InputEvent& input)
{
    const auto found = m_foreign.find(widget);
    ForeignView* view = found == m_foreign.end() ? nullptr : found->second.get();
    if (!view || !m_sink)
        return false;
    return m_sink->FilterForeignInput(view->child, input) == ForeignInput::Consumed;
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
            gtk_layout_move(GTK_LAYOUT(view->clip), widget, rect->left - clip->left, rect->top - clip->top);
        }
        gtk_widget_queue_resize(view->clip);
    }
}

void GtkPresenter::SeePointer(double xRoot, double yRoot)
{
    m_rootPointer = ScreenPoint(xRoot, yRoot);
    m_pointerSeen = true;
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

gboolean GtkPresenter::Signals::OnDelete(GtkWidget*, GdkEvent*, gpointer data)
{
    auto* window = static_cast<TopLevel*>(data);
    if (window->presenter->m_sink)
        window->presenter->m_sink->UserClosedWindow(window->id);
    return TRUE;  // the window system decides what a close does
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
        self.QueueGeometry(window);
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
    return FALSE;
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
    return FALSE;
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
