/*
 * Creates, configures and destroys device contexts, and turns a context into the pixels a drawing
 * call may touch. Selection is reference counted: a context holds one count on its bitmap and on
 * the brush and font of its current state and of each saved state, and EraseObject refuses an
 * object while its count is above zero. Each change of a selection must therefore pair Unselect
 * with Select. Resolve finds the pixel rows, adds up the offsets and has ClipRects reduce the
 * bounds to a list of rectangles.
 */
#include "platform/win/gdi/DeviceContext.h"

#include "platform/win/base/AllocationFaults.h"
#include "platform/win/base/GdiObserver.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace win::gdi {

namespace {

// Gives up one count. A null handle is harmless, since the table holds no entry below 0x10000; the
// brush is null until one is selected.
void Unselect(HGDIOBJ h)
{
    if (GdiObject* o = FindObject(h)) {
        assert(o->selections > 0);
        --o->selections;
        if (o->kind == ObjectKind::Bitmap)
            static_cast<BitmapObject*>(o)->selectedInto = nullptr;
    }
}

void Select(HGDIOBJ h, HDC owner)
{
    if (GdiObject* o = FindObject(h)) {
        ++o->selections;
        // Permanent bitmaps get no owner, because the default bitmap sits in many memory contexts
        // at once.
        if (o->kind == ObjectKind::Bitmap && !o->permanent)
            static_cast<BitmapObject*>(o)->selectedInto = owner;
    }
}

void RecordHandleCall(const char* name, HDC hdc, const void* obj, const void* result)
{
    if (!CurrentObserver())
        return;
    CallRecord r(name);
    r.Arg("hdc", HandleArg(hdc));
    if (obj)
        r.Arg("h", HandleArg(obj));
    r.Result(result);
}

// The rectangles a context may touch, in pixel coordinates: its bounds, cut
// by its clip region (device coordinates, moved to the target's origin),
// less the parts a window excludes for its children.
std::vector<RECT> ClipRects(const RECT& bounds, const std::optional<Region>& clip, POINT origin,
                            const std::vector<RECT>& excluded)
{
    std::vector<RECT> out;
    // With nothing to cut away, the bounds are the answer and no region has to be allocated.
    if (!clip && excluded.empty()) {
        if (!IsEmpty(bounds))
            out.push_back(bounds);
        return out;
    }
    Region area = Region::FromRect(bounds);
    if (clip) {
        // Translate changes the region in place, so a copy is moved and the context's own clip
        // stays in device coordinates. If the move would overflow, the list stays empty and
        // nothing is drawn.
        Region moved = *clip;
        if (!moved.Translate(origin.x, origin.y))
            return out;
        area = Region::Combine(area, moved, RegionOp::And);
    }
    // Excluded rectangles are subtracted unmoved, so they must already be in pixel coordinates, as
    // the bounds are.
    if (!excluded.empty())
        area = Region::Combine(area, Region::FromRects(excluded), RegionOp::Diff);
    // A broken region (no memory) has no rectangles, so nothing is drawn.
    out.assign(area.Rects().begin(), area.Rects().end());
    return out;
}

}  // namespace

RECT ToPixels(const RECT& logical, POINT offset)
{
    // The sum is formed in 64 bits and then clamped to 2^29 either way: left 2147483647 with
    // offset 10 becomes 536870912. The difference of two such results still fits a LONG.
    auto sat = [](std::int64_t v) {
        return static_cast<LONG>(std::clamp<std::int64_t>(v, -(std::int64_t{1} << 29), std::int64_t{1} << 29));
    };
    return RECT{sat(std::int64_t{logical.left} + offset.x), sat(std::int64_t{logical.top} + offset.y),
                sat(std::int64_t{logical.right} + offset.x), sat(std::int64_t{logical.bottom} + offset.y)};
}

bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

RECT Intersect(const RECT& a, const RECT& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    return IsEmpty(r) ? RECT{0, 0, 0, 0} : r;
}

// Returns every count the context holds, including those of its saved states; otherwise those
// objects could never be deleted. A surface context has no bitmap.
DeviceContext::~DeviceContext()
{
    if (bitmap)
        Unselect(bitmap);
    Unselect(state.brush);
    Unselect(state.font);
    for (const DcState& s : saved) {
        Unselect(s.brush);
        Unselect(s.font);
    }
}

HBITMAP DefaultBitmap()
{
    static HBITMAP h = [] {
        auto bm = std::make_unique<BitmapObject>();
        bm->permanent = true;
        bm->width = 1;
        bm->height = 1;
        bm->format = PixelFormat::Mono1;
        // One pixel needs one bit, but monochrome rows are padded to 16 bits, hence 2 bytes.
        bm->widthBytes = 2;
        bm->storage = std::make_unique<std::uint8_t[]>(2);
        return static_cast<HBITMAP>(InsertObject(std::move(bm)));
    }();
    return h;
}

std::optional<DrawTarget> Resolve(HDC hdc, Access access)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc)
        return std::nullopt;
    DrawTarget t;
    t.dc = dc;
    POINT origin{0, 0};
    RECT bounds;
    std::vector<RECT> excluded;
    if (dc->memory) {
        BitmapObject* bm = Find<BitmapObject>(dc->bitmap);
        // The selection count keeps a selected bitmap from being erased, so the lookup must
        // succeed.
        assert(bm);
        if (access == Access::Read) {
            t.pixels = bm->View();
        } else if (std::optional<PixelBuffer> own = bm->Own()) {
            t.pixels = *own;
        } else {
            return std::nullopt;
        }
        bounds = RECT{0, 0, bm->width, bm->height};
    } else {
        // An empty std::function would throw when called, so it is tested first.
        std::optional<SurfaceTarget> s = dc->surface ? dc->surface() : std::nullopt;
        if (!s || !s->surface)
            return std::nullopt;
        Surface& surf = *s->surface;
        t.pixels.top = surf.pixels.data();
        t.pixels.width = surf.width;
        t.pixels.height = surf.height;
        t.pixels.step = surf.stride;
        t.pixels.format = PixelFormat::Bgrx32;
        origin = s->origin;
        // The resolver's clip is cut to the surface's real size, so the bounds cannot reach past
        // its rows.
        bounds = Intersect(s->clip, RECT{0, 0, surf.width, surf.height});
        excluded = std::move(s->excluded);
    }
    // Logical coordinates move by both origins, the clip region by the target's origin alone. With
    // origin 100 and viewport origin 5, logical x 10 is pixel 115, while a clip edge at 10 lies at
    // pixel 110.
    t.offset = POINT{origin.x + dc->state.viewportOrg.x, origin.y + dc->state.viewportOrg.y};
    t.bounds = bounds;
    t.clip = ClipRects(bounds, dc->state.clip, origin, excluded);
    return t;
}

HDC CreateSurfaceDC(SurfaceResolver resolve)
{
    auto dc = std::make_unique<DeviceContext>();
    dc->memory = false;
    dc->surface = std::move(resolve);
    dc->state.font = DefaultFont();
    Select(dc->state.font, nullptr);
    return static_cast<HDC>(InsertObject(std::move(dc)));
}

bool DeleteSurfaceDC(HDC hdc)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc || dc->memory)
        return false;
    return EraseObject(hdc, ObjectKind::Dc);
}

}  // namespace win::gdi

using namespace win::gdi;

HDC CreateCompatibleDC(HDC hdc)
{
    HDC result = nullptr;
    // The given context is only checked for validity and null is accepted; nothing is copied from
    // it.
    if ((!hdc || Find<DeviceContext>(hdc)) && win::gdi::DcCreationAllowed()) {
        auto dc = std::make_unique<DeviceContext>();
        dc->memory = true;
        dc->bitmap = DefaultBitmap();
        dc->state.font = DefaultFont();
        Select(dc->bitmap, nullptr);
        Select(dc->state.font, nullptr);
        result = static_cast<HDC>(InsertObject(std::move(dc)));
    }
    RecordHandleCall("CreateCompatibleDC", hdc, nullptr, result);
    return result;
}

BOOL DeleteDC(HDC hdc)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    // Contexts over windows go back with ReleaseDC.
    BOOL ok = dc && dc->memory && EraseObject(hdc, ObjectKind::Dc);
    if (CurrentObserver())
        CallRecord("DeleteDC").Arg("hdc", HandleArg(hdc)).Result(ok);
    return ok;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    GdiObject* o = FindObject(h);
    HGDIOBJ result = nullptr;
    if (dc && o) {
        switch (o->kind) {
        case ObjectKind::Bitmap: {
            auto* bm = static_cast<BitmapObject*>(o);
            // A bitmap lives in one memory context at a time.
            if (dc->memory && (bm->permanent || !bm->selectedInto || bm->selectedInto == hdc)) {
                result = dc->bitmap;
                // Unselect must come before Select. When the bitmap is already in this context,
                // the reverse order would leave selectedInto null, and a second context could then
                // take it.
                Unselect(dc->bitmap);
                dc->bitmap = static_cast<HBITMAP>(h);
                Select(h, hdc);
            }
            break;
        }
        case ObjectKind::Brush:
            // A context without a brush reports the stock white one, so the caller gets a handle
            // it can select back.
            result = dc->state.brush ? dc->state.brush : GetStockObject(WHITE_BRUSH);
            Unselect(dc->state.brush);
            dc->state.brush = h;
            Select(h, hdc);
            break;
        case ObjectKind::Font:
            result = dc->state.font;
            Unselect(dc->state.font);
            dc->state.font = h;
            Select(h, hdc);
            break;
        case ObjectKind::Region:
            // This is SelectClipRgn's integer code carried in a handle, not an earlier object to
            // select back.
            result = reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(SelectClipRgn(hdc, static_cast<HRGN>(h))));
            break;
        case ObjectKind::Dc:
        case ObjectKind::Icon:
            break;
        }
    }
    RecordHandleCall("SelectObject", hdc, h, result);
    return result;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_BITMAP:
        return dc->memory ? dc->bitmap : nullptr;
    case OBJ_BRUSH:
        return dc->state.brush ? dc->state.brush : GetStockObject(WHITE_BRUSH);
    case OBJ_FONT:
        return dc->state.font;
    default:
        return nullptr;
    }
}

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc)
        return CLR_INVALID;
    return std::exchange(dc->state.textColor, color);
}

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc)
        return CLR_INVALID;
    return std::exchange(dc->state.bkColor, color);
}

int SetBkMode(HDC hdc, int mode)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    // Neither valid mode is 0, so 0 can signal failure.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    return std::exchange(dc->state.bkMode, mode);
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc)
        return FALSE;
    if (lppt)
        *lppt = dc->state.viewportOrg;
    dc->state.viewportOrg = POINT{x, y};
    return TRUE;
}

int SaveDC(HDC hdc)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc)
        return 0;
    // The copy names the same brush and font, so each takes a second count for it. The selected
    // bitmap is not part of DcState, so RestoreDC leaves it as it is.
    dc->saved.push_back(dc->state);
    Select(dc->state.brush, hdc);
    Select(dc->state.font, hdc);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int nSavedDC)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc)
        return FALSE;
    int depth = static_cast<int>(dc->saved.size());
    // Negative: relative to the newest saved state.
    int level = nSavedDC < 0 ? depth + 1 + nSavedDC : nSavedDC;
    // With three saved states, -1 gives level 3 and -3 gives level 1; -4 and 0 both give 0 and are
    // refused before anything changes.
    if (level < 1 || level > depth)
        return FALSE;
    Unselect(dc->state.brush);
    Unselect(dc->state.font);
    // States above the wanted level are dropped, and each returns its own counts.
    while (static_cast<int>(dc->saved.size()) > level) {
        Unselect(dc->saved.back().brush);
        Unselect(dc->saved.back().font);
        dc->saved.pop_back();
    }
    // The saved state's counts pass to the current state along with its handles, so neither Select
    // nor Unselect is called here.
    dc->state = std::move(dc->saved.back());
    dc->saved.pop_back();
    return TRUE;
}
