// The queries over the window tree (parents, ancestors, siblings, dialog
// items) and over a window's own data (its longs, procedure and text).

#include "platform/win/user/WindowSystemState.h"

#include <algorithm>
#include <vector>

using namespace win;
using win::detail::Get;

// Answers questions about the window tree from the handles and sibling lists held by the window
// system, and reads or changes the data of a single window. Functions that take a window to query
// look its handle up first and answer FALSE, 0 or null when it does not resolve. Tree walks follow
// `parent` for children and `owner` for top-level windows, while sibling steps read the parent's
// `children` or the system's `zOrder`. Window text goes through messages, so the window procedure
// decides the answer and its code runs during the call.
BOOL IsWindow(HWND hWnd) { return Get(hWnd) ? TRUE : FALSE; }

// Climbs from hWnd through its parents, so any depth of nesting counts but a window is not its own
// child. The climb ends at the first top-level window, so ownership does not count.
BOOL IsChild(HWND hWndParent, HWND hWnd)
{
    Window* w = Get(hWnd);
    while (w && w->IsChild()) {
        if (w->parent == hWndParent) {
            return Get(hWndParent) ? TRUE : FALSE;
        }
        w = Get(w->parent);
    }
    return FALSE;
}

HWND GetParent(HWND hWnd)
{
    Window* w = Get(hWnd);
    if (!w) {
        return nullptr;
    }
    if (w->IsChild()) {
        return w->parent;
    }
    // An owner is reported only for WS_POPUP windows; GW_OWNER and GWLP_HWNDPARENT give it for
    // other top-level windows too.
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND GetAncestor(HWND hWnd, UINT gaFlags)
{
    WindowSystemState* sys = System();
    Window* w = Get(hWnd);
    if (!w || hWnd == sys->desktop) {
        return nullptr;
    }
    switch (gaFlags) {
    case GA_PARENT:
        return w->IsChild() ? w->parent : sys->desktop;
    case GA_ROOT:
        return detail::Root(hWnd);
    // One climb to the root is enough: owners are themselves top-level, so from there the loop
    // only has to follow `owner`.
    case GA_ROOTOWNER: {
        HWND h = detail::Root(hWnd);
        while (Window* r = Get(h)) {
            if (!r->owner) {
                break;
            }
            h = r->owner;
        }
        return h;
    }
    default:
        return nullptr;
    }
}

HWND GetDesktopWindow()
{
    WindowSystemState* sys = System();
    return sys ? sys->desktop : nullptr;
}

namespace {

// The result points at the live list, not a copy, so finish with it before anything that can
// reorder or destroy windows.
const std::vector<HWND>* SiblingsOf(const Window& w)
{
    WindowSystemState* sys = System();
    if (w.IsChild()) {
        Window* p = Get(w.parent);
        return p ? &p->children : nullptr;
    }
    return &sys->zOrder;
}

}  // namespace

HWND GetWindow(HWND hWnd, UINT uCmd)
{
    WindowSystemState* sys = System();
    Window* w = Get(hWnd);
    if (!w) {
        return nullptr;
    }
    if (uCmd == GW_CHILD) {
        // Top-level windows have no parent and stand in `zOrder`, so that list serves as the
        // desktop's children.
        if (hWnd == sys->desktop) {
            return sys->zOrder.empty() ? nullptr : sys->zOrder.front();
        }
        return w->children.empty() ? nullptr : w->children.front();
    }
    if (uCmd == GW_OWNER) {
        return w->owner;
    }
    // Finds the topmost visible, enabled window that hWnd owns directly; windows owned by those
    // are not searched.
    if (uCmd == GW_ENABLEDPOPUP) {
        for (HWND h : sys->zOrder) {
            Window* o = Get(h);
            if (o && o->owner == hWnd && o->IsVisibleFlag() && !(o->style & WS_DISABLED)) {
                return h;
            }
        }
        return nullptr;
    }
    if (hWnd == sys->desktop) {
        return nullptr;
    }
    const std::vector<HWND>* siblings = SiblingsOf(*w);
    if (!siblings || siblings->empty()) {
        return nullptr;
    }
    auto it = std::find(siblings->begin(), siblings->end(), hWnd);
    switch (uCmd) {
    case GW_HWNDFIRST:
        return siblings->front();
    case GW_HWNDLAST:
        return siblings->back();
    // Lists run topmost first, so next means lower: among A, B, C, the next of A is B and the
    // previous of A is null.
    case GW_HWNDNEXT:
        return (it == siblings->end() || it + 1 == siblings->end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return (it == siblings->end() || it == siblings->begin()) ? nullptr : *(it - 1);
    default:
        return nullptr;
    }
}

HWND GetTopWindow(HWND hWnd) { return GetWindow(hWnd ? hWnd : GetDesktopWindow(), GW_CHILD); }

// Searches direct children only; when ids repeat, the topmost child wins.
HWND GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    Window* w = Get(hDlg);
    if (!w) {
        return nullptr;
    }
    for (HWND c : w->children) {
        Window* cw = Get(c);
        if (cw && static_cast<int>(cw->id) == nIDDlgItem) {
            return c;
        }
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hWnd)
{
    Window* w = Get(hWnd);
    return (w && w->IsChild()) ? static_cast<int>(w->id) : 0;
}

LONG_PTR GetWindowLongPtrW(HWND hWnd, int nIndex)
{
    Window* w = Get(hWnd);
    if (!w) {
        return 0;
    }
    switch (nIndex) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(w->IsChild() ? w->parent : w->owner);
    case GWLP_ID:
        return w->id;
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA:
        return w->userData;
    default:
        break;
    }
    // The whole value must fit in the class's extra bytes: with windowExtra 16 and an 8-byte
    // LONG_PTR, offset 8 is accepted and 9 is refused. An accepted offset never written reads as
    // 0.
    if (nIndex < 0 || nIndex + static_cast<int>(sizeof(LONG_PTR)) > w->cls->windowExtra) {
        return 0;
    }
    auto it = w->extra.find(nIndex);
    return it == w->extra.end() ? 0 : it->second;
}

LONG_PTR SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    Window* w = Get(hWnd);
    if (!w) {
        return 0;
    }
    // Read before the switch changes anything, so each case can return the old value. A 0 result
    // can mean either refusal or an old value of 0.
    LONG_PTR previous = GetWindowLongPtrW(hWnd, nIndex);
    switch (nIndex) {
    case GWLP_WNDPROC:
        if (!dwNewLong) {
            return 0;
        }
        w->proc = reinterpret_cast<WNDPROC>(dwNewLong);
        return previous;
    case GWLP_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(dwNewLong);
        return previous;
    case GWLP_HWNDPARENT:
        if (!w->IsChild()) {
            HWND owner = reinterpret_cast<HWND>(dwNewLong);
            // Taking the root keeps owners top-level even when a child's handle is passed. A
            // handle that does not resolve clears the owner.
            w->owner = Get(owner) ? detail::Root(owner) : nullptr;
            detail::PresentTaskbar(*w);
        }
        return previous;
    case GWLP_ID:
        w->id = dwNewLong;
        return previous;
    case GWL_STYLE: {
        // Show state and the child/top-level kind cannot change this way.
        const DWORD keep = WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE | WS_CHILD;
        // Passing 0 for a visible bordered child clears the border but keeps WS_CHILD and
        // WS_VISIBLE. Changing visibility here would bypass the surface and repaint work in
        // SetWindowPos, and changing WS_CHILD would leave the window in the wrong sibling list.
        // The client area is not recomputed until SetWindowPos runs with SWP_FRAMECHANGED.
        w->style = (w->style & keep) | (static_cast<DWORD>(dwNewLong) & ~keep);
        return previous;
    }
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(dwNewLong);
        detail::PresentTaskbar(*w);
        return previous;
    case GWLP_USERDATA:
        w->userData = dwNewLong;
        return previous;
    default:
        break;
    }
    if (nIndex < 0 || nIndex + static_cast<int>(sizeof(LONG_PTR)) > w->cls->windowExtra) {
        return 0;
    }
    w->extra[nIndex] = dwNewLong;
    return previous;
}

LRESULT CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (!lpPrevWndFunc) {
        return 0;
    }
    WindowSystemState* sys = System();
    if (sys) {
        ++sys->callDepth;
    }
    LRESULT result = lpPrevWndFunc(hWnd, Msg, wParam, lParam);
    if (sys) {
        // Lowered before CollectGarbage, so that this finished call no longer counts as running.
        --sys->callDepth;
        detail::CollectGarbage();
    }
    return result;
}

BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString)
{
    if (!Get(hWnd)) {
        return FALSE;
    }
    return detail::Call(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString ? lpString : u"")) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount)
{
    if (!Get(hWnd) || !lpString || nMaxCount <= 0) {
        return 0;
    }
    // Leaves an empty string in the buffer if the window procedure writes nothing.
    lpString[0] = 0;
    return static_cast<int>(
        detail::Call(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLengthW(HWND hWnd)
{
    if (!Get(hWnd)) {
        return 0;
    }
    return static_cast<int>(detail::Call(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

int GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount)
{
    Window* w = Get(hWnd);
    if (!w || !lpClassName || nMaxCount <= 0) {
        return 0;
    }
    const std::u16string& name = w->cls->name;
    // Keeps one place for the terminator: a six-character name with nMaxCount 4 yields three
    // characters and returns 3.
    const int n = std::min<int>(static_cast<int>(name.size()), nMaxCount - 1);
    std::copy_n(name.begin(), n, lpClassName);
    lpClassName[n] = 0;
    return n;
}
