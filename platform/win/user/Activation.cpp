// Activation (one active top-level window), keyboard focus, mouse capture
// and the enabled state.

#include "platform/win/user/WindowSystemState.h"

#include <vector>

using namespace win;
using win::detail::Get;

namespace {

void SendActivateApp(bool active, HWND except)
{
    // A copy, because the handlers called below may create, destroy or reorder windows and so
    // change the list being walked. Windows destroyed on the way are skipped by the Get check.
    const std::vector<HWND> all = System()->zOrder;
    for (HWND h : all) {
        if (h != except && Get(h)) {
            detail::Call(h, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
        }
    }
}

// The high word tells the receiver whether the window is minimized; a missing window counts as not
// minimized.
WPARAM ActivateParam(WORD state, HWND hwnd)
{
    Window* w = Get(hwnd);
    return MAKEWPARAM(state, (w && w->IsMinimized()) ? 1 : 0);
}

void Deactivate(HWND old, HWND next)
{
    // The focus leaves only after WM_ACTIVATE, so that a dialog can note
    // which of its controls had it.
    WindowSystemState* sys = System();
    // The handle is looked up again before each message, since the previous handler may have
    // destroyed the window.
    if (Get(old)) {
        detail::Call(old, WM_NCACTIVATE, FALSE, 0);
    }
    if (Get(old)) {
        detail::Call(old, WM_ACTIVATE, ActivateParam(WA_INACTIVE, old), reinterpret_cast<LPARAM>(next));
    }
    // A handler may already have moved the focus elsewhere, so it is taken away only if still
    // inside the old window. It is cleared first, so that GetFocus returns null during
    // WM_KILLFOCUS.
    if (HWND f = sys->focus; f && detail::Root(f) == old) {
        sys->focus = nullptr;
        detail::Call(f, WM_KILLFOCUS, reinterpret_cast<WPARAM>(next), 0);
    }
}

// Used to pick a successor in ActivateNextAfter; ActivateWindow does not apply these conditions to
// an explicit request.
bool CanActivate(const Window& w)
{
    return detail::IsTopLevel(w) && w.IsVisibleFlag() && !w.IsMinimized() && !(w.style & WS_DISABLED) &&
           !(w.exStyle & WS_EX_NOACTIVATE) && !w.destroying;
}

}  // namespace

namespace win::detail {

// A child handle activates its top-level window. The old window hears of the change first, then
// the state is switched, then the new window is told; every message can run code that destroys
// windows or activates another, hence the repeated checks.
void ActivateWindow(HWND hwnd, WORD how)
{
    WindowSystemState* sys = System();
    hwnd = Root(hwnd);
    Window* w = Get(hwnd);
    if (!w) {
        return;
    }
    HWND old = sys->active;
    // Raising comes before the early return, so activating the active window still brings it to
    // the top.
    BringToTop(hwnd);
    PresentZOrder();
    if (old == hwnd) {
        return;
    }
    if (Get(old)) {
        Deactivate(old, hwnd);
    } else {
        // A stale handle counts as no active window, so the application-wide message below is
        // sent.
        old = nullptr;
    }
    if (!Get(hwnd)) {
        return;
    }
    // Set before the messages, so that handlers asking for the active window already get the new
    // one.
    sys->active = hwnd;
    PresentActive();
    if (!old) {
        SendActivateApp(true, nullptr);
    }
    if (Get(hwnd) && sys->active == hwnd) {
        Call(hwnd, WM_NCACTIVATE, TRUE, 0);
    }
    if (Get(hwnd) && sys->active == hwnd) {
        Call(hwnd, WM_ACTIVATE, ActivateParam(how, hwnd), reinterpret_cast<LPARAM>(old));
    }
}

// The owner is preferred, then the first eligible window in z-order, passing over those owned by
// the leaving window. If none qualifies, the application as a whole becomes inactive.
void ActivateNextAfter(HWND leaving)
{
    WindowSystemState* sys = System();
    Window* l = Get(leaving);
    HWND next = nullptr;
    if (l && l->owner) {
        if (Window* o = Get(l->owner); o && CanActivate(*o)) {
            next = l->owner;
        }
    }
    if (!next) {
        for (HWND h : sys->zOrder) {
            Window* c = Get(h);
            if (h != leaving && c && CanActivate(*c) && c->owner != leaving) {
                next = h;
                break;
            }
        }
    }
    if (next) {
        ActivateWindow(next, WA_ACTIVE);
        return;
    }
    if (sys->active == leaving && leaving) {
        Deactivate(leaving, nullptr);
        sys->active = nullptr;
        PresentActive();
        SendActivateApp(false, nullptr);
    }
}

}  // namespace win::detail

// Refuses child windows, whereas SetForegroundWindow accepts one and activates its top-level
// window.
HWND SetActiveWindow(HWND hWnd)
{
    WindowSystemState* sys = System();
    Window* w = Get(hWnd);
    if (!w || !detail::IsTopLevel(*w)) {
        return nullptr;
    }
    HWND previous = sys->active;
    detail::ActivateWindow(hWnd, WA_ACTIVE);
    return previous;
}

HWND GetActiveWindow()
{
    WindowSystemState* sys = System();
    return sys ? sys->active : nullptr;
}

// TRUE says only that the handle was valid; a handler may have sent the activation elsewhere
// meanwhile.
BOOL SetForegroundWindow(HWND hWnd)
{
    Window* w = Get(hWnd);
    if (!w) {
        return FALSE;
    }
    detail::ActivateWindow(hWnd, WA_ACTIVE);
    return TRUE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

HWND SetFocus(HWND hWnd)
{
    WindowSystemState* sys = System();
    if (!sys) {
        return nullptr;
    }
    HWND previous = sys->focus;
    if (!hWnd) {
        sys->focus = nullptr;
        if (Get(previous)) {
            detail::Call(previous, WM_KILLFOCUS, 0, 0);
        }
        return previous;
    }
    Window* w = Get(hWnd);
    if (!w || hWnd == sys->desktop) {
        return nullptr;
    }
    if (previous == hWnd) {
        return previous;
    }
    HWND root = detail::Root(hWnd);
    // Focus lives inside the active window, so its top-level window is activated first. Those
    // handlers may destroy the target or activate something else, and then the request fails.
    if (sys->active != root) {
        detail::ActivateWindow(root, WA_ACTIVE);
        if (!Get(hWnd) || sys->active != root) {
            return nullptr;
        }
    }
    // Read again because activation can move the focus, perhaps to this very window; carrying on
    // then would repeat its messages.
    HWND losing = sys->focus;
    if (losing == hWnd) {
        return previous;
    }
    sys->focus = hWnd;
    if (Get(losing)) {
        detail::Call(losing, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    }
    // The WM_KILLFOCUS handler may have moved the focus on, in which case announcing it here would
    // be false.
    if (sys->focus == hWnd && Get(hWnd)) {
        detail::Call(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(Get(losing) ? losing : nullptr), 0);
    }
    return previous;
}

HWND GetFocus()
{
    WindowSystemState* sys = System();
    return sys ? sys->focus : nullptr;
}

HWND SetCapture(HWND hWnd)
{
    WindowSystemState* sys = System();
    if (!sys || !Get(hWnd)) {
        return nullptr;
    }
    HWND previous = sys->capture;
    // Stored before the old holder is notified, so its handler sees the new capture. Setting the
    // same window again sends nothing.
    sys->capture = hWnd;
    if (previous && previous != hWnd && Get(previous)) {
        detail::Call(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    }
    return previous;
}

HWND GetCapture()
{
    WindowSystemState* sys = System();
    return sys ? sys->capture : nullptr;
}

BOOL ReleaseCapture()
{
    WindowSystemState* sys = System();
    if (!sys) {
        return FALSE;
    }
    HWND previous = sys->capture;
    // Cleared first, so a handler that calls ReleaseCapture again finds no holder and does not
    // recurse.
    sys->capture = nullptr;
    if (Get(previous)) {
        detail::Call(previous, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

// Returns whether the window was disabled before, not whether the call succeeded; an unchanged
// state sends no message.
BOOL EnableWindow(HWND hWnd, BOOL bEnable)
{
    WindowSystemState* sys = System();
    Window* w = Get(hWnd);
    if (!w) {
        return FALSE;
    }
    const bool wasDisabled = (w->style & WS_DISABLED) != 0;
    if (bEnable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        detail::Call(hWnd, WM_ENABLE, TRUE, 0);
    } else if (!bEnable && !wasDisabled) {
        // The style changes before focus and capture are withdrawn from the window and its
        // children, so their handlers already see it disabled.
        w->style |= WS_DISABLED;
        if (sys->focus && (sys->focus == hWnd || IsChild(hWnd, sys->focus))) {
            SetFocus(nullptr);
        }
        if (sys->capture && (sys->capture == hWnd || IsChild(hWnd, sys->capture))) {
            ReleaseCapture();
        }
        // Those handlers may have destroyed the window.
        if (Get(hWnd)) {
            detail::Call(hWnd, WM_ENABLE, FALSE, 0);
        }
    }
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hWnd)
{
    Window* w = Get(hWnd);
    return (w && !(w->style & WS_DISABLED)) ? TRUE : FALSE;
}
