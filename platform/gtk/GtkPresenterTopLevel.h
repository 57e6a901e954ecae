// What the presenter's files share: its record of each top-level window and
// foreign view, and the GTK signal handlers, each defined in the file of
// its topic.
#pragma once

#include "platform/display/RequestEchoes.h"
#include "platform/gtk/GtkPresenter.h"

#include <gtk/gtk.h>

#include <optional>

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

}  // namespace display
