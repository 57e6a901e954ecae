// The GTK 3 presenter: shows the window system's top-level windows as GTK
// windows on a real display.
//
// Each top-level window of the window system is one undecorated GtkWindow
// (created hidden with it, destroyed with it). The window system draws every
// window's frame and caption into its surface itself, so a captioned window
// is undecorated here too and looks the same as in the headless backend. A
// GtkWindow holds a GtkOverlay: its main child paints the window's surface;
// foreign views (the web views of the browser engine) lie over it at the
// place their owner reports, clipped to the window.
//
// The window system stays the source of truth: position, size, show state,
// stacking and shape are applied as it reports them, and what the user does
// through a window manager (close, minimize, restore, activation, a move the
// manager runs) goes back to the input sink, never straight into the GTK
// window. What the desktop does on its own is the exception: every
// configure and state report that no request of the window system accounts
// for (a placement, a move or snap the manager runs, its maximize or
// un-maximize, minimize or restore, a request it refused or changed) is
// passed to the sink as the user's own action, and whatever the window
// system makes of it is asked of the desktop in turn. Pointer positions are
// the window system's origin of the window under the pointer plus the
// offset inside it.
#pragma once

#include "platform/display/InputSink.h"
#include "platform/display/Presenter.h"
#include "platform/gtk/ForeignViewHost.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

// GTK's own declaration, so that this header stays free of the GTK headers.
typedef struct _GtkWidget GtkWidget;
typedef struct _GdkEventWindowState GdkEventWindowState;
typedef union _GdkEvent GdkEvent;

namespace display {

class GtkPresenter final : public Presenter, public ForeignViewHost {
public:
    // Opens the default display; nullptr when there is none. Once it is
    // open, and before GTK loads the desktop's settings and theme,
    // `displayOpened` is called: what can start beside that starts there.
    [[nodiscard]] static std::unique_ptr<GtkPresenter> Create(const std::function<void()>& displayOpened);
    ~GtkPresenter() override;
    GtkPresenter(const GtkPresenter&) = delete;
    GtkPresenter& operator=(const GtkPresenter&) = delete;

    // ForeignViewHost
    [[nodiscard]] bool AddForeignView(WindowId topLevel, WindowId child, GtkWidget* widget,
                                      ForeignPlacement placement) override;
    void RemoveForeignView(GtkWidget* widget) override;
    void PlaceForeignViews() override;
    void SetForeignBackground(GtkWidget* widget, const GdkRGBA& colour) override;

    InputSink* Sink() const { return m_sink; }

    // Presenter
    void SetInputSink(InputSink* sink) override { m_sink = sink; }
    Rect ScreenRect() const override;
    Rect WorkArea() const override;
    std::vector<Monitor> Monitors() const override;
    bool ShowsMinimizedWindows() const override;
    std::uint32_t Now() const override;
    void WindowCreated(WindowId id, WindowId owner) override;
    void WindowDestroyed(WindowId id) override;
    void WindowIsDesktopPart(WindowId id) override;
    void WindowGeometry(WindowId id, const Rect& screenRect) override;
    void WindowShowState(WindowId id, ShowState state) override;
    void ZOrderChanged(std::span<const WindowId> bottomToTop) override;
    void WindowActivated(WindowId id) override;
    void WindowTitle(WindowId id, std::u16string_view title) override;
    void WindowIcon(WindowId id, const std::optional<IconPixels>& icon) override;
    void WindowTaskbar(WindowId id, bool hasButton) override;
    void WindowRegion(WindowId id, const std::optional<std::vector<Rect>>& rects) override;
    void SurfaceChanged(WindowId id, PixelView surface, const Rect& dirty) override;
    WaitResult WaitForEvents(std::optional<std::uint32_t> timeoutMs) override;
    MoveHandling BeginInteractiveMove(WindowId id, int edge, Point cursor) override;
    void ShowSystemMenu(WindowId id, std::span<const MenuEntry> entries, Point at) override;

private:
    struct TopLevel;
    struct ForeignView;

    GtkPresenter() = default;

    TopLevel* Find(WindowId id);
    ForeignView* FindForeign(GtkWidget* widget);
    void ApplyShowState(TopLevel& window);
    // Hands the window system's rectangle to GTK once this turn's calls are done.
    static void QueueGeometry(TopLevel& window);
    static void ApplyGeometry(TopLevel& window);
    static void PresentFullScreen(TopLevel& window);
    void FullScreenEnded(TopLevel& window, const GdkEventWindowState& event);
    // Ask the desktop for a state, noting the request so that its echo is
    // not taken for the desktop's own doing.
    static void RequestIconified(TopLevel& window, bool iconified);
    static void RequestMaximized(TopLevel& window, bool maximized);
    static void ApplyTaskbar(TopLevel& window);
    // The desktop's own pointer position, for the moves it runs.
    void SeePointer(double xRoot, double yRoot);
    void KeepInput(const GdkEvent* event);
    // Runs the sink's filter on input a foreign view received; true: stop it.
    [[nodiscard]] bool FilterForeign(GtkWidget* widget, const InputEvent& input);
    void EndPresenterMove();

    // The GTK signal handlers, defined with the GTK types in the source.
    struct Signals;
    friend struct Signals;

    InputSink* m_sink = nullptr;
    std::map<WindowId, std::unique_ptr<TopLevel>> m_windows;
    std::map<GtkWidget*, std::unique_ptr<ForeignView>> m_foreign;
    WindowId m_active = 0;
    // The activation asked of the display and not yet seen arriving: focus
    // reports of other windows until then are echoes of earlier requests.
    WindowId m_pendingFocus = 0;
    // The window a window manager is moving or sizing for us, 0 for none,
    // and the edge it is sized by (0 for a move).
    WindowId m_presenterMove = 0;
    int m_presenterEdge = 0;
    Point m_rootPointer{};
    bool m_pointerSeen = false;
    // The system menu shown last and its window; the input event that
    // came last, for the menu's grab.
    GtkWidget* m_menu = nullptr;
    WindowId m_menuWindow = 0;
    GdkEvent* m_lastInput = nullptr;
};

}  // namespace display
