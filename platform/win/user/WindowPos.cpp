// Geometry, z-order and show states: SetWindowPos and everything built on it.

#include "platform/win/user/Metrics.h"
#include "platform/win/user/WindowSystemState.h"

#include <algorithm>
#include <optional>

using namespace win;
using win::detail::Get;

namespace win::detail {

// The comparison with the full mask matters because WS_CAPTION covers the WS_BORDER and
// WS_DLGFRAME bits; a window with one of them has a frame but no caption.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// Gives the thickness of the non-client area on each side; cx serves for left and right alike.
// ComputeClient subtracts these numbers and AdjustWindowRectEx adds them, so a change here keeps
// both directions consistent.
void Frame(DWORD style, DWORD exStyle, int& cx, int& cyTop, int& cyBottom)
{
    int frame = 0;
    // The thickest kind wins and the order decides it. A captioned window carries the WS_DLGFRAME
    // and WS_BORDER bits as well, so testing either of them before WS_THICKFRAME would give a
    // sizable window too thin a frame.
    if (style & WS_THICKFRAME) {
        frame = metrics::kSizingFrame;
    } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
        frame = metrics::kFixedFrame;
    } else if (style & WS_BORDER) {
        frame = metrics::kBorder;
    }
    // The edge styles add to the frame chosen above instead of replacing it, and a window with
    // both gets both.
    if (exStyle & WS_EX_CLIENTEDGE) {
        frame += metrics::kClientEdge;
    }
    if (exStyle & WS_EX_STATICEDGE) {
        frame += metrics::kBorder;
    }
    cx = frame;
    cyTop = frame + (HasCaption(style) ? metrics::kCaption : 0);
    cyBottom = frame;
}

RECT ComputeClient(DWORD style, DWORD exStyle, const RECT& r)
{
    int cx = 0;
    int top = 0;
    int bottom = 0;
    Frame(style, exStyle, cx, top, bottom);
    RECT c{r.left + cx, r.top + top, r.right - cx, r.bottom - bottom};
    // A window smaller than its own frame would come out with right below left. Clamping yields an
    // empty client area instead: with left 100, right 104 and a frame of 8, left becomes 108,
    // right 96, and right is raised to 108.
    c.right = std::max(c.right, c.left);
    c.bottom = std::max(c.bottom, c.top);
    return c;
}

// Adds up client origins from the window to its top-level ancestor, whose client rectangle is
// already in screen coordinates. A child with its client at (5, 5) in a parent whose client starts
// at (100, 130) gives (105, 135).
POINT ClientOriginOnScreen(const Window& w)
{
    POINT p{w.client.left, w.client.top};
    const Window* cur = &w;
    while (cur->IsChild()) {
        const Window* parent = Get(cur->parent);
        if (!parent) {
            break;
        }
        p.x += parent->client.left;
        p.y += parent->client.top;
        cur = parent;
    }
    return p;
}

RECT ScreenRectOf(const Window& w)
{
    RECT r = w.rect;
    if (w.IsChild()) {
        if (const Window* parent = Get(w.parent)) {
            // The child's rect is relative to the parent's client area, so the offset is the
            // parent's client origin. Using the parent's window rectangle would be wrong by its
            // frame and caption.
            const POINT o = ClientOriginOnScreen(*parent);
            OffsetRect(&r, o.x, o.y);
        }
    }
    return r;
}

RECT ScreenClientOf(const Window& w)
{
    const POINT o = ClientOriginOnScreen(w);
    return {o.x, o.y, o.x + (w.client.right - w.client.left), o.y + (w.client.bottom - w.client.top)};
}

// Every window up to the top level must have WS_VISIBLE; a child keeps its own bit while an
// ancestor is hidden. The walk follows parents and not owners, and a chain that breaks before a
// top-level window counts as not visible.
bool Visible(const Window& w)
{
    const Window* cur = &w;
    while (cur) {
        if (!cur->IsVisibleFlag()) {
            return false;
        }
        if (!cur->IsChild()) {
            return true;
        }
        cur = Get(cur->parent);
    }
    return false;
}

void RemoveFromZOrder(HWND hwnd) { std::erase(System()->zOrder, hwnd); }

namespace {

void CollectOwned(HWND owner, std::vector<HWND>& out)
{
    for (HWND h : System()->zOrder) {
        Window* w = Get(h);
        // The search in `out` keeps a window from being listed twice and ends the recursion, since
        // a window already collected is not followed again.
        if (w && w->owner == owner && std::find(out.begin(), out.end(), h) == out.end()) {
            out.push_back(h);
            CollectOwned(h, out);
        }
    }
}

}  // namespace

void BringToTop(HWND hwnd)
{
    WindowSystemState* sys = System();
    Window* w = Get(hwnd);
    if (!w) {
        return;
    }
    if (w->IsChild()) {
        Window* p = Get(w->parent);
        std::erase(p->children, hwnd);
        p->children.insert(p->children.begin(), hwnd);
        return;
    }
    // The window rises with every window it owns, directly or not, and
    // they keep their order above it.
    std::vector<HWND> group;
    CollectOwned(hwnd, group);
    std::vector<HWND> ordered;
    // CollectOwned returns the group depth first, so it is put back into z-order here. With zOrder
    // X, D2, A, D1, W and W owning D1 and D2, `ordered` becomes D2, D1, W and the result is D2,
    // D1, W, X, A.
    for (HWND h : sys->zOrder) {
        if (std::find(group.begin(), group.end(), h) != group.end()) {
            ordered.push_back(h);
        }
    }
    // Added last, so the window itself ends up below everything it owns, as the z-order invariant
    // demands.
    ordered.push_back(hwnd);
    std::erase_if(sys->zOrder, [&](HWND h) { return std::find(ordered.begin(), ordered.end(), h) != ordered.end(); });
    sys->zOrder.insert(sys->zOrder.begin(), ordered.begin(), ordered.end());
}

SIZE BoundedSize(DWORD style, int cx, int cy)
{
    cx = std::max(cx, 0);
    cy = std::max(cy, 0);
    if (style & WS_CHILD) {
        return {cx, cy};
    }
    return {std::min(cx, metrics::kMaxSurfaceSide), std::min(cy, metrics::kMaxSurfaceSide)};
}

bool HasTrackedSize(DWORD style) { return (style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD)); }

}  // namespace win::detail

MINMAXINFO detail::MinMaxInfo(HWND hwnd)
{
    // A window is maximized on its own monitor.
    const display::Rect work = detail::WorkAreaOf(hwnd);
    MINMAXINFO mmi{};
    mmi.ptMaxSize = {work.Width(), work.Height()};
    mmi.ptMaxPosition = {work.left, work.top};
    mmi.ptMinTrackSize = {metrics::kMinTrackWidth, metrics::kMinTrackHeight};
    mmi.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    // The window procedure can change the values and can also destroy the window. The struct lives
    // here and is returned either way, so the caller must look the window up again before using
    // it.
    detail::Call(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    return mmi;
}

namespace {

// Places `hwnd` below `after` among its siblings, keeping an owned window
// above its owner.
void PlaceAfter(Window& w, HWND after)
{
    WindowSystemState* sys = System();
    // The topmost values are treated like HWND_TOP: this code keeps no separate band of topmost
    // windows, so a later raise of another window goes above this one.
    if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        detail::BringToTop(w.handle);
        return;
    }
    std::vector<HWND>& list = w.IsChild() ? Get(w.parent)->children : sys->zOrder;
    // Must come before the removal below. Once erased, the window could not be found as its own
    // predecessor and would drop to the bottom.
    if (after == w.handle) {
        return;
    }
    // Removed before any position is worked out, because erasing from the vector would invalidate
    // iterators taken earlier.
    std::erase(list, w.handle);
    auto pos = list.end();
    if (after != HWND_BOTTOM) {
        auto it = std::find(list.begin(), list.end(), after);
        // One past `after`, since the list runs from the top down and below means later. An
        // `after` that is no sibling puts the window at the bottom.
        pos = it == list.end() ? list.end() : it + 1;
    }
    if (!w.IsChild() && w.owner) {
        auto ownerIt = std::find(list.begin(), list.end(), w.owner);
        // An insertion goes in front of the iterator, so stopping at the owner's place lands
        // directly above it. For the list A, O, B with O the owner and `after` B, the position
        // moves back from the end to O and gives A, W, O, B.
        if (ownerIt != list.end() && pos > ownerIt) {
            pos = ownerIt;
        }
    }
    list.insert(pos, w.handle);
}

void InvalidateParentArea(const Window& w, const RECT& r)
{
    if (w.IsChild() && Get(w.parent)) {
        // A child's rect is already in its parent's client coordinates, the ones InvalidateRect
        // expects, so `r` passes unconverted. A top-level window has no parent to repaint and is
        // skipped.
        InvalidateRect(w.parent, &r, TRUE);
    }
}

bool FocusInside(HWND hwnd)
{
    HWND f = System()->focus;
    return f && (f == hwnd || IsChild(hwnd, f));
}

}  // namespace

// SetWindowPos in its phases. Each phase after a callout looks the window up
// again: a window procedure may destroy it at any message.
namespace {

// What the geometry phase changed, for the phases after it.
struct PosChange {
    RECT oldRect{};
    RECT oldClient{};
    bool moved = false;
    bool sized = false;
    bool exposed = false;  // something new shows: erased before returning
};

// WM_WINDOWPOSCHANGING with a move or size to the current place already
// marked as none; the window procedure may change the request.
bool AskPosChanging(HWND hWnd, WINDOWPOS& wp)
{
    const Window* w = Get(hWnd);
    // The request and rect share one coordinate space, the parent's client area or the screen, so
    // they compare directly. Marking the no-ops first lets the window procedure see what will
    // really change.
    if (!(wp.flags & SWP_NOMOVE) && wp.x == w->rect.left && wp.y == w->rect.top) {
        wp.flags |= SWP_NOMOVE;
    }
    if (!(wp.flags & SWP_NOSIZE) && wp.cx == w->rect.right - w->rect.left && wp.cy == w->rect.bottom - w->rect.top) {
        wp.flags |= SWP_NOSIZE;
    }
    // `wp` goes by pointer, so whatever the procedure writes into it, flags included, governs all
    // the phases that follow. `w` may dangle after this call and is not used again.
    detail::Call(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    return Get(hWnd) != nullptr;
}

enum class Applied { Done, Gone, NoMemory };

// The new window rectangle, its surface, WM_NCCALCSIZE for its client area,
// the invalidation it causes and the presenter's geometry. A surface that
// cannot be had leaves the window as it was.
Applied ApplyGeometry(HWND hWnd, const WINDOWPOS& wp, PosChange& change)
{
    Window* w = Get(hWnd);
    // Copies, not references: rect and client are overwritten below, and SendPosChanged later
    // compares the old client size with the new one.
    change.oldRect = w->rect;
    change.oldClient = w->client;
    const RECT& oldRect = change.oldRect;
    RECT newRect = oldRect;
    if (!(wp.flags & SWP_NOMOVE)) {
        OffsetRect(&newRect, wp.x - oldRect.left, wp.y - oldRect.top);
    }
    if (!(wp.flags & SWP_NOSIZE)) {
        // Done after the move, so the size is measured from the new top left corner. The bound is
        // applied here because the window procedure may have changed cx and cy since SetWindowPos
        // clamped them.
        const SIZE size = detail::BoundedSize(w->style, wp.cx, wp.cy);
        newRect.right = newRect.left + size.cx;
        newRect.bottom = newRect.top + size.cy;
    }
    change.moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
    change.sized = (newRect.right - newRect.left) != (oldRect.right - oldRect.left) ||
                   (newRect.bottom - newRect.top) != (oldRect.bottom - oldRect.top);
    // A hidden top-level window holds no pixels (ApplyShowState gives them
    // up); they are made at the window's size when it is shown.
    const bool showing = (wp.flags & SWP_SHOWWINDOW) && !w->IsVisibleFlag();
    // Runs before rect is written, so a failed allocation leaves nothing to undo. It also runs for
    // a plain show without a size change, since hiding gave the pixels back and they have to be
    // made again.
    if (w->surface && (w->IsVisibleFlag() || showing) &&
        !w->surface->Resize(newRect.right - newRect.left, newRect.bottom - newRect.top)) {
        return Applied::NoMemory;
    }
    const bool frameChanged = (wp.flags & SWP_FRAMECHANGED) != 0;
    // SWP_FRAMECHANGED goes on even when nothing moved: the style may have changed the frame, and
    // the client area has to be computed anew.
    if (!change.moved && !change.sized && !frameChanged) {
        return Applied::Done;
    }
    w->rect = newRect;
    RECT r = newRect;
    // The rectangle goes in as the window rectangle and comes back as the client rectangle, in the
    // same coordinates. With wParam FALSE, lParam is a plain RECT, which is why a local copy can
    // be passed.
    detail::Call(hWnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    if (!(w = Get(hWnd))) {
        return Applied::Gone;
    }
    w->client = r;
    if (change.sized || frameChanged) {
        detail::InvalidateAll(*w, true);
        change.exposed = true;
    }
    // Old and new places are both invalidated in the parent: the first uncovers what lay beneath,
    // the second has new content. A top-level window that merely moves needs none of this, because
    // its surface moves with it.
    if (w->IsChild() && w->IsVisibleFlag()) {
        InvalidateParentArea(*w, oldRect);
        InvalidateParentArea(*w, newRect);
        // The pixels of a child are in the top-level window's surface and are not copied along, so
        // a pure move repaints the child in full. The sized case was already covered above.
        if (change.moved && !change.sized) {
            detail::InvalidateAll(*w, true);
        }
        change.exposed = true;
    }
    detail::PresentGeometry(*w);
    return Applied::Done;
}

void ApplyZOrder(Window& w, const WINDOWPOS& wp)
{
    if (wp.flags & SWP_NOZORDER) {
        return;
    }
    PlaceAfter(w, wp.hwndInsertAfter);
    if (detail::IsTopLevel(w)) {
        detail::PresentZOrder();
    }
}

// SWP_SHOWWINDOW / SWP_HIDEWINDOW; hiding gives up capture, activation and
// focus held inside the window. False when the window went meanwhile.
bool ApplyShowState(HWND hWnd, const WINDOWPOS& wp, PosChange& change)
{
    WindowSystemState* sys = System();
    Window* w = Get(hWnd);
    // The test against the current style makes a repeated show or hide do nothing, so no needless
    // repaint or loss of focus follows from it.
    if ((wp.flags & SWP_SHOWWINDOW) && !w->IsVisibleFlag()) {
        w->style |= WS_VISIBLE;
        detail::InvalidateAll(*w, true);
        if (w->IsChild()) {
            InvalidateParentArea(*w, w->rect);
        }
        change.exposed = true;
        detail::PresentShowState(*w);
    } else if ((wp.flags & SWP_HIDEWINDOW) && w->IsVisibleFlag()) {
        w->style &= ~WS_VISIBLE;
        if (w->IsChild()) {
            InvalidateParentArea(*w, w->rect);
            change.exposed = true;
        }
        // Nothing of a hidden window is seen, and showing it again repaints
        // all of it, so its pixels go back to the heap meanwhile (a closed
        // game window stays hidden for as long as its owner lives). Drawing
        // into it in between has nothing to touch.
        if (w->surface) {
            *w->surface = Surface{};
            // The surface object stays, just emptied, so `w->surface` still marks a window that
            // owns one and ApplyGeometry can resize it on the next show. The presenter is told
            // here that the pixels are gone.
            detail::PresentSurface(*w);
        }
        detail::PresentShowState(*w);
        // Runs after WS_VISIBLE is cleared. Capture held by a descendant counts too, as otherwise
        // mouse input would keep going to something that cannot be seen.
        if (sys->capture && (sys->capture == hWnd || IsChild(hWnd, sys->capture))) {
            ReleaseCapture();
        }
        if (detail::IsTopLevel(*w) && sys->active == hWnd) {
            detail::ActivateNextAfter(hWnd);
        } else if (w->IsChild() && FocusInside(hWnd)) {
            SetFocus(w->parent);
        }
        return Get(hWnd) != nullptr;
    }
    return true;
}

bool ActivateUnlessAsked(HWND hWnd, const WINDOWPOS& wp)
{
    const Window* w = Get(hWnd);
    // Evaluated after ApplyShowState, so a window shown by this very call already qualifies.
    // Hidden, disabled and child windows are not activated, whatever the flags say.
    if (!(wp.flags & SWP_NOACTIVATE) && !(wp.flags & SWP_HIDEWINDOW) && detail::IsTopLevel(*w) && w->IsVisibleFlag() &&
        !(w->style & WS_DISABLED)) {
        detail::ActivateWindow(hWnd, WA_ACTIVE);
    }
    return Get(hWnd) != nullptr;
}

bool EraseExposed(HWND hWnd, const PosChange& change)
{
    if (!change.exposed) {
        return true;
    }
    // A child's exposure is its parent's too; the parent's erase goes
    // first and the descendants' follow, as they lie above it.
    const Window* w = Get(hWnd);
    detail::EraseNow(w->IsChild() ? w->parent : hWnd);
    return Get(hWnd) != nullptr;
}

// WM_WINDOWPOSCHANGED with the place the window has now and flags that say
// what really changed.
void SendPosChanged(HWND hWnd, const WINDOWPOS& wp, const PosChange& change)
{
    const Window* w = Get(hWnd);
    WINDOWPOS done{hWnd,        wp.hwndInsertAfter,           w->rect.left,
                   w->rect.top, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top,
                   wp.flags};
    // The caller's flags are corrected both ways: a requested move to the same place reports
    // SWP_NOMOVE, and an actual move clears it.
    if (!change.moved) {
        done.flags |= SWP_NOMOVE;
    } else {
        done.flags &= ~SWP_NOMOVE;
    }
    const RECT& oldClient = change.oldClient;
    // The client area can change while the window rectangle stays, for example when
    // SWP_FRAMECHANGED follows the removal of a caption. SWP_NOSIZE is cleared then too, since
    // Win32's default processing derives WM_SIZE from this flag.
    const bool clientSized = (w->client.right - w->client.left) != (oldClient.right - oldClient.left) ||
                             (w->client.bottom - w->client.top) != (oldClient.bottom - oldClient.top);
    if (change.sized || clientSized) {
        done.flags &= ~SWP_NOSIZE;
    } else {
        done.flags |= SWP_NOSIZE;
    }
    detail::Call(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
}

}  // namespace

// Runs the phases in a fixed order: ask, geometry, z-order, visibility, activation, erase, report.
// Geometry precedes showing so the window appears at its final place with its surface ready, and
// the report comes last so it describes the finished state.
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags)
{
    WindowSystemState* sys = System();
    if (!Get(hWnd) || hWnd == sys->desktop) {
        return FALSE;
    }
    WINDOWPOS wp{hWnd, hWndInsertAfter, X, Y, std::max(cx, 0), std::max(cy, 0), uFlags};
    if (!AskPosChanging(hWnd, wp)) {
        return FALSE;
    }
    PosChange change;
    // A window that went away and a surface that could not be had both end here as FALSE, before
    // z-order or visibility is touched.
    if (ApplyGeometry(hWnd, wp, change) != Applied::Done) {
        return FALSE;
    }
    ApplyZOrder(*Get(hWnd), wp);
    if (!ApplyShowState(hWnd, wp, change) || !ActivateUnlessAsked(hWnd, wp) || !EraseExposed(hWnd, change)) {
        // TRUE although the window is gone: the request was carried out and a callout destroyed
        // the window afterwards. WM_WINDOWPOSCHANGED is left out because nobody is there to
        // receive it.
        return TRUE;
    }
    SendPosChanged(hWnd, wp, change);
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

// SWP_NOACTIVATE is left out on purpose of effect: a visible, enabled top-level window is
// activated as well as raised.
BOOL BringWindowToTop(HWND hWnd) { return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    Window* w = Get(hWnd);
    if (!w || !lpRect) {
        return FALSE;
    }
    *lpRect = detail::ScreenRectOf(*w);
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect)
{
    Window* w = Get(hWnd);
    if (!w || !lpRect) {
        return FALSE;
    }
    *lpRect = {0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    return TRUE;
}

namespace {

// hWnd's client origin on the screen; nothing for a window that does not exist.
std::optional<POINT> ClientOrigin(HWND hWnd)
{
    Window* w = Get(hWnd);
    if (!w) {
        return std::nullopt;
    }
    return detail::ClientOriginOnScreen(*w);
}

}  // namespace

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    const std::optional<POINT> o = ClientOrigin(hWnd);
    if (!o || !lpPoint) {
        return FALSE;
    }
    lpPoint->x -= o->x;
    lpPoint->y -= o->y;
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    const std::optional<POINT> o = ClientOrigin(hWnd);
    if (!o || !lpPoint) {
        return FALSE;
    }
    lpPoint->x += o->x;
    lpPoint->y += o->y;
    return TRUE;
}

int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints)
{
    WindowSystemState* sys = System();
    if (!sys) {
        return 0;
    }
    // The desktop's points, like no window's, are screen points already.
    auto originOf = [sys](HWND hWnd) -> std::optional<POINT> {
        if (!hWnd || hWnd == sys->desktop) {
            return POINT{0, 0};
        }
        return ClientOrigin(hWnd);
    };
    const std::optional<POINT> from = originOf(hWndFrom);
    const std::optional<POINT> to = originOf(hWndTo);
    if (!from || !to) {
        return 0;
    }
    // Going through the screen, the shift is one origin minus the other: from a client origin of
    // (100, 50) to one of (30, 20) each point moves by (70, 30).
    const int dx = from->x - to->x;
    const int dy = from->y - to->y;
    for (UINT i = 0; lpPoints && i < cPoints; ++i) {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    // The shift is packed as two 16-bit halves, so larger distances are cut off in the result
    // though not in the points. A return of 0 can mean failure or simply two equal origins.
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// The reverse of ComputeClient: it grows a client rectangle to the window rectangle around it,
// using the same Frame. The menu argument is ignored, so no room is added for a menu bar.
BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL, DWORD dwExStyle)
{
    if (!lpRect) {
        return FALSE;
    }
    int cx = 0;
    int top = 0;
    int bottom = 0;
    detail::Frame(dwStyle, dwExStyle, cx, top, bottom);
    lpRect->left -= cx;
    lpRect->right += cx;
    lpRect->top -= top;
    lpRect->bottom += bottom;
    return TRUE;
}

BOOL IsWindowVisible(HWND hWnd)
{
    Window* w = Get(hWnd);
    return (w && detail::Visible(*w)) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hWnd)
{
    Window* w = Get(hWnd);
    return (w && w->IsMinimized()) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hWnd)
{
    Window* w = Get(hWnd);
    return (w && w->IsMaximized()) ? TRUE : FALSE;
}
