// Invalidation, WM_PAINT, device contexts over the window surfaces and
// window regions.
//
// A window's update area is one rectangle in client coordinates (the union
// of what was invalidated), so a paint may cover a little more than what
// changed, never less. Children draw into their top-level window's surface;
// a parent without WS_CLIPCHILDREN paints over its children, so invalidating
// it invalidates every descendant it covers, at any depth, even below a
// descendant that clips its own children.
//
// Erasing: an explicit invalidation with erase leaves the erase pending for
// BeginPaint. Area the window system itself exposes (showing, sizing,
// moving, a new region) is erased at once (EraseNow), so the WM_PAINT that
// follows finds nothing left to erase and a window may paint its face
// before its own BeginPaint without losing it.

#include "platform/win/base/AllocationFaults.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/gdi/WindowDC.h"
#include "platform/win/user/WindowSystemState.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace win;
using win::detail::Get;

// Changes the size while keeping the pixels common to the old and new areas, anchored at the top
// left. Negative sizes count as zero, and an unchanged size returns true without touching the
// buffer. The new buffer is filled completely before any member changes, so a false return leaves
// the old surface intact.
bool win::Surface::Resize(int w, int h)
{
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (w == width && h == height) {
        return true;
    }
    const int newStride = w * 4;
    const std::size_t bytes = static_cast<std::size_t>(newStride) * static_cast<std::size_t>(h);
    if (!gdi::AllocationAllowed(bytes)) {
        return false;
    }
    decltype(pixels) fresh;
    try {
        fresh.resize(bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // With no width on either side there is nothing to keep, and no buffer
    // to copy into or out of.
    const int keepBytes = std::min(newStride, stride);
    // Going from 100x50 to 60x80, the strides are 400 and 240 bytes, so 240 bytes of each of the
    // first 50 rows are copied. Rows must be copied one by one because the two strides differ.
    const int keepRows = keepBytes > 0 ? std::min(h, height) : 0;
    for (int y = 0; y < keepRows; ++y) {
        std::memcpy(fresh.data() + static_cast<std::size_t>(y) * newStride, Row(y),
                    static_cast<std::size_t>(keepBytes));
    }
    pixels = std::move(fresh);
    width = w;
    height = h;
    stride = newStride;
    return true;
}

namespace {

// The client area moved to the origin, which is the coordinate system of the update area.
RECT ClientBox(const Window& w) { return {0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top}; }

bool HasNonClient(const Window& w) { return !EqualRect(&w.rect, &w.client); }

// `allChildren`: an ancestor without WS_CLIPCHILDREN covers this window, so
// its children are covered too whatever its own style.
void Invalidate(Window& w, const RECT& r, bool erase, bool allChildren)
{
    // The rectangle is in w's client coordinates. One that misses the client area returns here,
    // before the erase state or the children are touched.
    RECT clipped{};
    const RECT box = ClientBox(w);
    if (!IntersectRect(&clipped, &r, &box)) {
        return;
    }
    // The union is a bounding box: {0,0,10,10} joined with {20,20,30,30} becomes {0,0,30,30}.
    if (w.update) {
        RECT u{};
        UnionRect(&u, &*w.update, &clipped);
        w.update = u;
    } else {
        w.update = clipped;
    }
    // The erase is only ever raised here. Invalidating without erase does not cancel one that is
    // already pending.
    if (erase) {
        w.erase = Window::Erase::Pending;
    }
    // This stop can apply only to the window the invalidation started at, since the recursion
    // below passes true for allChildren.
    if (!allChildren && (w.style & WS_CLIPCHILDREN)) {
        return;
    }
    for (HWND c : w.children) {
        Window* cw = Get(c);
        if (!cw || !cw->IsVisibleFlag()) {
            continue;
        }
        RECT part{};
        // A child's rect and client are both in the parent's client coordinates. With rect
        // {10,10,110,60}, client {12,30,108,58} and clipped {0,0,50,40}, part is {10,10,50,40},
        // then {-2,-20,38,10} after the offset. The nested call trims that to {0,0,38,10}.
        if (IntersectRect(&part, &clipped, &cw->rect)) {
            OffsetRect(&part, -cw->client.left, -cw->client.top);
            Invalidate(*cw, part, erase, true);
            if (!EqualRect(&cw->rect, &cw->client)) {
                cw->frameNeeded = true;
            }
        }
    }
}

// The surface starts at the top-level window's outer corner, not its client corner, so frame and
// client share one coordinate system.
RECT InSurface(const Window& root, const RECT& screen)
{
    RECT r = screen;
    OffsetRect(&r, -root.rect.left, -root.rect.top);
    return r;
}

// A device context over hWnd's surface, the desktop's when hWnd is null.
HDC SurfaceDC(HWND hWnd, SurfaceArea area)
{
    WindowSystemState* sys = System();
    if (!sys) {
        return nullptr;
    }
    HWND target = hWnd ? hWnd : sys->desktop;
    if (!Get(target)) {
        return nullptr;
    }
    return CreateWindowDC(target, area);
}

// Shows what was drawn: the top-level surface hWnd draws into goes to the
// screen.
void PresentDrawing(HWND hWnd)
{
    if (Window* root = Get(detail::Root(hWnd))) {
        detail::PresentSurface(*root);
    }
}

}  // namespace

namespace win::detail {

// Marks the whole client area of w and of every descendant, replacing earlier update areas instead
// of joining them. Hidden children are marked too, unlike in Invalidate. The frame argument counts
// for w alone; descendants always get theirs marked if they have one.
void InvalidateAll(Window& w, bool frame)
{
    w.update = ClientBox(w);
    // An empty rectangle must not be stored: the paint functions take the mere presence of an
    // update area as work to do.
    if (IsRectEmpty(&*w.update)) {
        w.update.reset();
    }
    w.erase = w.update ? Window::Erase::Pending : Window::Erase::None;
    w.frameNeeded = w.frameNeeded || (frame && HasNonClient(w));
    for (HWND c : w.children) {
        if (Window* cw = Get(c)) {
            InvalidateAll(*cw, true);
        }
    }
}

void PaintFrame(HWND hwnd)
{
    Window* w = Get(hwnd);
    if (!w) {
        return;
    }
    // Cleared before the message goes out, so a handler that comes back here through BeginPaint
    // does not paint the frame again, and a request raised during the message is kept.
    w->frameNeeded = false;
    if (HasNonClient(*w)) {
        Call(hwnd, WM_NCPAINT, 1, 0);
    }
}

// Brings frame and background up to date for w and then its children, parent first so that a
// parent's background does not land on top of a child's. An invisible window ends the descent and
// keeps its pending state. Each message may destroy the window, so the pointer is fetched again
// after each one.
void EraseNow(HWND hwnd)
{
    Window* w = Get(hwnd);
    if (!w || !Visible(*w)) {
        return;
    }
    if (w->frameNeeded) {
        PaintFrame(hwnd);
        if (!(w = Get(hwnd))) {
            return;
        }
    }
    if (w->erase == Window::Erase::Pending) {
        if (HDC hdc = GetDC(hwnd)) {
            const bool erased = Call(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) != 0;
            ReleaseDC(hwnd, hdc);
            if (!(w = Get(hwnd))) {
                return;
            }
            // The update area stays for WM_PAINT; only the erase is done.
            if (w->erase == Window::Erase::Pending) {
                w->erase = erased ? Window::Erase::None : Window::Erase::Unanswered;
            }
        }
    }
    // A copy, because the messages sent below can add or remove children. A handle that has died
    // meanwhile is skipped by the check at the top.
    const std::vector<HWND> children = w->children;
    for (HWND c : children) {
        EraseNow(c);
    }
}

}  // namespace win::detail

// Works out where a window draws: the top-level surface, the origin, the visible clip and the
// child rectangles to leave out, all in surface coordinates. The surface pointer is borrowed from
// the top-level window, which keeps ownership.
std::optional<SurfaceTarget> win::detail::ResolveWindowSurface(HWND hwnd, SurfaceArea area)
{
    Window* w = Get(hwnd);
    if (!w) {
        return std::nullopt;
    }
    Window* root = Get(detail::Root(hwnd));
    if (!root || !root->surface) {
        return std::nullopt;
    }
    SurfaceTarget target;
    target.surface = root->surface.get();
    const RECT full =
        InSurface(*root, area == SurfaceArea::Window ? detail::ScreenRectOf(*w) : detail::ScreenClientOf(*w));
    // Taken before clipping, so a window partly off the surface keeps its true, possibly negative,
    // origin and its drawing does not shift.
    target.origin = {full.left, full.top};
    RECT clip = full;
    const RECT bounds{0, 0, root->surface->width, root->surface->height};
    IntersectRect(&clip, &clip, &bounds);
    // Each ancestor's client area narrows the clip further. Once the clip is empty it stays empty,
    // and a top-level window skips the loop.
    for (Window* a = w->IsChild() ? Get(w->parent) : nullptr; a; a = a->IsChild() ? Get(a->parent) : nullptr) {
        const RECT ac = InSurface(*root, detail::ScreenClientOf(*a));
        IntersectRect(&clip, &clip, &ac);
    }
    target.clip = clip;
    if (w->style & WS_CLIPCHILDREN) {
        for (HWND c : w->children) {
            Window* cw = Get(c);
            if (!cw || !cw->IsVisibleFlag()) {
                continue;
            }
            RECT cr = InSurface(*root, detail::ScreenRectOf(*cw));
            if (IntersectRect(&cr, &cr, &clip)) {
                target.excluded.push_back(cr);
            }
        }
    }
    return target;
}

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase)
{
    WindowSystemState* sys = System();
    if (!sys) {
        return FALSE;
    }
    // Without a window, every top-level window and its descendants are marked in full with an
    // erase pending; lpRect and bErase play no part.
    if (!hWnd) {
        for (HWND h : sys->zOrder) {
            if (Window* w = Get(h)) {
                detail::InvalidateAll(*w, true);
            }
        }
        return TRUE;
    }
    Window* w = Get(hWnd);
    if (!w) {
        return FALSE;
    }
    Invalidate(*w, lpRect ? *lpRect : ClientBox(*w), bErase != FALSE, false);
    return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect)
{
    Window* w = Get(hWnd);
    if (!w) {
        return FALSE;
    }
    if (!w->update) {
        return TRUE;
    }
    RECT covered{};
    // The update area is dropped whole or not at all. With {0,0,30,30} pending, validating
    // {0,0,40,40} clears it, while {0,0,30,20} leaves it unchanged, since the remainder is not
    // tracked.
    if (!lpRect || (IntersectRect(&covered, &*w->update, lpRect) && EqualRect(&covered, &*w->update))) {
        w->update.reset();
        w->erase = Window::Erase::None;
    }
    return TRUE;
}

// A pure query: the third argument is ignored, no erase is sent, and lpRect may be null when only
// the answer matters.
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL)
{
    Window* w = Get(hWnd);
    if (!w) {
        return FALSE;
    }
    if (lpRect) {
        *lpRect = w->update ? *w->update : RECT{0, 0, 0, 0};
    }
    return w->update ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hWnd)
{
    Window* w = Get(hWnd);
    if (!w) {
        return FALSE;
    }
    if (!detail::Visible(*w)) {
        return TRUE;
    }
    // With an update area present, the frame is left to BeginPaint, which paints it first. Only a
    // window whose frame alone is stale needs it done here.
    if (w->frameNeeded && !w->update) {
        detail::PaintFrame(hWnd);
    }
    if ((w = Get(hWnd)) && w->update) {
        detail::Call(hWnd, WM_PAINT, 0, 0);
    }
    if ((w = Get(hWnd))) {
        const std::vector<HWND> children = w->children;
        for (HWND c : children) {
            UpdateWindow(c);
        }
    }
    return TRUE;
}

// The steps run in a fixed order: invalidate, erase, then paint, so one call can mark an area and
// have it drawn before returning. Without a window, each top-level window is handled in full and
// the rectangle and region are dropped.
BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags)
{
    WindowSystemState* sys = System();
    if (!sys) {
        return FALSE;
    }
    if (!hWnd) {
        const std::vector<HWND> tops = sys->zOrder;
        for (HWND h : tops) {
            RedrawWindow(h, nullptr, nullptr, flags);
        }
        return TRUE;
    }
    Window* w = Get(hWnd);
    if (!w) {
        return FALSE;
    }
    if (flags & RDW_INVALIDATE) {
        RECT box = ClientBox(*w);
        // A region takes precedence over the rectangle and is reduced to its bounding box.
        if (hrgnUpdate) {
            if (GetRgnBox(hrgnUpdate, &box) == ERROR) {
                return FALSE;
            }
        } else if (lprcUpdate) {
            box = *lprcUpdate;
        }
        Invalidate(*w, box, (flags & RDW_ERASE) != 0, (flags & RDW_ALLCHILDREN) != 0);
        if (flags & RDW_FRAME) {
            w->frameNeeded = HasNonClient(*w);
        }
    }
    if (flags & RDW_ERASENOW) {
        detail::EraseNow(hWnd);
    }
    // Erasing runs window procedures, so the window may be gone by now.
    if ((flags & RDW_UPDATENOW) && Get(hWnd)) {
        UpdateWindow(hWnd);
    }
    return TRUE;
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    Window* w = Get(hWnd);
    if (!w || !lpPaint) {
        return nullptr;
    }
    if (w->frameNeeded) {
        detail::PaintFrame(hWnd);
        if (!(w = Get(hWnd))) {
            return nullptr;
        }
    }
    // The state is saved and cleared before the erase message is sent, so whatever the handler
    // invalidates stays pending for a later WM_PAINT instead of being wiped out here.
    const Window::Erase erase = w->erase;
    *lpPaint = PAINTSTRUCT{};
    lpPaint->rcPaint = w->update ? *w->update : RECT{0, 0, 0, 0};
    w->update.reset();
    w->erase = Window::Erase::None;
    HDC hdc = CreateWindowDC(hWnd, SurfaceArea::Client);
    lpPaint->hdc = hdc;
    // fErase tells the caller that the background is still unpainted: the handler returned 0 now,
    // it declined earlier in EraseNow, or there was no context to erase with.
    if (erase == Window::Erase::Pending && hdc) {
        lpPaint->fErase = detail::Call(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    } else {
        lpPaint->fErase = erase != Window::Erase::None ? TRUE : FALSE;
    }
    return hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint)
{
    if (!lpPaint) {
        return FALSE;
    }
    if (lpPaint->hdc) {
        ReleaseWindowDC(lpPaint->hdc);
    }
    PresentDrawing(hWnd);
    return TRUE;
}

HDC GetDC(HWND hWnd) { return SurfaceDC(hWnd, SurfaceArea::Client); }

HDC GetWindowDC(HWND hWnd) { return SurfaceDC(hWnd, SurfaceArea::Window); }

// The context is released first, then the surface that hWnd draws into is shown, so hWnd must be
// the window the context was obtained for.
int ReleaseDC(HWND hWnd, HDC hDC)
{
    if (!System() || !hDC) {
        return 0;
    }
    ReleaseWindowDC(hDC);
    PresentDrawing(hWnd);
    return 1;
}

namespace {

// Asks for the size first, then fetches the data. No value means the handle was not usable as a
// region, while an empty list is a valid region without rectangles.
std::optional<std::vector<display::Rect>> RegionRects(HRGN rgn)
{
    const DWORD size = GetRegionData(rgn, 0, nullptr);
    if (size < sizeof(RGNDATAHEADER)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    if (GetRegionData(rgn, size, data) == 0) {
        return std::nullopt;
    }
    std::vector<display::Rect> rects;
    // The rectangles follow the header, whose length is read from the header itself.
    const auto* r = reinterpret_cast<const RECT*>(buffer.data() + data->rdh.dwSize);
    for (DWORD i = 0; i < data->rdh.nCount; ++i) {
        rects.push_back({r[i].left, r[i].top, r[i].right, r[i].bottom});
    }
    return rects;
}

}  // namespace

// On success the window takes over hRgn and deletes the region it held before; on a 0 return the
// caller still owns hRgn. Setting the same handle again must not delete it.
int SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw)
{
    WindowSystemState* sys = System();
    Window* w = Get(hWnd);
    if (!w || hWnd == sys->desktop) {
        return 0;
    }
    std::optional<std::vector<display::Rect>> rects;
    if (hRgn) {
        rects = RegionRects(hRgn);
        if (!rects) {
            return 0;  // not a region: the window keeps its shape
        }
    }
    if (w->region && w->region != hRgn) {
        DeleteObject(w->region);
    }
    w->region = hRgn;
    if (detail::IsTopLevel(*w)) {
        sys->presenter.WindowRegion(WindowIdOf(hWnd), rects);
    }
    if (bRedraw && detail::Visible(*w)) {
        detail::InvalidateAll(*w, true);
        // A child's new shape can uncover its parent, so the parent is invalidated over the
        // child's rectangle. Erasing from the parent downwards then reaches the child as well.
        if (w->IsChild()) {
            Window* parent = Get(w->parent);
            Invalidate(*parent, w->rect, true, false);
            detail::EraseNow(w->parent);
        } else {
            detail::EraseNow(hWnd);
        }
    }
    return 1;
}

int GetWindowRgn(HWND hWnd, HRGN hRgn)
{
    Window* w = Get(hWnd);
    if (!w || !w->region || !hRgn) {
        return ERROR;
    }
    // The caller receives a copy in its own region, since the window's handle may be deleted by
    // the next SetWindowRgn.
    return CombineRgn(hRgn, w->region, nullptr, RGN_COPY);
}
