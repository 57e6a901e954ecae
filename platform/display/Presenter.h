// The seam between the window system and whatever shows its windows.
//
// The window system (platform/win) keeps every window's state and tells the
// installed presenter about its top-level windows as that state changes; the
// presenter shows them (a virtual screen in the tests, GTK windows for real)
// and feeds the user's input back through the display::InputSink it was
// given. The presenter never decides window state on its own: what the user
// does through a window manager is reported to the sink, which applies it
// and then tells the presenter the outcome through the calls below.
//
// This layer sits below platform/win and knows none of its types: windows
// are opaque WindowId values (the window system uses the numeric value of a
// window's handle, so an id is never reused either), rectangles are
// display::Rect in screen pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace display {

class InputSink;

// 0 is no window.
using WindowId = std::uintptr_t;

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Half-open: left/top inside, right/bottom outside.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class ShowState { Hidden, Normal, Minimized, Maximized };

// One monitor of the desktop, in screen pixels of the device.
struct Monitor {
    Rect screen;    // its part of the screen
    Rect workArea;  // less the taskbars and panels on it
    friend bool operator==(const Monitor&, const Monitor&) = default;
};

// Borrowed pixels: top-down rows `stride` bytes apart, 4 bytes per pixel in
// the order blue, green, red, unused (cairo's CAIRO_FORMAT_RGB24).
struct PixelView {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// Icons carry alpha: the same layout with the fourth byte as coverage,
// premultiplied (CAIRO_FORMAT_ARGB32).
using IconPixels = PixelView;

enum class WaitResult {
    Events,       // something may have arrived: look at the queue again
    NoMoreEvents  // nothing will ever come again: the loop that waits should end
};

// One entry of a menu the presenter shows for the window system.
struct MenuEntry {
    unsigned commandId = 0;  // 0: a separator
    std::u16string text;     // '&' before the mnemonic, a tab before the shortcut's name
    bool enabled = true;
};

// Whether the presenter runs an interactive move or size itself.
enum class MoveHandling {
    ByWindowSystem,  // the window system follows the mouse from the input it receives
    ByPresenter      // a window manager runs it and reports the outcome to the sink
};

class Presenter {
public:
    virtual ~Presenter() = default;

    // The window system installs itself here before it creates any window
    // and passes nullptr when it is uninstalled.
    virtual void SetInputSink(InputSink* sink) = 0;

    // The screen and the part of it not taken by a taskbar or panels: the
    // primary monitor's, in pixels of the device (never scaled).
    virtual Rect ScreenRect() const = 0;
    virtual Rect WorkArea() const = 0;
    // Every monitor, the primary first; by default the one screen.
    virtual std::vector<Monitor> Monitors() const { return {{ScreenRect(), WorkArea()}}; }

    // Whether the desktop keeps a minimized window within the user's reach
    // by itself: takes it off the screen and lists it (a taskbar, a window
    // list or switcher) to restore it from. Where it does not, the window
    // system shows a minimized title bar of its own for the window.
    virtual bool ShowsMinimizedWindows() const = 0;

    // Milliseconds of an arbitrary epoch: MSG.time, timers, double-click
    // timing. Injected in tests.
    virtual std::uint32_t Now() const = 0;

    // Top-level windows only. Created comes before any other call on the id,
    // Destroyed after the last; a new window starts hidden, with no title,
    // icon, region or taskbar button, at the bottom of the z-order.
    virtual void WindowCreated(WindowId id, WindowId owner) = 0;
    virtual void WindowDestroyed(WindowId id) = 0;
    // The window is a part of the desktop the window system draws itself (a
    // minimized title bar): shown exactly where it is put, never placed,
    // framed, focused or listed by a window manager. Before its first show.
    virtual void WindowIsDesktopPart(WindowId id) = 0;
    virtual void WindowGeometry(WindowId id, const Rect& screenRect) = 0;
    virtual void WindowShowState(WindowId id, ShowState state) = 0;
    // Every top-level window, bottom to top.
    virtual void ZOrderChanged(std::span<const WindowId> bottomToTop) = 0;
    virtual void WindowActivated(WindowId id) = 0;  // 0: none of ours is active
    virtual void WindowTitle(WindowId id, std::u16string_view title) = 0;
    // nullopt: no icon. The pixels are copied if kept.
    virtual void WindowIcon(WindowId id, const std::optional<IconPixels>& icon) = 0;
    virtual void WindowTaskbar(WindowId id, bool hasButton) = 0;
    // The window's shape in window coordinates; nullopt: none (the whole
    // rectangle); an empty list: nothing of the window shows.
    virtual void WindowRegion(WindowId id, const std::optional<std::vector<Rect>>& rects) = 0;
    // The window's surface (its whole window rectangle) changed within
    // `dirty` (surface coordinates). The pixels stay valid until the next
    // SurfaceChanged or WindowDestroyed for the id.
    virtual void SurfaceChanged(WindowId id, PixelView surface, const Rect& dirty) = 0;

    // Called by a message loop with nothing to do. Blocks until input or the
    // next timer (`timeoutMs`, nullopt: none pending) in a real backend.
    virtual WaitResult WaitForEvents(std::optional<std::uint32_t> timeoutMs) = 0;

    // The user pressed the caption (or a frame edge, `edge` one of the
    // WMSZ_ values, 0 for a move) of a window with the left button at `cursor`.
    virtual MoveHandling BeginInteractiveMove(WindowId id, int edge, Point cursor) = 0;

    // Opens the system menu of a shown top-level window at `at` (screen
    // coordinates). The entry the user picks comes back through
    // InputSink::ChooseSystemMenuItem; a dismissed menu sends nothing.
    virtual void ShowSystemMenu(WindowId id, std::span<const MenuEntry> entries, Point at) = 0;
};

}  // namespace display
