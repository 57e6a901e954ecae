// Creating and destroying windows.

#include "platform/win/gdi/WinGdi.h"
#include "platform/win/user/WindowSystemState.h"

#include <algorithm>
#include <new>
#include <optional>

using namespace win;
using win::detail::Get;

namespace {

// WM_PARENTNOTIFY goes up the parent chain for as long as the window it
// passes through is a child without WS_EX_NOPARENTNOTIFY.
void NotifyParents(HWND hwnd, UINT event)
{
    // A top-level window, or a child with WS_EX_NOPARENTNOTIFY, tells nobody, so creation and
    // destruction can both call this without checking first.
    Window* w = Get(hwnd);
    if (!w || !w->IsChild() || (w->exStyle & WS_EX_NOPARENTNOTIFY)) {
        return;
    }
    const LPARAM child = reinterpret_cast<LPARAM>(hwnd);
    // The low word is the event and the high word the id cut to 16 bits: WM_CREATE (1) for a child
    // with id 100 gives 0x00640001. Ancestors further up get this same value and the original
    // child's handle.
    const WPARAM wParam = MAKEWPARAM(event, static_cast<WORD>(w->id));
    HWND current = hwnd;
    // The record is looked up afresh on each pass, because the parent's procedure may have
    // destroyed windows while it handled the message.
    while (Window* c = Get(current)) {
        if (!c->IsChild() || (c->exStyle & WS_EX_NOPARENTNOTIFY)) {
            break;
        }
        HWND parent = c->parent;
        if (!Get(parent)) {
            break;
        }
        detail::Call(parent, WM_PARENTNOTIFY, wParam, child);
        current = parent;
    }
}

void Unlink(Window& w)
{
    // The reverse of the tree half of EnterWindow. The table entry stays, so the record can still
    // be read afterwards.
    WindowSystemState* sys = System();
    if (w.IsChild()) {
        if (Window* p = sys->Find(w.parent)) {
            std::erase(p->children, w.handle);
        }
    } else {
        detail::RemoveFromZOrder(w.handle);
    }
}

// Takes a window out of the table without any message: used when creation
// fails before the window procedure has seen the window.
void Discard(HWND hwnd)
{
    WindowSystemState* sys = System();
    Window* w = sys->Find(hwnd);
    if (!w) {
        return;
    }
    // The tree entry goes first, while the record is still in the table and its parent can be
    // looked up.
    Unlink(*w);
    const bool topLevel = detail::IsTopLevel(*w);
    w->destroyed = true;
    // Extracting the node moves the record out without freeing it. The graveyard then owns it, so
    // pointers that callers up the stack still hold, including w here, keep pointing at a live
    // object.
    auto node = sys->windows.extract(hwnd);
    sys->graveyard.push_back(std::move(node.mapped()));
    // The presenter hears about top-level windows alone, as in PresentNewWindow; a child leaves
    // without telling it.
    if (topLevel) {
        sys->presenter.WindowDestroyed(reinterpret_cast<display::WindowId>(hwnd));
        detail::PresentZOrder();
    }
}

// WM_DESTROY runs from parent to child, WM_NCDESTROY from child to parent. For a window A with
// child B the order is WM_DESTROY to A, then B, then WM_NCDESTROY to B, then A.
void SendDestroy(HWND hwnd)
{
    detail::Call(hwnd, WM_DESTROY, 0, 0);
    Window* w = Get(hwnd);
    if (!w) {
        return;
    }
    // A copy, because the handlers may add or remove children and so invalidate iterators into the
    // live list.
    const std::vector<HWND> children = w->children;
    for (HWND c : children) {
        SendDestroy(c);
    }
}

void SendNcDestroyAndFree(HWND hwnd)
{
    WindowSystemState* sys = System();
    Window* w = sys->Find(hwnd);
    // A nested destruction may already have finished this window; stopping here keeps WM_NCDESTROY
    // from being sent a second time.
    if (!w || w->destroyed) {
        return;
    }
    const std::vector<HWND> children = w->children;
    for (HWND c : children) {
        SendNcDestroyAndFree(c);
    }
    detail::Call(hwnd, WM_NCDESTROY, 0, 0);
    // The procedure has just run, so the record is fetched again before its resources are
    // released.
    w = sys->Find(hwnd);
    if (!w) {
        return;
    }
    // The window owns its region and system menu. Both fields are cleared after release because
    // the record lives on in the graveyard.
    if (w->region) {
        DeleteObject(w->region);
        w->region = nullptr;
    }
    if (w->systemMenu) {
        detail::DestroyMenuRecord(w->systemMenu);
        w->systemMenu = nullptr;
    }
    // From here to Discard, shared state that names the handle is cleared. Capture, focus and
    // active are assigned directly rather than through calls such as SetFocus, so these
    // assignments send no messages on behalf of a window that has had its last one.
    detail::KillWindowTimers(hwnd);
    detail::DropWindowFromQueues(hwnd);
    if (sys->capture == hwnd) {
        sys->capture = nullptr;
    }
    if (sys->focus == hwnd) {
        sys->focus = nullptr;
    }
    if (sys->active == hwnd) {
        sys->active = nullptr;
    }
    if (sys->tracking && sys->tracking->hwnd == hwnd) {
        sys->tracking.reset();
    }
    Discard(hwnd);
}

// Flags the whole subtree before messages go out. A handler that calls DestroyWindow on the window
// or a descendant then gets FALSE instead of starting a second teardown.
void MarkDestroying(Window& w)
{
    w.destroying = true;
    for (HWND c : w.children) {
        if (Window* cw = Get(c)) {
            MarkDestroying(*cw);
        }
    }
}

}  // namespace

// CreateWindowExW in its phases: who the window belongs to, its record,
// its entry into the tree, the creation messages, and its announcement.
namespace {

// At most one of the two is set: parent for a child, owner for a top-level window.
struct Relatives {
    HWND parent = nullptr;
    HWND owner = nullptr;
};

// A child needs a live parent other than the desktop; a top-level window
// given a window is owned by that window's top-level window.
std::optional<Relatives> ResolveRelatives(HWND hWndParent, bool child)
{
    WindowSystemState* sys = System();
    Relatives r;
    if (child) {
        if (!Get(hWndParent) || hWndParent == sys->desktop) {
            return std::nullopt;
        }
        r.parent = hWndParent;
    } else if (hWndParent && hWndParent != sys->desktop) {
        if (!Get(hWndParent)) {
            return std::nullopt;
        }
        r.owner = detail::Root(hWndParent);  // the owner is always a top-level window
    }
    // Both handles null is a valid result: a top-level window created with no window or with the
    // desktop has no owner. Failure is nullopt, not an empty Relatives.
    return r;
}

// Null when the heap refuses the record or its surface; nothing is made then.
std::unique_ptr<Window> NewWindowRecord(std::shared_ptr<const WindowClass> cls, const CREATESTRUCTW& cs,
                                        const Relatives& relatives)
{
    try {
        const bool child = (cs.style & WS_CHILD) != 0;
        auto window = std::make_unique<Window>();
        Window& w = *window;
        w.handle = System()->NewWindowHandle();
        w.cls = std::move(cls);
        // The show bits are held back, so the window starts hidden and in its normal state.
        // Announce applies them later from the caller's dwStyle, and cs.style still shows them to
        // the creation handlers.
        w.style = static_cast<DWORD>(cs.style) & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
        if (!child) {
            w.style |= WS_CLIPSIBLINGS;
            // WS_CAPTION is two bits, so the whole mask is compared; a style with just one of
            // them, such as WS_BORDER, does not count as captioned.
            if ((w.style & WS_CAPTION) == WS_CAPTION && !(w.style & WS_POPUP)) {
                w.exStyle |= WS_EX_WINDOWEDGE;
            }
        }
        // Added with OR so that the WS_EX_WINDOWEDGE set above survives.
        w.exStyle |= cs.dwExStyle;
        w.proc = w.cls->proc;
        w.instance = cs.hInstance;
        // For a child the menu argument carries its control id, the value GetDlgItem searches for.
        // A top-level window gets id 0.
        w.id = child ? reinterpret_cast<LONG_PTR>(cs.hMenu) : 0;
        w.parent = relatives.parent;
        w.owner = relatives.owner;
        // The stored rectangle has exclusive right and bottom edges: position (10, 20) with size
        // 300 x 200 becomes {10, 20, 310, 220}.
        w.rect = {cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
        // A first value, so the client area is usable before WM_NCCALCSIZE replaces it in
        // SendCreationMessages.
        w.client = detail::ComputeClient(w.style, w.exStyle, w.rect);
        w.restoreRect = w.rect;
        // A child gets no surface here. When Resize fails, the record is freed with the local
        // pointer, since no table or list knows it yet.
        if (!child) {
            w.surface = std::make_unique<Surface>();
            if (!w.surface->Resize(cs.cx, cs.cy)) {
                return nullptr;
            }
        }
        return window;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Into the table and the tree: a child at the bottom of its siblings, a
// top-level window on top. False, with nothing entered, when the heap
// refuses the room for it.
bool EnterWindow(std::unique_ptr<Window> window)
{
    WindowSystemState* sys = System();
    // Handle, kind and parent are copied first, because the pointer is empty once the table has
    // taken the record.
    const HWND hwnd = window->handle;
    const bool child = window->IsChild();
    const HWND parent = window->parent;
    try {
        sys->windows.emplace(hwnd, std::move(window));
    } catch (const std::bad_alloc&) {
        return false;
    }
    try {
        if (child) {
            // The parent is not tested here: this relies on ResolveRelatives having found it.
            // Running a window procedure between that check and this line would break the
            // assumption.
            sys->Find(parent)->children.push_back(hwnd);
            return true;
        }
        // The front of zOrder is the top of the stack, which is also how GetWindow reads it.
        sys->zOrder.insert(sys->zOrder.begin(), hwnd);
        detail::BringToTop(hwnd);
    } catch (const std::bad_alloc&) {
        // Undoes both entries, so a failure after the table insert leaves neither a stray handle
        // nor a record behind.
        detail::RemoveFromZOrder(hwnd);
        sys->windows.erase(hwnd);
        return false;
    }
    return true;
}

// Must follow a successful EnterWindow, since the record is used without a null test. The
// presenter learns of the window before its geometry and stacking are sent.
void PresentNewWindow(HWND hwnd)
{
    const Window* w = Get(hwnd);
    if (w->IsChild()) {
        return;
    }
    System()->presenter.WindowCreated(win::WindowIdOf(hwnd), win::WindowIdOf(w->owner));
    detail::PresentGeometry(*w);
    detail::PresentZOrder();
}

// The size the window asked for, bounded by the maximum tracking size its
// WM_GETMINMAXINFO answers with. False when the window went or its surface
// cannot have that size; the window is discarded then.
bool TrackCreationSize(HWND hwnd, CREATESTRUCTW& cs, SIZE asked)
{
    const MINMAXINFO mmi = detail::MinMaxInfo(hwnd);
    Window* w = Get(hwnd);
    if (!w) {
        return false;
    }
    const SIZE size = detail::BoundedSize(w->style, std::min(asked.cx, mmi.ptMaxTrackSize.x),
                                          std::min(asked.cy, mmi.ptMaxTrackSize.y));
    if (size.cx == cs.cx && size.cy == cs.cy) {
        return true;
    }
    if (!w->surface->Resize(size.cx, size.cy)) {
        Discard(hwnd);
        return false;
    }
    cs.cx = size.cx;
    cs.cy = size.cy;
    w->rect = {cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
    w->client = detail::ComputeClient(w->style, w->exStyle, w->rect);
    w->restoreRect = w->rect;
    detail::PresentGeometry(*w);
    return true;
}

// The CBT hook, WM_GETMINMAXINFO where the tracking size bounds the window,
// WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE and WM_MOVE. False when
// the hook or the window refused, or the window went: nothing of it is
// left then.
bool SendCreationMessages(HWND hwnd, CREATESTRUCTW& cs, SIZE asked)
{
    CBT_CREATEWNDW cbt{&cs, HWND_TOP};
    if (detail::CallCbtHook(HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&cbt)) != 0) {
        Discard(hwnd);
        return false;
    }
    if (!Get(hwnd)) {
        return false;
    }
    if (detail::HasTrackedSize(static_cast<DWORD>(cs.style)) && !TrackCreationSize(hwnd, cs, asked)) {
        return false;
    }
    if (!detail::Call(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (Get(hwnd)) {
            SendNcDestroyAndFree(hwnd);
        }
        return false;
    }
    if (Window* cw = Get(hwnd)) {
        RECT r = cw->rect;
        detail::Call(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
        if ((cw = Get(hwnd))) {
            cw->client = r;
        }
    }
    if (!Get(hwnd) || detail::Call(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return false;
    }
    if (Window* cw = Get(hwnd)) {
        const RECT c = cw->client;
        detail::Call(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right - c.left, c.bottom - c.top));
    }
    if (Window* cw = Get(hwnd)) {
        const POINT o{cw->client.left, cw->client.top};
        detail::Call(hwnd, WM_MOVE, 0, MAKELPARAM(o.x, o.y));
    }
    return Get(hwnd) != nullptr;
}

// The window as far as its creation got, gone; destroyed without its
// messages when even its destruction finds no memory.
void AbandonCreation(HWND hwnd)
{
    if (!Get(hwnd)) {
        return;
    }
    try {
        DestroyWindow(hwnd);
    } catch (const std::bad_alloc&) {
    }
    // DestroyWindow can leave the window in place by running out of memory, by a hook's refusal,
    // or because destruction had already begun. This fallback bypasses the hook, WM_DESTROY and
    // the focus changes, but SendNcDestroyAndFree still sends WM_NCDESTROY.
    if (Get(hwnd)) {
        MarkDestroying(*Get(hwnd));
        SendNcDestroyAndFree(hwnd);
    }
}

// WM_PARENTNOTIFY, then the show the style asked for, or the first paint
// pending for when the window is shown.
bool Announce(HWND hwnd, DWORD dwStyle)
{
    NotifyParents(hwnd, WM_CREATE);
    if (!Get(hwnd)) {
        return false;
    }
    // The caller's style is read because the record had these bits removed. Maximize is tested
    // first, so it wins when both it and minimize are set.
    if (dwStyle & WS_VISIBLE) {
        ShowWindow(hwnd, (dwStyle & WS_MAXIMIZE)   ? SW_SHOWMAXIMIZED
                         : (dwStyle & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                                   : SW_SHOW);
    } else if (Window* cw = Get(hwnd)) {
        detail::InvalidateAll(*cw, true);
    }
    return Get(hwnd) != nullptr;
}

}  // namespace

HWND CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int x, int y,
                     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    auto cls = detail::FindClass(lpClassName);
    if (!System() || !cls) {
        return nullptr;
    }
    const bool child = (dwStyle & WS_CHILD) != 0;
    const std::optional<Relatives> relatives = ResolveRelatives(hWndParent, child);
    if (!relatives) {
        return nullptr;
    }
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = 0;
    }
    if (nWidth == CW_USEDEFAULT) {
        nWidth = 0;
        nHeight = 0;
    }
    CREATESTRUCTW cs{};
    cs.lpCreateParams = lpParam;
    cs.hInstance = hInstance;
    cs.hMenu = hMenu;
    cs.hwndParent = child ? relatives->parent : relatives->owner;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(dwStyle);
    // The size bound is the window's from the start: WM_NCCREATE and
    // WM_CREATE see the size the window has. A tracked window's surface is
    // first made within the default tracking size, which its
    // WM_GETMINMAXINFO may then change.
    const SIZE asked = detail::BoundedSize(dwStyle, nWidth, nHeight);
    cs.cx = asked.cx;
    cs.cy = asked.cy;
    if (detail::HasTrackedSize(dwStyle)) {
        cs.cx = std::min(cs.cx, GetSystemMetrics(SM_CXMAXTRACK));
        cs.cy = std::min(cs.cy, GetSystemMetrics(SM_CYMAXTRACK));
    }
    cs.lpszName = lpWindowName;
    cs.lpszClass = lpClassName;
    cs.dwExStyle = dwExStyle;

    std::unique_ptr<Window> window = NewWindowRecord(std::move(cls), cs, *relatives);
    if (!window) {
        return nullptr;
    }
    const HWND hwnd = window->handle;
    if (!EnterWindow(std::move(window))) {
        return nullptr;
    }
    try {
        PresentNewWindow(hwnd);
        if (!SendCreationMessages(hwnd, cs, asked) || !Announce(hwnd, dwStyle)) {
            return nullptr;
        }
        return hwnd;
    } catch (const std::bad_alloc&) {
        // Refused anywhere on the way (the presenter, a window procedure):
        // the creation fails and no half-made window stays.
        AbandonCreation(hwnd);
        return nullptr;
    }
}

BOOL DestroyWindow(HWND hWnd)
{
    WindowSystemState* sys = System();
    Window* w = Get(hWnd);
    // The destroying test makes a repeated call from inside a handler return FALSE, and the
    // desktop cannot be destroyed this way.
    if (!w || w->destroying || hWnd == sys->desktop) {
        return FALSE;
    }
    if (detail::CallCbtHook(HCBT_DESTROYWND, reinterpret_cast<WPARAM>(hWnd), 0) != 0) {
        return FALSE;
    }
    // The hook may itself have destroyed the window or begun to, so both conditions are checked
    // again.
    if (!(w = Get(hWnd)) || w->destroying) {
        return FALSE;
    }
    MarkDestroying(*w);

    if (w->IsVisibleFlag()) {
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    }
    // Owned windows go before their owner.
    if (detail::IsTopLevel(*w)) {
        // Handles are gathered first because the recursive calls remove entries from zOrder.
        // Windows owned by these are handled in turn by the recursion.
        std::vector<HWND> owned;
        for (HWND h : sys->zOrder) {
            if (Window* o = Get(h); o && o->owner == hWnd) {
                owned.push_back(h);
            }
        }
        for (HWND h : owned) {
            DestroyWindow(h);
        }
    }
    NotifyParents(hWnd, WM_DESTROY);

    // Activation, focus and capture are moved away while the window still exists, before
    // WM_DESTROY reaches it.
    if (Get(hWnd) && sys->active == hWnd) {
        detail::ActivateNextAfter(hWnd);
    }
    if (Get(hWnd)) {
        // Climbs from the focus window through its parents to see whether focus lies on or inside
        // hWnd. With focus on an edit in a panel in a dialog, destroying the panel matches on the
        // second step and focus goes to the dialog. A top-level window gives focus to nobody.
        for (HWND f = sys->focus; f; f = Get(f) ? (Get(f)->IsChild() ? Get(f)->parent : nullptr) : nullptr) {
            if (f == hWnd) {
                if (Window* p = Get(hWnd); p && p->IsChild()) {
                    SetFocus(p->parent);
                } else {
                    SetFocus(nullptr);
                }
                break;
            }
        }
    }
    if (sys->capture && (sys->capture == hWnd || IsChild(hWnd, sys->capture))) {
        ReleaseCapture();
    }
    // The calls above can run handlers that finish the window off; it is gone as requested, so the
    // result is still TRUE.
    if (!Get(hWnd)) {
        return TRUE;
    }
    SendDestroy(hWnd);
    SendNcDestroyAndFree(hWnd);
    detail::CollectGarbage();
    return TRUE;
}
