// The thread's message queue.
//
// Retrieval order, as in Win32: posted messages, then WM_QUIT once nothing
// posted is left, then input messages, then WM_PAINT for a window that needs
// painting (parents before their children), then due WM_TIMERs. A loop that
// finds nothing asks the presenter to wait; when the presenter reports that
// nothing will ever come, WM_QUIT is posted so that the waiting loop ends.

#include "platform/win/user/WindowSystemState.h"

#include <algorithm>

using namespace win;
using win::detail::Get;

namespace {

// A min and max of 0 mean no range filter; with either set, both bounds are inclusive. A window
// filter also lets through messages for its descendants.
bool Matches(const MSG& msg, HWND hwnd, UINT min, UINT max)
{
    if (min || max) {
        if (msg.message < min || msg.message > max) {
            return false;
        }
    }
    // The handle -1 asks for thread messages only, those posted with no window.
    if (hwnd == reinterpret_cast<HWND>(-1)) {
        return msg.hwnd == nullptr;
    }
    if (hwnd) {
        return msg.hwnd == hwnd || IsChild(hwnd, msg.hwnd);
    }
    return true;
}

// Gives a message made here the time and cursor position of this moment; input messages arrive
// with their own.
MSG Stamp(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowSystemState* sys = System();
    return MSG{hwnd, message, wParam, lParam, sys->presenter.Now(), sys->cursor};
}

void Retrieved(const MSG& msg)
{
    WindowSystemState* sys = System();
    sys->lastMessageTime = msg.time;
    sys->lastMessagePos = msg.pt;
}

// Preorder over the tree: the first visible window needing paint.
HWND FindPaint(HWND hwnd, HWND filter, UINT min, UINT max)
{
    Window* w = Get(hwnd);
    if (!w || !w->IsVisibleFlag()) {
        return nullptr;
    }
    // A window that needs its frame but has no update gets no WM_PAINT, so its frame is painted
    // here during the search. The window may be gone afterwards, hence the second lookup before w
    // is used again.
    if (w->frameNeeded && !w->update) {
        detail::PaintFrame(hwnd);
        if (!(w = Get(hwnd))) {
            return nullptr;
        }
    }
    if (w->update) {
        MSG probe{hwnd, WM_PAINT, 0, 0, 0, {}};
        if (Matches(probe, filter, min, max)) {
            return hwnd;
        }
    }
    // Works on a copy, because painting a frame further down may change the tree. A handle that
    // has died since then fails the lookup at the top of FindPaint and is skipped.
    const std::vector<HWND> children = w->children;
    for (HWND c : children) {
        if (HWND found = FindPaint(c, filter, min, max)) {
            return found;
        }
    }
    return nullptr;
}

// Returns the first match in the fixed order of sources. Without remove, the message stays where
// it was found and the next call can return it again. A WM_PAINT is never removed here: it is
// found anew as long as the window's update is set.
bool Peek(MSG& out, HWND hwnd, UINT min, UINT max, bool remove)
{
    WindowSystemState* sys = System();
    for (auto it = sys->posted.begin(); it != sys->posted.end(); ++it) {
        if (Matches(it->msg, hwnd, min, max)) {
            out = it->msg;
            if (remove) {
                // The erase ends the iterator's life; that does no harm because the message is
                // already copied and the loop is left at once.
                sys->posted.erase(it);
            }
            Retrieved(out);
            return true;
        }
    }
    // WM_QUIT belongs to no window, so the window filter is ignored and only the range can hold it
    // back. A range of WM_KEYFIRST to WM_KEYLAST, for example, leaves the quit code waiting for a
    // later call.
    if (sys->quitCode && (!(min || max) || (WM_QUIT >= min && WM_QUIT <= max))) {
        out = Stamp(nullptr, WM_QUIT, static_cast<WPARAM>(*sys->quitCode), 0);
        if (remove) {
            sys->quitCode.reset();
        }
        Retrieved(out);
        return true;
    }
    for (auto it = sys->input.begin(); it != sys->input.end(); ++it) {
        if (Matches(it->msg, hwnd, min, max)) {
            out = it->msg;
            // The thread's key state moves forward with the messages it reads, not with the
            // keyboard. TranslateMessage therefore sees Shift as it was when this key was queued,
            // even if it has been released since.
            if (it->keys) {
                sys->threadKeys = *it->keys;
            }
            sys->lastInputPos = out.pt;
            if (remove) {
                sys->input.erase(it);
            }
            Retrieved(out);
            return true;
        }
    }
    // Also a copy, since FindPaint may paint frames on its way. The search runs from the last
    // entry of zOrder to the first.
    const std::vector<HWND> tops = sys->zOrder;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        if (HWND p = FindPaint(*it, hwnd, min, max)) {
            out = Stamp(p, WM_PAINT, 0, 0);
            Retrieved(out);
            return true;
        }
    }
    const DWORD now = sys->presenter.Now();
    Timer* due = nullptr;
    for (Timer& t : sys->timers) {
        MSG probe{t.hwnd, WM_TIMER, t.id, 0, 0, {}};
        // The signed difference keeps the comparison right when the 32-bit clock wraps: with now
        // at 5 and a due time of 0xFFFFFFFB, now - due is 10, so the timer is due. Among due
        // timers the earliest wins, and on a tie the one first in the list.
        if (static_cast<std::int32_t>(now - t.due) >= 0 && Matches(probe, hwnd, min, max) &&
            (!due || static_cast<std::int32_t>(t.due - due->due) < 0)) {
            due = &t;
        }
    }
    if (due) {
        out = Stamp(due->hwnd, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc));
        if (remove) {
            // Counts from now, not from the old due time, so missed ticks are not made up: a 10 ms
            // timer read 35 ms late fires once and is next due 10 ms from now.
            due->due = now + due->elapse;
        }
        Retrieved(out);
        return true;
    }
    return false;
}

// Milliseconds until the earliest timer, or no value when there are no timers, so that the wait
// has no time limit. With timers due in 40 and 15 ms the result is 15; an overdue one makes it 0.
std::optional<std::uint32_t> NextTimerWait()
{
    WindowSystemState* sys = System();
    std::optional<std::uint32_t> wait;
    const DWORD now = sys->presenter.Now();
    for (const Timer& t : sys->timers) {
        const std::int32_t left = static_cast<std::int32_t>(t.due - now);
        const std::uint32_t ms = left < 0 ? 0 : static_cast<std::uint32_t>(left);
        wait = wait ? std::min(*wait, ms) : ms;
    }
    return wait;
}

void WaitOnce()
{
    WindowSystemState* sys = System();
    // The state is looked up again after the wait, as it may have been taken down meanwhile.
    if (sys->presenter.WaitForEvents(NextTimerWait()) == display::WaitResult::NoMoreEvents && System()) {
        PostQuitMessage(0);
    }
}

}  // namespace

namespace win::detail {

void PostInput(const MSG& msg)
{
    WindowSystemState* sys = System();
    // Each input message carries the key state of its arrival, which Peek later hands to the
    // thread.
    QueuedMessage q{msg, sys->asyncKeys};
    // Mouse moves to one window coalesce, as the system's do.
    if ((msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) && !sys->input.empty()) {
        QueuedMessage& last = sys->input.back();
        // Only the newest entry is replaced, with its time, position and keys. A move, a button
        // press and another move stay three messages, so the press keeps its place between them.
        if (last.msg.message == msg.message && last.msg.hwnd == msg.hwnd) {
            last = q;
            return;
        }
    }
    sys->input.push_back(q);
}

void DropWindowFromQueues(HWND hwnd)
{
    WindowSystemState* sys = System();
    std::erase_if(sys->posted, [&](const QueuedMessage& q) { return q.msg.hwnd == hwnd; });
    std::erase_if(sys->input, [&](const QueuedMessage& q) { return q.msg.hwnd == hwnd; });
}

void KillWindowTimers(HWND hwnd)
{
    std::erase_if(System()->timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

}  // namespace win::detail

LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (!Get(hWnd)) {
        return 0;
    }
    return detail::Call(hWnd, Msg, wParam, lParam);
}

// A null window posts a thread message. Posted messages carry no key state, so reading them leaves
// the thread's keys alone.
BOOL PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    WindowSystemState* sys = System();
    if (!sys || (hWnd && !Get(hWnd))) {
        return FALSE;
    }
    sys->posted.push_back(QueuedMessage{Stamp(hWnd, Msg, wParam, lParam), std::nullopt});
    return TRUE;
}

// Only notes the code; Peek turns it into a message once no posted message matches. A second call
// before that replaces the code.
void PostQuitMessage(int nExitCode)
{
    if (WindowSystemState* sys = System()) {
        sys->quitCode = nExitCode;
    }
}

BOOL PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    if (!System() || !lpMsg) {
        return FALSE;
    }
    return Peek(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0) ? TRUE : FALSE;
}

// Returns 0 for WM_QUIT and -1 when there is no state or no lpMsg, or when the state goes away
// during a wait. The loop tests System() again after every wait for that last case.
BOOL GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    if (!System() || !lpMsg) {
        return -1;
    }
    while (System()) {
        if (Peek(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true)) {
            return lpMsg->message == WM_QUIT ? FALSE : TRUE;
        }
        WaitOnce();
    }
    return -1;
}

BOOL WaitMessage()
{
    WindowSystemState* sys = System();
    if (!sys) {
        return FALSE;
    }
    MSG probe{};
    // Looks without removing, so whatever ends the wait is still there for the caller to fetch.
    if (!Peek(probe, nullptr, 0, 0, false)) {
        WaitOnce();
    }
    return TRUE;
}

namespace {

// The character a key makes, or 0: letters (lower case unless Shift),
// digits, space, Enter, Backspace, Tab, Esc, and Ctrl+letter as the control
// characters 1 to 26.
WCHAR CharacterOf(WPARAM vk, const KeyStates& keys)
{
    const bool shift = (keys[VK_SHIFT] & 0x80) != 0;
    const bool ctrl = (keys[VK_CONTROL] & 0x80) != 0;
    // Letter key codes equal the upper-case characters. Ctrl is tested before Shift, so Ctrl+C and
    // Ctrl+Shift+C both give 'C' - 'A' + 1 = 3.
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl) {
            return static_cast<WCHAR>(vk - 'A' + 1);
        }
        return static_cast<WCHAR>(shift ? vk : vk - 'A' + 'a');
    }
    if (ctrl) {
        return 0;
    }
    // Shift plays no part here: Shift+1 still gives '1'.
    if (vk >= '0' && vk <= '9') {
        return static_cast<WCHAR>(vk);
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) {
        return static_cast<WCHAR>('0' + (vk - VK_NUMPAD0));
    }
    switch (vk) {
    case VK_SPACE:
        return u' ';
    case VK_RETURN:
        return u'\r';
    case VK_BACK:
        return 8;
    case VK_TAB:
        return u'\t';
    case VK_ESCAPE:
        return 0x1B;
    default:
        return 0;
    }
}

}  // namespace

// Relies on the key state Peek stored for this message, so it must run before the next input
// message is read. The key message itself is unchanged and still has to be dispatched.
BOOL TranslateMessage(const MSG* lpMsg)
{
    WindowSystemState* sys = System();
    if (!sys || !lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN)) {
        return FALSE;
    }
    const WCHAR ch = CharacterOf(lpMsg->wParam, sys->threadKeys);
    if (!ch) {
        return FALSE;
    }
    const UINT message = lpMsg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // The character comes next, before anything posted meanwhile.
    sys->posted.push_front(
        QueuedMessage{MSG{lpMsg->hwnd, message, ch, lpMsg->lParam, lpMsg->time, lpMsg->pt}, std::nullopt});
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* lpMsg)
{
    if (!System() || !lpMsg) {
        return 0;
    }
    // Tested before the window lookup, because a thread timer has no window and would otherwise
    // never reach its procedure. A timer without a procedure goes to its window like other
    // messages.
    if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(lpMsg->lParam);
        proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, lpMsg->time);
        return 0;
    }
    if (!Get(lpMsg->hwnd)) {
        return 0;
    }
    return detail::Call(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

DWORD GetMessageTime()
{
    WindowSystemState* sys = System();
    return sys ? sys->lastMessageTime : 0;
}

DWORD GetMessagePos()
{
    WindowSystemState* sys = System();
    if (!sys) {
        return 0;
    }
    // x is the low word and y the high word, each cut to 16 bits: an x of -5 becomes 0xFFFB, so a
    // reader must take the halves as signed.
    return static_cast<DWORD>(
        MAKELONG(static_cast<WORD>(sys->lastMessagePos.x), static_cast<WORD>(sys->lastMessagePos.y)));
}

DWORD GetTickCount() { return detail::Now(); }

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    WindowSystemState* sys = System();
    if (!sys || (hWnd && !Get(hWnd))) {
        return 0;
    }
    UINT_PTR id = nIDEvent;
    if (!hWnd) {
        id = sys->nextTimerId++;  // thread timers get fresh ids
    }
    // At least 10 ms: a timer with interval 0 would be due at every look, and the loop would never
    // wait.
    const UINT elapse = std::max<UINT>(uElapse, 10);
    const DWORD due = sys->presenter.Now() + elapse;
    // Setting a timer with the same window and id again restarts it with the new interval and
    // procedure instead of adding a second one.
    for (Timer& t : sys->timers) {
        if (t.hwnd == hWnd && t.id == id) {
            t.elapse = elapse;
            t.due = due;
            t.proc = lpTimerFunc;
            return hWnd ? 1 : id;
        }
    }
    sys->timers.push_back(Timer{hWnd, id, elapse, lpTimerFunc, due});
    // 0 is a valid id for a window's timer but means failure as a result, so 1 is returned in its
    // place.
    return hWnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent)
{
    WindowSystemState* sys = System();
    if (!sys) {
        return FALSE;
    }
    const auto before = sys->timers.size();
    std::erase_if(sys->timers, [&](const Timer& t) { return t.hwnd == hWnd && t.id == uIDEvent; });
    if (sys->timers.size() == before) {
        return FALSE;
    }
    // WM_TIMERs already posted for this timer go too, so that none arrives after it is killed.
    std::erase_if(sys->posted, [&](const QueuedMessage& q) {
        return q.msg.message == WM_TIMER && q.msg.hwnd == hWnd && q.msg.wParam == uIDEvent;
    });
    return TRUE;
}
