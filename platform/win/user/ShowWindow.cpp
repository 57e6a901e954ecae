// ShowWindow: minimizing, maximizing, restoring and showing, each on top of
// SetWindowPos, with the owned windows following their owner.

#include "platform/win/user/Metrics.h"
#include "platform/win/user/WindowSystemState.h"

#include <vector>

using namespace win;
using win::detail::Get;

namespace {

// Owned windows hide while their owner is minimized and come back with it;
// their default processing of WM_SHOWWINDOW does the hiding and showing.
void TellOwned(HWND owner, bool opening)
{
    // Handles are collected first because the WM_SHOWWINDOW handlers may reorder or destroy
    // windows, which would upset a walk over zOrder. For the same reason each handle is looked up
    // again before its call.
    std::vector<HWND> owned;
    for (HWND h : System()->zOrder) {
        Window* o = Get(h);
        if (!o || o->owner != owner) {
            continue;
        }
        // On the way back only windows marked hiddenByOwner are told, so an owned window that was
        // hidden for another reason stays hidden.
        if (opening ? o->hiddenByOwner : o->IsVisibleFlag()) {
            owned.push_back(h);
        }
    }
    for (HWND h : owned) {
        if (Get(h)) {
            detail::Call(h, WM_SHOWWINDOW, opening ? TRUE : FALSE, opening ? SW_PARENTOPENING : SW_PARENTCLOSING);
        }
    }
}

void SendShowWindow(HWND hwnd, bool show) { detail::Call(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0); }

bool ActiveInside(HWND hwnd) { return System()->active == hwnd; }

// The messages sent here run window procedures that may destroy the window, so `w` is looked up
// again after each such step and must not be used across one.
void Minimize(HWND hwnd, int cmd)
{
    Window* w = Get(hwnd);
    if (!w->IsMinimized()) {
        const bool wasVisible = w->IsVisibleFlag();
        // A maximized window keeps the restoreRect it already has; storing w->rect here would lose
        // its normal place.
        if (w->IsMaximized()) {
            w->restoreToMaximized = true;
        } else {
            w->restoreToMaximized = false;
            w->restoreRect = w->rect;
        }
        TellOwned(hwnd, false);
        if (!(w = Get(hwnd))) {
            return;
        }
        if (!wasVisible) {
            SendShowWindow(hwnd, true);
            if (!(w = Get(hwnd))) {
                return;
            }
        }
        // The style changes before SetWindowPos, so handlers run by the move already find the
        // window minimized.
        w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
        int x = metrics::kMinimizedPosition;
        int y = metrics::kMinimizedPosition;
        // A child stays where it is in its parent and only shrinks.
        if (w->IsChild()) {
            x = w->rect.left;
            y = w->rect.top;
        }
        SetWindowPos(hwnd, nullptr, x, y, metrics::kMinimizedWidth, metrics::kMinimizedHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | (wasVisible ? 0 : SWP_SHOWWINDOW));
        if (!(w = Get(hwnd))) {
            return;
        }
        detail::PresentShowState(*w);
    } else if (!w->IsVisibleFlag()) {
        // Already minimized but hidden: it is shown in place, and restoreRect is left alone.
        SendShowWindow(hwnd, true);
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    }
    if (!(w = Get(hwnd)) || !detail::IsTopLevel(*w)) {
        return;
    }
    // The three minimizing commands differ only here: SW_SHOWMINIMIZED activates the window,
    // SW_MINIMIZE hands activation on if this window had it, and SW_SHOWMINNOACTIVE changes
    // nothing.
    if (cmd == SW_SHOWMINIMIZED) {
        detail::ActivateWindow(hwnd, WA_ACTIVE);
    } else if (cmd == SW_MINIMIZE && ActiveInside(hwnd)) {
        detail::ActivateNextAfter(hwnd);
    }
}

// Does not save restoreRect; the caller must have done so while the window still had its normal
// rectangle. The window may be gone on return.
void PlaceMaximized(HWND hwnd)
{
    Window* w = Get(hwnd);
    RECT target{};
    if (w->IsChild()) {
        Window* p = Get(w->parent);
        // A child's position is relative to its parent's client area, so it fills that area from
        // 0, 0.
        target = {0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
    } else {
        const MINMAXINFO mmi = detail::MinMaxInfo(hwnd);
        if (!(w = Get(hwnd))) {
            return;
        }
        target = {mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                  mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
    }
    w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
    SetWindowPos(hwnd, nullptr, target.left, target.top, target.right - target.left, target.bottom - target.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// A hidden window gets WM_SHOWWINDOW before it appears, and SetWindowPos does the activating
// unless SWP_NOACTIVATE is given. A visible one is activated directly, and only if it is
// top-level.
void Show(HWND hwnd, bool activate)
{
    Window* w = Get(hwnd);
    if (!w->IsVisibleFlag()) {
        SendShowWindow(hwnd, true);
        if (!Get(hwnd)) {
            return;
        }
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | (activate ? 0 : SWP_NOACTIVATE));
    } else if (activate && detail::IsTopLevel(*w)) {
        detail::ActivateWindow(hwnd, WA_ACTIVE);
    }
}

// With fromMaximizedToo the window returns to its normal rectangle even if it was maximized before
// it was minimized. After maximize then minimize, SW_RESTORE therefore gives a maximized window
// and SW_SHOWNORMAL a normal one.
void Restore(HWND hwnd, bool fromMaximizedToo)
{
    Window* w = Get(hwnd);
    if (w->IsMinimized()) {
        const bool toMaximized = w->restoreToMaximized && !fromMaximizedToo;
        w->style &= ~WS_MINIMIZE;
        if (toMaximized) {
            PlaceMaximized(hwnd);
        } else {
            const RECT r = w->restoreRect;
            SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        }
        if (!(w = Get(hwnd))) {
            return;
        }
        detail::PresentShowState(*w);
        TellOwned(hwnd, true);
    } else if (w->IsMaximized()) {
        w->style &= ~WS_MAXIMIZE;
        const RECT r = w->restoreRect;
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        if ((w = Get(hwnd))) {
            detail::PresentShowState(*w);
        }
    }
}

}  // namespace

// The result is whether the window was visible before the call, not whether the command worked.
BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    WindowSystemState* sys = System();
    Window* w = Get(hWnd);
    if (!w || hWnd == sys->desktop) {
        return FALSE;
    }
    const BOOL wasVisible = w->IsVisibleFlag() ? TRUE : FALSE;
    switch (nCmdShow) {
    case SW_HIDE:
        // Cleared even when the window is already hidden, so that restoring the owner does not
        // bring back a window hidden on request.
        w->hiddenByOwner = false;
        if (!wasVisible) {
            return FALSE;
        }
        SendShowWindow(hWnd, false);
        if (Get(hWnd)) {
            SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        Minimize(hWnd, nCmdShow);
        break;
    case SW_MAXIMIZE: {
        const bool fromMinimized = w->IsMinimized();
        if (!w->IsMaximized()) {
            // A minimized window's rect is its small minimized one; the normal rectangle was
            // stored when it was minimized.
            if (!fromMinimized) {
                w->restoreRect = w->rect;
            }
            w->style &= ~WS_MINIMIZE;
            PlaceMaximized(hWnd);
            if (!(w = Get(hWnd))) {
                break;
            }
            detail::PresentShowState(*w);
            // This path does not go through Restore, so the owned windows hidden by minimizing are
            // brought back here.
            if (fromMinimized) {
                TellOwned(hWnd, true);
            }
        }
        if (Get(hWnd)) {
            Show(hWnd, true);
        }
        break;
    }
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        Restore(hWnd, nCmdShow != SW_RESTORE);
        if (Get(hWnd)) {
            Show(hWnd, true);
        }
        break;
    case SW_SHOW:
        Show(hWnd, true);
        break;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
        Show(hWnd, false);
        break;
    default:
        return FALSE;
    }
    return wasVisible;
}
