// The installed window system: every window, class, hook, timer and queued
// message of the one thread, and the presenter it reports to. Internal to
// platform/win; the rest of the code reaches it through the Win32 calls.
//
// Invariants:
// - At most one instance is installed; without it every Win32 call fails.
// - A window removed from the table is kept in `graveyard` until no call
//   into a window procedure is in progress, so internal code holding a
//   Window* across a callout may still read its `destroyed` flag.
// - The queues only hold messages for windows that exist (or none).
#pragma once

#include "platform/display/InputSink.h"
#include "platform/display/Presenter.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowSystem.h"

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace win {

using KeyStates = std::array<BYTE, 256>;  // bit 0x80 down, bit 0x01 toggled

struct QueuedMessage {
    MSG msg{};
    std::optional<KeyStates> keys;  // input messages: the key state after the event
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT elapse = 0;
    TIMERPROC proc = nullptr;
    DWORD due = 0;
};

struct Hook {
    HHOOK handle = nullptr;
    HOOKPROC proc = nullptr;
};

struct MenuItem {
    UINT flags = 0;
    UINT_PTR id = 0;
    std::u16string text;
};

struct Menu {
    std::vector<MenuItem> items;
};

// An interactive move or size the window system runs itself.
struct Tracking {
    HWND hwnd = nullptr;
    int edge = 0;  // 0 for a move, else a WMSZ_ value
    POINT startCursor{};
    RECT startRect{};
    bool byPresenter = false;
};

struct ClickMemory {
    HWND hwnd = nullptr;
    UINT downMessage = 0;
    DWORD time = 0;
    POINT pt{};
};

// A minimized title bar and the window it stands for (MinimizedTitleBar.h);
// `bar` is nullptr while it is being made.
struct MinimizedBar {
    HWND window = nullptr;
    HWND bar = nullptr;
    std::size_t monitor = 0;
    int slot = 0;  // its place in the row on that monitor, from the left
};

class WindowSystemState;
WindowSystemState* System();  // nullptr when none is installed

class WindowSystemState final : public display::InputSink {
public:
    explicit WindowSystemState(display::Presenter& presenter);
    ~WindowSystemState() override;

    display::Presenter& presenter;

    std::vector<std::shared_ptr<WindowClass>> classes;
    std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    std::vector<std::unique_ptr<Window>> graveyard;
    std::vector<HWND> zOrder;  // top-level windows, topmost first
    HWND desktop = nullptr;

    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
    HWND lastPresentedActive = nullptr;

    std::deque<QueuedMessage> posted;
    std::deque<QueuedMessage> input;
    std::optional<int> quitCode;
    std::vector<Timer> timers;
    UINT_PTR nextTimerId = 1;
    DWORD lastMessageTime = 0;
    POINT lastMessagePos{};
    POINT lastInputPos{};  // the cursor as of the last input message retrieved

    std::vector<Hook> hooks;  // most recent first
    std::unordered_map<HMENU, Menu> menus;

    KeyStates asyncKeys{};
    KeyStates threadKeys{};
    POINT cursor{};
    std::optional<Tracking> tracking;
    ClickMemory lastClick;

    int callDepth = 0;

    std::vector<MinimizedBar> minimizedBars;

    // The foreign input whose filter walk is running: that message reaching
    // its window's procedure means the walk delivered it to the view.
    struct ForeignWalk {
        HWND target = nullptr;
        UINT message = 0;
        WPARAM wParam = 0;
        bool delivered = false;
    };
    std::optional<ForeignWalk> foreignWalk;

    Window* Find(HWND hwnd) const;
    HWND NewWindowHandle();
    HMENU NewMenuHandle();
    HHOOK NewHookHandle();

    // display::InputSink
    void Input(const display::InputEvent& event) override;
    display::ForeignInput FilterForeignInput(display::WindowId id, const display::InputEvent& e) override;
    void UserMovedWindow(display::WindowId id, display::Point topLeft) override;
    void UserResizedWindow(display::WindowId id, const display::Rect& screenRect) override;
    void UserMinimizedWindow(display::WindowId id) override;
    void UserMaximizedWindow(display::WindowId id) override;
    void UserRestoredWindow(display::WindowId id) override;
    void UserClosedWindow(display::WindowId id) override;
    void UserActivatedWindow(display::WindowId id) override;
    void ChooseSystemMenuItem(display::WindowId window, unsigned commandId) override;
    void InteractiveMoveEnded(display::WindowId id) override;
    void DisplayChanged() override;
};

// Shared helpers of the window system's files.
namespace detail {

Window* Get(HWND hwnd);                                      // the live window, or nullptr
std::shared_ptr<const WindowClass> FindClass(LPCWSTR name);  // by name (any case) or atom
HWND Root(HWND hwnd);  // the top-level window containing hwnd (itself if top-level)
bool IsTopLevel(const Window& w);
// Calls the window procedure with the call depth counted.
LRESULT Call(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Drops the graveyard once no window procedure is running.
void CollectGarbage();

RECT ScreenRectOf(const Window& w);    // window rectangle in screen coordinates
RECT ScreenClientOf(const Window& w);  // client rectangle in screen coordinates
POINT ClientOriginOnScreen(const Window& w);
RECT ComputeClient(DWORD style, DWORD exStyle, const RECT& r);
void Frame(DWORD style, DWORD exStyle, int& cx, int& cyTop, int& cyBottom);
bool HasCaption(DWORD style);

// Presenter notifications.
void PresentGeometry(const Window& w);
void PresentShowState(const Window& w);
void PresentZOrder();
void PresentTaskbar(const Window& w);
void PresentActive();
void PresentSurface(const Window& root);

// The size a window of this kind may have: never negative, and a top-level
// window no side longer than metrics::kMaxSurfaceSide. Children draw into their
// top-level window's surface and are not bounded.
SIZE BoundedSize(DWORD style, int cx, int cy);
// Whether the maximum tracking size bounds the window, as the platform has
// it: a window with a sizing frame or an overlapped one, never a popup
// without a sizing frame or a child. Such a window gets WM_GETMINMAXINFO
// when it is made and, through DefWindowProc, in WM_WINDOWPOSCHANGING.
bool HasTrackedSize(DWORD style);
MINMAXINFO MinMaxInfo(HWND hwnd);           // the defaults from the work area, after WM_GETMINMAXINFO
std::vector<display::Monitor> Monitors();   // the presenter's, never none
std::size_t MonitorIndexOf(const RECT& r);  // overlapped most, else nearest, of a screen rectangle
display::Rect WorkAreaOf(HWND hwnd);        // the work area of the window's monitor
void InvalidateAll(Window& w, bool frame);
// WM_NCPAINT and WM_ERASEBKGND, now, for the window and each visible
// descendant whose frame or erase is pending; the update areas stay.
void EraseNow(HWND hwnd);

void ActivateWindow(HWND hwnd, WORD how);
void ActivateNextAfter(HWND leaving);
void BringToTop(HWND hwnd);
void RemoveFromZOrder(HWND hwnd);

bool Visible(const Window& w);  // IsWindowVisible: itself and every ancestor
void PostInput(const MSG& msg);
DWORD Now();

bool StartTracking(HWND hwnd, int edge);
void TrackMouse(POINT screen);
void EndTracking(bool cancel);

HMENU MakeSystemMenu();
void DestroyMenuRecord(HMENU menu);
bool SystemMenuHas(HWND hwnd, UINT id);  // an enabled item of the window's system menu
// Shows the system menu of `hwnd` at `at` (screen coordinates) over the
// top-level window `over`, which need not be `hwnd`'s: a window that is not
// on the screen is reached through one that is.
void OpenSystemMenu(HWND hwnd, POINT at, HWND over);
// The default WM_CONTEXTMENU: the system menu where the press or key asks for it.
LRESULT DefaultContextMenu(HWND hwnd, WPARAM wParam, LPARAM lParam);
LRESULT HitTest(const Window& w, POINT pt);  // the default WM_NCHITTEST answer at a screen point

void DropWindowFromQueues(HWND hwnd);
void KillWindowTimers(HWND hwnd);

void PaintFrame(HWND hwnd);
// What GDI draws into for a window's device contexts; installed as GDI's
// window surface resolver while the window system is.
std::optional<SurfaceTarget> ResolveWindowSurface(HWND hwnd, SurfaceArea area);
LRESULT CallCbtHook(int code, WPARAM wParam, LPARAM lParam);
}  // namespace detail

}  // namespace win
