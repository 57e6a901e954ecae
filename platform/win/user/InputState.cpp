// Input from the presenter: key and button state, routing of mouse input
// (capture, hit testing through regions and HTTRANSPARENT, activation on
// press, double-clicks) and of keys (the focus window), the interactive
// move and size the window system runs itself, and what the user did
// through a window manager (the desktop's moves, sizes and show states are
// in DesktopActions.cpp).

#include "platform/win/user/Metrics.h"
#include "platform/win/user/MinimizedTitleBar.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/user/WindowSystemState.h"

#include <algorithm>
#include <cstdlib>
#include <set>

using namespace win;
using display::InputEvent;
using win::detail::Get;

namespace {

// Turns each presenter event into key state first and a window message second. Input records the
// event in asyncKeys and cursor, then either feeds the interactive move in `tracking` or picks a
// target and queues a message through PostInput; FilterForeignInput runs the message filter on it
// at once instead. asyncKeys and cursor are the live state, while threadKeys and lastInputPos
// belong to the last message retrieved, and StartTracking compares the two to find out how far the
// queue lags behind. Many steps call window procedures, which can destroy windows or end the move,
// so handles and `tracking` are looked up again after such calls.
struct KeyFamily {
    int generic;
    int left;
    int right;
};
constexpr KeyFamily kFamilies[] = {
    {VK_SHIFT, VK_LSHIFT, VK_RSHIFT}, {VK_CONTROL, VK_LCONTROL, VK_RCONTROL}, {VK_MENU, VK_LMENU, VK_RMENU}};

// Bit 0x80 is "held" and bit 0x01 the toggle, which flips only when the key goes from up to down,
// so auto-repeat leaves it alone. From 0x00 a press gives 0x81, a repeat 0x81, the release 0x01
// and the next press 0x80.
void SetKey(KeyStates& keys, int vk, bool down)
{
    BYTE& k = keys[static_cast<std::size_t>(vk & 0xFF)];
    if (down) {
        if (!(k & 0x80)) {
            k ^= 0x01;
        }
        k |= 0x80;
    } else {
        k &= static_cast<BYTE>(~0x80);
    }
}

bool Down(const KeyStates& keys, int vk) { return (keys[static_cast<std::size_t>(vk & 0xFF)] & 0x80) != 0; }

// Either side's key counts for the generic one; a generic key from the
// presenter stands for the left one.
int ApplyKey(KeyStates& keys, int vk, bool down)
{
    for (const KeyFamily& f : kFamilies) {
        if (vk == f.generic) {
            vk = f.left;
        }
        if (vk == f.left || vk == f.right) {
            SetKey(keys, vk, down);
            // The generic key is worked out from both sides after the change. With both Shift keys
            // held, releasing the left one leaves VK_SHIFT down until the right one goes up too.
            // The generic code is returned because key messages carry VK_SHIFT, not VK_LSHIFT.
            const bool any = Down(keys, f.left) || Down(keys, f.right);
            if (any != Down(keys, f.generic)) {
                SetKey(keys, f.generic, any);
            }
            return f.generic;
        }
    }
    SetKey(keys, vk, down);
    return vk;
}

// Gives 0 for a button with no key here, which tells Apply to leave the key table alone.
int ButtonKey(display::MouseButton b)
{
    switch (b) {
    case display::MouseButton::Left:
        return VK_LBUTTON;
    case display::MouseButton::Right:
        return VK_RBUTTON;
    case display::MouseButton::Middle:
        return VK_MBUTTON;
    default:
        return 0;
    }
}

WPARAM MouseKeys(const KeyStates& keys)
{
    WPARAM flags = 0;
    flags |= Down(keys, VK_LBUTTON) ? MK_LBUTTON : 0;
    flags |= Down(keys, VK_RBUTTON) ? MK_RBUTTON : 0;
    flags |= Down(keys, VK_MBUTTON) ? MK_MBUTTON : 0;
    flags |= Down(keys, VK_SHIFT) ? MK_SHIFT : 0;
    flags |= Down(keys, VK_CONTROL) ? MK_CONTROL : 0;
    return flags;
}

// Updates the asynchronous state; returns the key's wParam for key events.
int Apply(const InputEvent& e)
{
    WindowSystemState* sys = System();
    switch (e.kind) {
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
        return ApplyKey(sys->asyncKeys, e.virtualKey, e.kind == InputEvent::Kind::KeyDown);
    case InputEvent::Kind::ButtonDown:
    case InputEvent::Kind::ButtonUp:
        // Button events carry a position too, so a press without a move before it still updates
        // the cursor.
        sys->cursor = {e.screen.x, e.screen.y};
        if (int vk = ButtonKey(e.button)) {
            SetKey(sys->asyncKeys, vk, e.kind == InputEvent::Kind::ButtonDown);
        }
        return 0;
    case InputEvent::Kind::MouseMove:
        sys->cursor = {e.screen.x, e.screen.y};
        return 0;
    }
    return 0;
}

bool InShape(const Window& w, POINT screen)
{
    const RECT r = detail::ScreenRectOf(w);
    if (!PtInRect(&r, screen)) {
        return false;
    }
    // A region is relative to the window's top-left corner: for a window at (100, 50), the screen
    // point (110, 60) is tested as (10, 10). Without a region the rectangle alone decides.
    return !w.region || PtInRegion(w.region, screen.x - r.left, screen.y - r.top);
}

// Needs a live window, since the handle is used without a check. The first child in list order
// that takes the point wins, and the search does not come back to its siblings. Hidden, disabled
// and skipped children are passed over, so the point falls to a later sibling or to the parent
// itself.
HWND Descend(HWND hwnd, POINT p, const std::set<HWND>& skip)
{
    Window* w = Get(hwnd);
    for (HWND c : w->children) {
        Window* cw = Get(c);
        if (cw && cw->IsVisibleFlag() && !(cw->style & WS_DISABLED) && !skip.contains(c) && InShape(*cw, p)) {
            // A child is clipped to its parent's client area, so the part of it that sticks out
            // cannot be hit.
            const RECT client = detail::ScreenClientOf(*w);
            if (PtInRect(&client, p)) {
                return Descend(c, p, skip);
            }
        }
    }
    return hwnd;
}

// `only`: the one top-level window to look at, nullptr for all.
HWND DeepestAt(POINT p, const std::set<HWND>& skip, HWND only)
{
    for (HWND h : System()->zOrder) {
        Window* w = Get(h);
        if (w && (!only || h == only) && w->IsVisibleFlag() && !skip.contains(h) && InShape(*w, p)) {
            return Descend(h, p, skip);
        }
    }
    return nullptr;
}

struct Target {
    HWND hwnd = nullptr;
    LRESULT hit = HTNOWHERE;
};

// The window under the point that does not call itself transparent, inside
// the top-level window `only` when one is given.
Target FindTarget(POINT p, HWND only = nullptr)
{
    // Each round either returns or adds one more window to `skip`, so the loop ends. Skipping a
    // child uncovers the siblings and the parent beneath it; skipping a top-level window moves the
    // search to the next one in the z-order, unless `only` rules that out.
    std::set<HWND> skip;
    for (;;) {
        HWND h = DeepestAt(p, skip, only);
        if (!h) {
            return {};
        }
        const LRESULT hit = detail::Call(h, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
        if (hit != HTTRANSPARENT) {
            // The WM_NCHITTEST handler may have destroyed the window it was asked about.
            return Get(h) ? Target{h, hit} : Target{};
        }
        skip.insert(h);
    }
}

struct MouseMessages {
    UINT down;
    UINT up;
    UINT dbl;
};

MouseMessages ClientMessages(display::MouseButton b)
{
    switch (b) {
    case display::MouseButton::Right:
        return {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK};
    case display::MouseButton::Middle:
        return {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK};
    default:
        return {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
    }
}

MouseMessages NonClientMessages(display::MouseButton b)
{
    if (b == display::MouseButton::Right) {
        // The double-click slot holds the plain press, so a second quick right press on the frame
        // arrives as another WM_NCRBUTTONDOWN.
        return {WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, WM_NCRBUTTONDOWN};
    }
    return {WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCLBUTTONDBLCLK};
}

// Points left of or above the client area, common under capture, come out negative. Each half
// keeps 16 bits, so -5 is stored as 0xFFFB and must be read back as a signed short.
LPARAM ClientPoint(HWND hwnd, POINT screen)
{
    POINT p = screen;
    ScreenToClient(hwnd, &p);
    return MAKELPARAM(p.x, p.y);
}

// Bits 0 to 15 are the repeat count, here 1; bit 29 is Alt, bit 30 "was down before" and bit 31
// "being released". A first press gives 0x00000001, a repeat 0x40000001, a release 0xC0000001 and
// a first press with Alt 0x20000001.
LPARAM KeyLParam(bool down, bool wasDown, bool alt)
{
    LPARAM l = 1;
    if (alt) {
        l |= 1L << 29;
    }
    if (!down || wasDown) {
        l |= 1L << 30;
    }
    if (!down) {
        l |= static_cast<LPARAM>(1UL << 31);
    }
    return l;
}

// The key message a key event makes for `target`: with Alt held (not as
// AltGr, with Ctrl) and for F10 and Alt itself the system variants.
MSG KeyMessage(HWND target, const InputEvent& e, int wParamKey, bool wasDown)
{
    WindowSystemState* sys = System();
    const bool down = e.kind == InputEvent::Kind::KeyDown;
    // The key state already includes this event, so on Alt's own release VK_MENU is no longer
    // down. The test of wParamKey is what still makes it WM_SYSKEYUP.
    const bool alt = Down(sys->asyncKeys, VK_MENU) || wParamKey == VK_MENU;
    const bool ctrl = Down(sys->asyncKeys, VK_CONTROL);
    const bool system = (alt && !ctrl) || wParamKey == VK_F10;
    const UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    return MSG{target,
               message,
               static_cast<WPARAM>(wParamKey),
               KeyLParam(down, wasDown, alt && !ctrl),
               sys->presenter.Now(),
               sys->cursor};
}

// The active window stands in when no window has the focus. With neither, the caller drops the
// message, though the key state has already changed.
HWND KeyTarget()
{
    WindowSystemState* sys = System();
    if (Get(sys->focus)) {
        return sys->focus;
    }
    return Get(sys->active) ? sys->active : nullptr;
}

bool IsDoubleClick(HWND target, UINT down, bool client, POINT p, DWORD now)
{
    WindowSystemState* sys = System();
    const ClickMemory& last = sys->lastClick;
    Window* w = Get(target);
    // Only client presses depend on CS_DBLCLKS; on the frame a double-click is possible for every
    // class.
    const bool classAllows = !client || (w && (w->cls->style & CS_DBLCLKS));
    const int half = metrics::kDoubleClickSize / 2;
    return classAllows && last.hwnd == target && last.downMessage == down &&
           now - last.time <= metrics::kDoubleClickTime && std::abs(p.x - last.pt.x) <= half &&
           std::abs(p.y - last.pt.y) <= half;
}

HWND FromId(display::WindowId id) { return WindowFromId(id); }

void RouteMouse(const InputEvent& e)
{
    WindowSystemState* sys = System();
    const POINT p{e.screen.x, e.screen.y};
    Target t;
    // The capture window gets the mouse wherever it is, with no hit test and as client input, so
    // it can follow a drag beyond its own edges.
    if (Get(sys->capture)) {
        t = {sys->capture, HTCLIENT};
    } else if (e.topLevel) {
        if (HWND top = FromId(e.topLevel)) {
            t = FindTarget(p, top);
        }
    } else {
        t = FindTarget(p);
    }
    if (!t.hwnd) {
        // A press that hits no window still breaks a double-click: two clicks on one window with
        // such a press between them stay single.
        if (e.kind == InputEvent::Kind::ButtonDown) {
            sys->lastClick = {};
        }
        return;
    }
    const bool client = t.hit == HTCLIENT;
    const DWORD now = sys->presenter.Now();
    MSG msg{t.hwnd, 0, 0, 0, now, p};
    if (e.kind == InputEvent::Kind::MouseMove) {
        msg.message = client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
    } else {
        const MouseMessages m = client ? ClientMessages(e.button) : NonClientMessages(e.button);
        if (e.kind == InputEvent::Kind::ButtonUp) {
            msg.message = m.up;
        } else {
            HWND top = detail::Root(t.hwnd);
            if (!IsWindowEnabled(top)) {
                return;  // a disabled window (the owner of a modal one) takes no presses
            }
            // WM_MOUSEACTIVATE goes out only if the window is not active yet. Its answer settles
            // two things: whether to activate, and whether the press is eaten. MA_NOACTIVATE, for
            // one, delivers the press without activating. Both are called directly, ahead of the
            // queued press, so the window is already active when it retrieves the press.
            if (sys->active != top) {
                const UINT hitMessage = m.down;
                const LRESULT r = detail::Call(t.hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                               MAKELPARAM(static_cast<WORD>(t.hit), hitMessage));
                if ((r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT) && Get(top)) {
                    detail::ActivateWindow(top, WA_CLICKACTIVE);
                }
                if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT || !Get(t.hwnd)) {
                    return;
                }
            }
            // A double-click clears the memory, so a quick third press is a plain one again: down,
            // double, down. The remembered message tells buttons apart, and frame from client, so
            // a left press after a right one does not pair.
            if (IsDoubleClick(t.hwnd, m.down, client, p, now)) {
                msg.message = m.dbl;
                sys->lastClick = {};
            } else {
                msg.message = m.down;
                sys->lastClick = {t.hwnd, m.down, now, p};
            }
        }
    }
    // Client messages carry the held buttons and modifiers with client coordinates, frame messages
    // the hit code with screen coordinates. msg.pt is in screen coordinates for both.
    if (client) {
        msg.wParam = MouseKeys(sys->asyncKeys);
        msg.lParam = ClientPoint(t.hwnd, p);
    } else {
        msg.wParam = static_cast<WPARAM>(t.hit);
        msg.lParam = MAKELPARAM(p.x, p.y);
    }
    detail::PostInput(msg);
}

}  // namespace

namespace win::detail {

void FollowQueuedMouse();

// An edge of 0 moves the window; otherwise it is the WMSZ_ edge or corner to size by. Returns true
// once the move has begun, even if it is already over on return because the button was up.
bool StartTracking(HWND hwnd, int edge)
{
    WindowSystemState* sys = System();
    Window* w = Get(hwnd);
    // The button as of the last message retrieved: a press already released
    // by then starts nothing.
    if (!w || !Down(sys->threadKeys, VK_LBUTTON) || w->IsMinimized() || w->IsMaximized() || sys->tracking) {
        return false;
    }
    if (edge && !(w->style & WS_THICKFRAME)) {
        return false;
    }
    const display::MoveHandling handling =
        sys->presenter.BeginInteractiveMove(WindowIdOf(hwnd), edge, display::Point{sys->cursor.x, sys->cursor.y});
    // The move starts from where the last retrieved input happened, not from the live cursor. With
    // that at (100, 100) and the cursor now at (130, 110), the TrackMouse call below makes up the
    // 30 and 10 pixels at once.
    const POINT start = sys->lastInputPos;
    sys->tracking = Tracking{hwnd, edge, start, w->rect, handling == display::MoveHandling::ByPresenter};
    Call(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    // The WM_ENTERSIZEMOVE handler may have ended the move, so `tracking` is tested again. A move
    // run by the presenter needs neither step: InteractiveMoveEnded finishes it.
    if (sys->tracking && !sys->tracking->byPresenter && !Down(sys->asyncKeys, VK_LBUTTON)) {
        FollowQueuedMouse();
    } else if (sys->tracking && !sys->tracking->byPresenter && (sys->cursor.x != start.x || sys->cursor.y != start.y)) {
        TrackMouse(sys->cursor);
    }
    return true;
}

// The button was released after the press that started the move, but that
// input is still queued: the move follows the queued mouse messages up to
// the release and takes them out of the queue, as a modal move loop would.
void FollowQueuedMouse()
{
    WindowSystemState* sys = System();
    while (sys->tracking && !sys->input.empty()) {
        // The search starts over each round because TrackMouse calls handlers that may change the
        // queue, which would leave an old iterator invalid. Keys and other input stay queued in
        // their order.
        auto it = std::find_if(sys->input.begin(), sys->input.end(), [](const QueuedMessage& q) {
            return (q.msg.message >= WM_MOUSEFIRST && q.msg.message <= WM_MOUSELAST) ||
                   (q.msg.message >= WM_NCMOUSEMOVE && q.msg.message <= WM_NCRBUTTONUP);
        });
        if (it == sys->input.end()) {
            break;
        }
        const MSG msg = it->msg;
        sys->input.erase(it);
        // The position is the one stored with the message, so the window passes through the places
        // where the mouse was, not straight to where it is now. The release ends the move, and
        // mouse messages queued after it are left for normal delivery.
        TrackMouse(msg.pt);
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) {
            EndTracking(false);
        }
    }
    // The queue held no release although the button is up, so nothing later would end the move.
    if (sys->tracking && !Down(sys->asyncKeys, VK_LBUTTON)) {
        EndTracking(false);
    }
}

void TrackMouse(POINT screen)
{
    WindowSystemState* sys = System();
    // Needs a move in progress. It works on a copy because the handlers called below may reset
    // `tracking`.
    const Tracking t = *sys->tracking;
    Window* w = Get(t.hwnd);
    if (!w) {
        sys->tracking.reset();
        return;
    }
    // Offsets are counted from the start of the move, not from the last step, so limits and
    // handler changes do not add up. A left edge that started at 200 with the cursor at 100 is at
    // 230 when the cursor is at 130, whatever happened in between.
    const int dx = screen.x - t.startCursor.x;
    const int dy = screen.y - t.startCursor.y;
    RECT r = t.startRect;
    if (t.edge == 0) {
        OffsetRect(&r, dx, dy);
        // The handler may rewrite the rectangle, and what it leaves there is where the window
        // goes.
        Call(t.hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&r));
        SetWindowPos(t.hwnd, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    const bool left = t.edge == WMSZ_LEFT || t.edge == WMSZ_TOPLEFT || t.edge == WMSZ_BOTTOMLEFT;
    const bool right = t.edge == WMSZ_RIGHT || t.edge == WMSZ_TOPRIGHT || t.edge == WMSZ_BOTTOMRIGHT;
    const bool top = t.edge == WMSZ_TOP || t.edge == WMSZ_TOPLEFT || t.edge == WMSZ_TOPRIGHT;
    const bool bottom = t.edge == WMSZ_BOTTOM || t.edge == WMSZ_BOTTOMLEFT || t.edge == WMSZ_BOTTOMRIGHT;
    r.left += left ? dx : 0;
    r.right += right ? dx : 0;
    r.top += top ? dy : 0;
    r.bottom += bottom ? dy : 0;
    const MINMAXINFO mmi = MinMaxInfo(t.hwnd);
    // Only the dragged edge gives way. With the right edge at 500, the left dragged to 450 and a
    // minimum of 120, the size 50 becomes 120 and the left edge goes to 380. The inner max keeps
    // the upper bound from falling below the lower one, which std::clamp does not allow.
    const auto clamp = [](LONG& moving, LONG fixed, bool movingIsLow, LONG minimum, LONG maximum) {
        const LONG size = movingIsLow ? fixed - moving : moving - fixed;
        const LONG wanted = std::clamp(size, minimum, std::max(minimum, maximum));
        moving = movingIsLow ? fixed - wanted : fixed + wanted;
    };
    if (left) {
        clamp(r.left, r.right, true, mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x);
    } else if (right) {
        clamp(r.right, r.left, false, mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x);
    }
    if (top) {
        clamp(r.top, r.bottom, true, mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y);
    } else if (bottom) {
        clamp(r.bottom, r.top, false, mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y);
    }
    if (!Get(t.hwnd)) {
        return;
    }
    Call(t.hwnd, WM_SIZING, static_cast<WPARAM>(t.edge), reinterpret_cast<LPARAM>(&r));
    SetWindowPos(t.hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void EndTracking(bool cancel)
{
    WindowSystemState* sys = System();
    if (!sys->tracking) {
        return;
    }
    const Tracking t = *sys->tracking;
    // Cleared before any call out, so handlers see no move in progress and a nested EndTracking
    // returns at once.
    sys->tracking.reset();
    if (!Get(t.hwnd)) {
        return;
    }
    // Cancelling puts the starting rectangle back before WM_EXITSIZEMOVE, so the handler of that
    // message finds the window where it will stay.
    if (cancel) {
        const RECT r = t.startRect;
        SetWindowPos(t.hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (Get(t.hwnd)) {
        Call(t.hwnd, WM_EXITSIZEMOVE, 0, 0);
    }
}

}  // namespace win::detail

void WindowSystemState::Input(const InputEvent& e)
{
    // Must be read before Apply, which overwrites the state; afterwards each press would look like
    // a repeat.
    const bool wasDown =
        (e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::KeyUp) && Down(asyncKeys, e.virtualKey);
    const int key = Apply(e);
    const bool mouse = e.kind == InputEvent::Kind::MouseMove || e.kind == InputEvent::Kind::ButtonDown ||
                       e.kind == InputEvent::Kind::ButtonUp;
    // A move run here takes all mouse input. Other buttons still change the key state but reach no
    // window. On the left release TrackMouse runs first, so the final position counts. Of the keys
    // only Escape going down is taken; the rest go on to the queue.
    if (tracking && !tracking->byPresenter) {
        if (mouse) {
            if (e.kind == InputEvent::Kind::MouseMove ||
                (e.kind == InputEvent::Kind::ButtonDown && e.button == display::MouseButton::Left)) {
                detail::TrackMouse(cursor);
            } else if (e.kind == InputEvent::Kind::ButtonUp && e.button == display::MouseButton::Left) {
                detail::TrackMouse(cursor);
                detail::EndTracking(false);
            }
            return;
        }
        if (e.kind == InputEvent::Kind::KeyDown && key == VK_ESCAPE) {
            detail::EndTracking(true);
            return;
        }
    }
    if (mouse) {
        RouteMouse(e);
        return;
    }
    if (HWND target = KeyTarget()) {
        detail::PostInput(KeyMessage(target, e, key, wasDown));
    }
}

// The target is given by id, so there is no hit test, double-click or WM_MOUSEACTIVATE here. Key
// state and cursor are updated even if the id has no window.
display::ForeignInput WindowSystemState::FilterForeignInput(display::WindowId id, const InputEvent& e)
{
    using display::ForeignInput;
    const bool wasDown =
        (e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::KeyUp) && Down(asyncKeys, e.virtualKey);
    const int key = Apply(e);
    HWND target = FromId(id);
    if (!target) {
        return ForeignInput::NotConsumed;
    }
    MSG msg{};
    switch (e.kind) {
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
        msg = KeyMessage(target, e, key, wasDown);
        break;
    case InputEvent::Kind::MouseMove:
    case InputEvent::Kind::ButtonDown:
    case InputEvent::Kind::ButtonUp: {
        const MouseMessages m = ClientMessages(e.button);
        msg.hwnd = target;
        msg.message = e.kind == InputEvent::Kind::MouseMove    ? WM_MOUSEMOVE
                      : e.kind == InputEvent::Kind::ButtonDown ? m.down
                                                               : m.up;
        msg.wParam = MouseKeys(asyncKeys);
        msg.lParam = ClientPoint(target, cursor);
        msg.time = presenter.Now();
        msg.pt = cursor;
        // A press activates an enabled top-level window before the filter sees the message.
        // Activation can run handlers, so the target is checked again afterwards.
        if (e.kind == InputEvent::Kind::ButtonDown) {
            HWND top = detail::Root(target);
            if (active != top && IsWindowEnabled(top)) {
                detail::ActivateWindow(top, WA_CLICKACTIVE);
            }
            if (!Get(target)) {
                return ForeignInput::NotConsumed;
            }
        }
        break;
    }
    }
    // This message does not go through the queue, so the state of the "last message" is set here
    // by hand. GetKeyState called from the filter then agrees with the event.
    threadKeys = asyncKeys;
    lastInputPos = msg.pt;
    lastMessageTime = msg.time;
    lastMessagePos = msg.pt;
    // Nested walks (a filter may run a loop of its own) each see their own.
    const std::optional<ForeignWalk> outer = foreignWalk;
    foreignWalk = ForeignWalk{target, msg.message, msg.wParam, false};
    const bool consumed = RunMessageFilter(msg);
    const bool delivered = foreignWalk && foreignWalk->delivered;
    foreignWalk = outer;
    // Delivery outranks the filter's own answer: once the walk is marked as delivered, the result
    // of RunMessageFilter no longer matters.
    if (delivered) {
        return ForeignInput::DeliveredToView;
    }
    return consumed ? ForeignInput::Consumed : ForeignInput::NotConsumed;
}

void WindowSystemState::UserClosedWindow(display::WindowId id)
{
    if (HWND h = FromId(id)) {
        // Posted, not sent, so this returns before the window has dealt with the close.
        PostMessageW(h, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
}

void WindowSystemState::UserActivatedWindow(display::WindowId id)
{
    HWND h = FromId(id);
    Window* w = Get(h);
    if (w && detail::IsTopLevel(*w) && w->IsVisibleFlag() && !(w->style & WS_DISABLED) &&
        !(w->exStyle & WS_EX_NOACTIVATE)) {
        detail::ActivateWindow(h, WA_ACTIVE);
    }
}

void WindowSystemState::ChooseSystemMenuItem(display::WindowId window, unsigned commandId)
{
    // A minimized title bar shows its window's menu.
    HWND h = FromId(window);
    if (HWND target = detail::MinimizedTitleBarTarget(h)) {
        h = target;
    }
    // Checked after the switch to the target, so the command is looked up in the menu of the
    // window that will receive it.
    if (h && detail::SystemMenuHas(h, commandId)) {
        PostMessageW(h, WM_SYSCOMMAND, commandId, 0);
    }
}

// Ends only a move that StartTracking handed to the presenter, and only for the same window; other
// calls change nothing.
void WindowSystemState::InteractiveMoveEnded(display::WindowId id)
{
    HWND h = FromId(id);
    if (tracking && tracking->byPresenter && tracking->hwnd == h) {
        tracking.reset();
        if (Get(h)) {
            detail::Call(h, WM_EXITSIZEMOVE, 0, 0);
        }
    }
}

// Reads the live state, ahead of messages still queued, and reports only the "held" bit.
SHORT GetAsyncKeyState(int vKey)
{
    WindowSystemState* sys = System();
    if (!sys || vKey <= 0 || vKey > 0xFF) {
        return 0;
    }
    return Down(sys->asyncKeys, vKey) ? static_cast<SHORT>(0x8000) : 0;
}

// Reads the state as of the last retrieved message, so a handler sees the keys as they were for
// its message. A key held with its toggle on, 0x81, gives 0x8001.
SHORT GetKeyState(int vKey)
{
    WindowSystemState* sys = System();
    if (!sys || vKey <= 0 || vKey > 0xFF) {
        return 0;
    }
    const BYTE k = sys->threadKeys[static_cast<std::size_t>(vKey)];
    return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

BOOL GetCursorPos(LPPOINT lpPoint)
{
    WindowSystemState* sys = System();
    if (!sys || !lpPoint) {
        return FALSE;
    }
    *lpPoint = sys->cursor;
    return TRUE;
}

// Asks windows through WM_NCHITTEST, so their handlers run during the call.
HWND WindowFromPoint(POINT Point)
{
    if (!System()) {
        return nullptr;
    }
    return FindTarget(Point).hwnd;
}

// Takes a point in the parent's client coordinates and looks at direct children only, hidden,
// disabled and transparent ones included. A point outside the client area gives null; one inside
// that no child covers gives the parent.
HWND ChildWindowFromPoint(HWND hWndParent, POINT Point)
{
    Window* w = Get(hWndParent);
    if (!w) {
        return nullptr;
    }
    const RECT box{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    if (!PtInRect(&box, Point)) {
        return nullptr;
    }
    for (HWND c : w->children) {
        Window* cw = Get(c);
        if (cw && PtInRect(&cw->rect, Point)) {
            return c;
        }
    }
    return hWndParent;
}
