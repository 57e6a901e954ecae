// What the desktop did to a top-level window on its own (a window manager's
// placement, move, snap or resize, its maximize, un-maximize, minimize and
// restore), taken as the user's own action: the messages a user's move,
// size or system command sends, so that the window's handlers see it as
// they would see the user. Whatever the window makes of it (a WM_MOVING or
// WM_SIZING handler changing the rectangle, a fixed frame refusing a size)
// is the window system's new state, which the presenter then asks of the
// desktop.

#include "platform/win/user/WindowSystemState.h"

#include <algorithm>

using namespace win;
using win::detail::Get;

namespace {

HWND ShownTopLevel(display::WindowId id)
{
    HWND h = WindowFromId(id);
    Window* w = Get(h);
    return (w && detail::IsTopLevel(*w) && w->IsVisibleFlag() && !w->IsMinimized()) ? h : nullptr;
}

// A move or size step outside an interactive move is a whole move of its
// own, bracketed as the keyboard's move is; inside one, the bracket is the
// interactive move's.
class SizeMoveBracket {
public:
    explicit SizeMoveBracket(HWND hwnd) : m_hwnd(hwnd)
    {
        const auto& tracking = System()->tracking;
        m_own = !(tracking && tracking->hwnd == hwnd);
        if (m_own) {
            detail::Call(hwnd, WM_ENTERSIZEMOVE, 0, 0);
        }
    }
    ~SizeMoveBracket()
    {
        if (m_own && Get(m_hwnd)) {
            detail::Call(m_hwnd, WM_EXITSIZEMOVE, 0, 0);
        }
    }
    SizeMoveBracket(const SizeMoveBracket&) = delete;
    SizeMoveBracket& operator=(const SizeMoveBracket&) = delete;

private:
    HWND m_hwnd;
    bool m_own = false;
};

// The WMSZ_ edge a size from `from` to `to` was dragged by. Where both
// edges of a side moved (the desktop moved the window as it sized it), the
// top-left corner is where the window is anchored.
int SizingEdge(const RECT& from, const RECT& to)
{
    const bool left = to.left != from.left && to.right == from.right;
    const bool top = to.top != from.top && to.bottom == from.bottom;
    const bool right = !left && to.right != from.right;
    const bool bottom = !top && to.bottom != from.bottom;
    if (top) {
        return left ? WMSZ_TOPLEFT : right ? WMSZ_TOPRIGHT : WMSZ_TOP;
    }
    if (bottom) {
        return left ? WMSZ_BOTTOMLEFT : right ? WMSZ_BOTTOMRIGHT : WMSZ_BOTTOM;
    }
    return left ? WMSZ_LEFT : right ? WMSZ_RIGHT : WMSZ_BOTTOMRIGHT;
}

}  // namespace

void WindowSystemState::UserMovedWindow(display::WindowId id, display::Point topLeft)
{
    HWND h = ShownTopLevel(id);
    if (!h) {
        return;
    }
    Window* w = Get(h);
    RECT r = w->rect;
    OffsetRect(&r, topLeft.x - r.left, topLeft.y - r.top);
    if (EqualRect(&r, &w->rect)) {
        return;
    }
    // A maximized window is not the user's to move; the desktop moved it
    // (to another monitor), and it stays maximized where it went.
    if (!w->IsMaximized()) {
        SizeMoveBracket bracket(h);
        detail::Call(h, WM_MOVING, 0, reinterpret_cast<LPARAM>(&r));
        if (Get(h)) {
            SetWindowPos(h, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return;
    }
    SetWindowPos(h, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowSystemState::UserResizedWindow(display::WindowId id, const display::Rect& screenRect)
{
    HWND h = ShownTopLevel(id);
    if (!h) {
        return;
    }
    Window* w = Get(h);
    RECT r{screenRect.left, screenRect.top, screenRect.right, screenRect.bottom};
    if (w->IsMaximized()) {
        // The desktop's own rectangle for the maximized window.
        SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    // A fixed frame cannot be sized by the user: only the move stands.
    if (!(w->style & WS_THICKFRAME)) {
        UserMovedWindow(id, {r.left, r.top});
        return;
    }
    const int edge = SizingEdge(w->rect, r);
    const MINMAXINFO mmi = detail::MinMaxInfo(h);
    if (!(w = Get(h))) {
        return;
    }
    const bool fromLeft = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
    const bool fromTop = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
    const LONG width =
        std::clamp(r.right - r.left, mmi.ptMinTrackSize.x, std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
    const LONG height =
        std::clamp(r.bottom - r.top, mmi.ptMinTrackSize.y, std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
    if (fromLeft) {
        r.left = r.right - width;
    } else {
        r.right = r.left + width;
    }
    if (fromTop) {
        r.top = r.bottom - height;
    } else {
        r.bottom = r.top + height;
    }
    SizeMoveBracket bracket(h);
    detail::Call(h, WM_SIZING, static_cast<WPARAM>(edge), reinterpret_cast<LPARAM>(&r));
    if (Get(h)) {
        SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void WindowSystemState::UserMinimizedWindow(display::WindowId id)
{
    if (HWND h = ShownTopLevel(id)) {
        SendMessageW(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    }
}

// As the system menu's Maximize would, which a window without a maximize
// box does not offer.
void WindowSystemState::UserMaximizedWindow(display::WindowId id)
{
    HWND h = ShownTopLevel(id);
    if (h && (GetWindowLongPtrW(h, GWL_STYLE) & WS_MAXIMIZEBOX) && !IsZoomed(h)) {
        SendMessageW(h, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    }
}

// From minimized or from maximized, as the system menu's Restore.
void WindowSystemState::UserRestoredWindow(display::WindowId id)
{
    HWND h = WindowFromId(id);
    if (h && (IsIconic(h) || IsZoomed(h))) {
        SendMessageW(h, WM_SYSCOMMAND, SC_RESTORE, 0);
    }
}

// With the bits per pixel of the window surfaces and the primary monitor's
// size, to each top-level window, hidden ones included; a window that one of
// them destroys on the way is skipped.
void WindowSystemState::DisplayChanged()
{
    const LPARAM size = MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    const std::vector<HWND> windows = zOrder;
    for (HWND h : windows) {
        if (Get(h)) {
            SendMessageW(h, WM_DISPLAYCHANGE, 32, size);
        }
    }
}
