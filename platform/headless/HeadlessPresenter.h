// A presenter with no display: a virtual screen the tests drive.
//
// It keeps its own record of what the window system told it about each
// top-level window (geometry, show state, z-order, title, taskbar button,
// region, surface) so that a test can look at it and compose the screen as
// a picture. Its clock only moves when told to, its input is synthesized
// at screen coordinates and goes through the installed sink like real input,
// and its idle script stands in for the user: each time a message loop waits
// with nothing queued, the next step runs; with no steps left, the wait
// reports that nothing more will come.
#pragma once

#include "platform/display/InputSink.h"
#include "platform/display/Presenter.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace display {

// Modifier keys held around a synthesized key press.
enum Modifier : unsigned { NoModifier = 0, Shift = 1, Ctrl = 2, Alt = 4 };

// A composed screen: 0x00RRGGBB per pixel, rows top-down.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// What the presenter knows of one top-level window.
struct PresentedWindow {
    WindowId owner = 0;
    Rect rect{};
    ShowState state = ShowState::Hidden;
    std::u16string title;
    bool taskbar = false;
    bool hasIcon = false;
    bool desktopPart = false;
    std::optional<std::vector<Rect>> region;
    PixelView surface{};
};

class HeadlessPresenter final : public Presenter {
public:
    static constexpr std::uint32_t kDesktopColor = 0x3A6EA5;
    static constexpr std::uint32_t kTaskbarColor = 0x202020;
    static constexpr std::uint32_t kTaskbarButtonColor = 0x5A5A5A;
    static constexpr std::uint32_t kTaskbarTextColor = 0xFFFFFF;
    static constexpr int kDefaultTaskbarHeight = 40;

    HeadlessPresenter();

    // Screen size and work area; default 1280 x 1024 with a 40-pixel
    // taskbar at the bottom, so the work area is (0, 0)-(1280, 984). This
    // and SetOtherMonitors tell the sink, when there is one, that the
    // monitors changed.
    void SetScreen(int width, int height, const Rect& workArea);
    // More monitors beside the screen's (which stays the primary one).
    void SetOtherMonitors(std::vector<Monitor> monitors);
    void AdvanceTime(std::uint32_t ms) { m_now += ms; }
    // Whether the virtual desktop lists minimized windows; by default it
    // does, as a desktop with a taskbar.
    void SetShowsMinimizedWindows(bool shows) { m_showsMinimized = shows; }

    // Synthesized input at screen coordinates. Press/Release move the
    // mouse there first; Click is a press and release at one point without
    // the clock moving, DoubleClick two clicks.
    void MoveMouse(Point p);
    void Press(Point p, MouseButton button = MouseButton::Left);
    void Release(Point p, MouseButton button = MouseButton::Left);
    void Click(Point p, MouseButton button = MouseButton::Left);
    void DoubleClick(Point p, MouseButton button = MouseButton::Left);
    void KeyDown(int virtualKey);
    void KeyUp(int virtualKey);
    // Modifiers down (Ctrl, Alt, Shift as their left keys), the key down
    // and up, the modifiers up in reverse order.
    void KeyPress(int virtualKey, unsigned modifiers = NoModifier);
    void ChooseSystemMenuItem(WindowId window, unsigned commandId);
    // The sink the window system installed (for "user did X through the
    // window manager" steps); nullptr when none is.
    InputSink* Sink() const { return m_sink; }
    Point MousePosition() const { return m_mouse; }

    void AddIdleStep(std::function<void()> step) { m_idle.push_back(std::move(step)); }
    std::size_t PendingIdleSteps() const { return m_idle.size(); }

    // Interactive moves are run by the window system unless told otherwise.
    void SetMoveHandling(MoveHandling handling) { m_moveHandling = handling; }
    int InteractiveMoveRequests() const { return m_moveRequests; }

    // The system menu shown last, until an item of it is chosen.
    struct ShownMenu {
        WindowId window = 0;
        std::vector<MenuEntry> entries;
        Point at{};
    };
    const std::optional<ShownMenu>& SystemMenuShown() const { return m_menu; }

    const PresentedWindow* Find(WindowId id) const;
    const std::vector<WindowId>& ZOrder() const { return m_zOrder; }
    WindowId ActiveWindow() const { return m_active; }
    // Taskbar buttons in creation order.
    std::vector<WindowId> TaskbarButtons() const;

    // The composed screen: desktop, visible windows bottom to top, each
    // clipped by its region, and the taskbar strip below the work area with
    // one button per taskbar entry showing its window's title.
    Screenshot Capture() const;
    // The same as a PNG file; false when it could not be written.
    [[nodiscard]] bool CaptureToPng(const std::string& path) const;

    // Presenter
    void SetInputSink(InputSink* sink) override { m_sink = sink; }
    Rect ScreenRect() const override { return m_screen; }
    Rect WorkArea() const override { return m_workArea; }
    std::vector<Monitor> Monitors() const override;
    bool ShowsMinimizedWindows() const override { return m_showsMinimized; }
    std::uint32_t Now() const override { return m_now; }
    void WindowCreated(WindowId id, WindowId owner) override;
    void WindowDestroyed(WindowId id) override;
    void WindowIsDesktopPart(WindowId id) override;
    void WindowGeometry(WindowId id, const Rect& screenRect) override;
    void WindowShowState(WindowId id, ShowState state) override;
    void ZOrderChanged(std::span<const WindowId> bottomToTop) override;
    void WindowActivated(WindowId id) override { m_active = id; }
    void WindowTitle(WindowId id, std::u16string_view title) override;
    void WindowIcon(WindowId id, const std::optional<IconPixels>& icon) override;
    void WindowTaskbar(WindowId id, bool hasButton) override;
    void WindowRegion(WindowId id, const std::optional<std::vector<Rect>>& rects) override;
    void SurfaceChanged(WindowId id, PixelView surface, const Rect& dirty) override;
    WaitResult WaitForEvents(std::optional<std::uint32_t> timeoutMs) override;
    MoveHandling BeginInteractiveMove(WindowId id, int edge, Point cursor) override;
    void ShowSystemMenu(WindowId id, std::span<const MenuEntry> entries, Point at) override;

private:
    void Send(const InputEvent& event);
    PresentedWindow* FindMutable(WindowId id);

    InputSink* m_sink = nullptr;
    Rect m_screen{0, 0, 1280, 1024};
    Rect m_workArea{0, 0, 1280, 1024 - kDefaultTaskbarHeight};
    std::vector<Monitor> m_otherMonitors;
    bool m_showsMinimized = true;
    std::uint32_t m_now = 0;
    Point m_mouse{};
    std::deque<std::function<void()>> m_idle;
    MoveHandling m_moveHandling = MoveHandling::ByWindowSystem;
    int m_moveRequests = 0;
    std::optional<ShownMenu> m_menu;
    std::map<WindowId, PresentedWindow> m_windows;
    std::vector<WindowId> m_created;  // creation order, for the taskbar
    std::vector<WindowId> m_zOrder;   // bottom to top
    WindowId m_active = 0;
};

}  // namespace display
