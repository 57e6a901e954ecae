/*
 * Puts GDI's region calls on top of Region: a handle is resolved to its RegionObject, Region does
 * the geometry, and KindOf turns the outcome into the code that callers expect. New handles come
 * from NewRegionHandle, which refuses broken regions, yet CombineRgn can still leave an existing
 * handle holding one, so later calls must cope with it. The clip calls work on an optional region
 * in the device context, where no value means no clipping, which is different from an empty
 * region.
 */
#include "platform/win/gdi/RegionApi.h"

#include "platform/win/base/AllocationFaults.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/base/GdiObserver.h"
#include "platform/win/gdi/WinGdi.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

using namespace win::gdi;

namespace {

int KindOf(const Region& r)
{
    switch (r.Shape()) {
    case RegionShape::Broken:
        return ERROR;
    case RegionShape::Empty:
        return NULLREGION;
    case RegionShape::Simple:
        return SIMPLEREGION;
    case RegionShape::Complex:
        return COMPLEXREGION;
    }
    return ERROR;
}

RegionObject* FindRegion(HRGN h) { return Find<RegionObject>(h); }

}  // namespace

namespace win::gdi {

const Region* RegionOf(HRGN hrgn)
{
    RegionObject* o = FindRegion(hrgn);
    return o ? &o->region : nullptr;
}

HRGN NewRegionHandle(Region region)
{
    if (region.IsBroken())
        return nullptr;
    auto o = std::make_unique<RegionObject>();
    o->region = std::move(region);
    return static_cast<HRGN>(InsertObject(std::move(o)));
}

}  // namespace win::gdi

// Corners may come in any order. An empty rectangle still gives a real handle, to an empty region,
// so null means failure and not emptiness.
HRGN CreateRectRgn(int x1, int y1, int x2, int y2) { return NewRegionHandle(Region::FromRect(RECT{x1, y1, x2, y2})); }

HRGN CreateRectRgnIndirect(const RECT* lprect)
{
    return lprect ? CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom) : nullptr;
}

// The old region is replaced whole, so this also makes a handle usable again after a failed
// CombineRgn left it broken.
BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom)
{
    RegionObject* o = FindRegion(hrgn);
    if (!o)
        return FALSE;
    o->region = Region::FromRect(RECT{left, top, right, bottom});
    return TRUE;
}

HRGN ExtCreateRegion(const XFORM* lpx, DWORD nCount, const RGNDATA* lpData)
{
    // Each refusal falls through with a null result instead of returning early, so the observer
    // below records failed calls too.
    HRGN result = nullptr;
    RGNDATAHEADER h{};
    bool headerRead = false;
    // nCount is the length of the data in bytes; the header's count of
    // rectangles must fit inside it, checked in 64 bits before anything is read.
    if (!lpx && lpData && nCount >= sizeof(RGNDATAHEADER)) {
        std::memcpy(&h, lpData, sizeof h);
        headerRead = true;
        // With 16-byte rectangles, a 32-byte header and 3 rectangles need 32 + 48 = 80 bytes. In
        // 32 bits a count of 0x10000000 would wrap the product to 0 and pass the check.
        std::uint64_t need = std::uint64_t{h.dwSize} + std::uint64_t{h.nCount} * sizeof(RECT);
        if (h.dwSize >= sizeof(RGNDATAHEADER) && h.iType == RDH_RECTANGLES && need <= nCount) {
            // The rectangles are read in place when they lie on a RECT
            // boundary (as after the standard 32-byte header), else from
            // an aligned copy.
            const std::byte* first = reinterpret_cast<const std::byte*>(lpData) + h.dwSize;
            if (h.nCount == 0) {
                // Nothing to read (and no buffer to copy into).
                result = NewRegionHandle(Region::FromRects({}));
            } else if (reinterpret_cast<std::uintptr_t>(first) % alignof(RECT) == 0) {
                result = NewRegionHandle(Region::FromRects({reinterpret_cast<const RECT*>(first), h.nCount}));
            } else if (AllocationAllowed(std::size_t{h.nCount} * sizeof(RECT))) {
                // Only the aligned copy can throw past this point for want of memory while
                // gathering input; FromRects catches its own allocation failures and answers with
                // a broken region, which becomes a null handle.
                try {
                    std::vector<RECT> rects(h.nCount);
                    std::memcpy(rects.data(), first, std::size_t{h.nCount} * sizeof(RECT));
                    result = NewRegionHandle(Region::FromRects(rects));
                } catch (const std::bad_alloc&) {
                    result = nullptr;
                }
            }
        }
    }
    if (CurrentObserver()) {
        CallRecord r("ExtCreateRegion");
        r.Arg("xform", lpx ? 1 : 0).Arg("nCount", nCount);
        if (headerRead)
            r.Arg("dwSize", h.dwSize)
                .Arg("iType", h.iType)
                .Arg("rects", h.nCount)
                .Arg("nRgnSize", h.nRgnSize)
                .Rect(h.rcBound);
        r.Result(result);
    }
    return result;
}

int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode)
{
    RegionObject* dst = FindRegion(hrgnDst);
    RegionObject* a = FindRegion(hrgnSrc1);
    // RGN_COPY ignores the second source, so its handle may be null or stale there without failing
    // the call.
    RegionObject* b = iMode == RGN_COPY ? nullptr : FindRegion(hrgnSrc2);
    int result = ERROR;
    if (dst && a && (iMode == RGN_COPY || b)) {
        // The result is built apart from the operands, since the destination handle may also be
        // one of the sources.
        Region out;
        switch (iMode) {
        case RGN_COPY:
            out = a->region;
            break;
        case RGN_AND:
            out = Region::Combine(a->region, b->region, RegionOp::And);
            break;
        case RGN_OR:
            out = Region::Combine(a->region, b->region, RegionOp::Or);
            break;
        case RGN_XOR:
            out = Region::Combine(a->region, b->region, RegionOp::Xor);
            break;
        case RGN_DIFF:
            out = Region::Combine(a->region, b->region, RegionOp::Diff);
            break;
        default:
            // This value is never stored: the range check below rejects the mode, and the result
            // stays ERROR.
            out = Region::Broken();
            break;
        }
        // An unknown mode leaves the destination alone; a failed operation
        // leaves it broken, so the failure cannot pass for a result later.
        if (iMode >= RGN_AND && iMode <= RGN_COPY) {
            dst->region = std::move(out);
            result = KindOf(dst->region);
        }
    }
    if (CurrentObserver())
        CallRecord("CombineRgn")
            .Arg("hrgnDst", HandleArg(hrgnDst))
            .Arg("hrgnSrc1", HandleArg(hrgnSrc1))
            .Arg("hrgnSrc2", HandleArg(hrgnSrc2))
            .Arg("iMode", iMode)
            .Result(result);
    return result;
}

// Callers ask twice: a null buffer returns the size needed, then a call with a buffer fills it.
// Two rectangles need 32 + 32 = 64 bytes; a 100-byte buffer is accepted and 100 is returned, while
// a 50-byte one gets 0 and is not written.
DWORD GetRegionData(HRGN hrgn, DWORD nCount, LPRGNDATA lpRgnData)
{
    RegionObject* o = FindRegion(hrgn);
    if (!o || o->region.IsBroken())
        return 0;
    std::span<const RECT> rects = o->region.Rects();
    std::uint64_t need = sizeof(RGNDATAHEADER) + std::uint64_t{rects.size()} * sizeof(RECT);
    if (need > std::numeric_limits<DWORD>::max())
        return 0;
    if (!lpRgnData)
        return static_cast<DWORD>(need);
    if (nCount < need)
        return 0;
    RGNDATAHEADER h{};
    h.dwSize = sizeof(RGNDATAHEADER);
    h.iType = RDH_RECTANGLES;
    h.nCount = static_cast<DWORD>(rects.size());
    // Counts the rectangles alone, without the header.
    h.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
    h.rcBound = o->region.Extents();
    std::memcpy(lpRgnData, &h, sizeof h);
    if (!rects.empty())
        std::memcpy(reinterpret_cast<std::byte*>(lpRgnData) + sizeof h, rects.data(), rects.size() * sizeof(RECT));
    return nCount;
}

int GetRgnBox(HRGN hrgn, LPRECT lprc)
{
    RegionObject* o = FindRegion(hrgn);
    if (!o || !lprc || o->region.IsBroken())
        return ERROR;
    *lprc = o->region.Extents();
    // An empty region is a success here: the box is (0,0,0,0) and the result NULLREGION.
    return KindOf(o->region);
}

BOOL PtInRegion(HRGN hrgn, int x, int y)
{
    RegionObject* o = FindRegion(hrgn);
    return o && o->region.Contains(x, y);
}

BOOL RectInRegion(HRGN hrgn, const RECT* lprect)
{
    RegionObject* o = FindRegion(hrgn);
    return o && lprect && o->region.Overlaps(*lprect);
}

int OffsetRgn(HRGN hrgn, int x, int y)
{
    RegionObject* o = FindRegion(hrgn);
    // Translate refuses a broken region or a move that would overflow a coordinate, and leaves the
    // region unchanged. An empty region accepts any offset.
    if (!o || !o->region.Translate(x, y))
        return ERROR;
    return KindOf(o->region);
}

BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2)
{
    RegionObject* a = FindRegion(hrgn1);
    RegionObject* b = FindRegion(hrgn2);
    if (!a || !b)
        return ERROR;
    // Comparing the lists suffices because each pixel set has one banded form. A broken region
    // equals nothing, not even itself.
    return a->region == b->region;
}

int SelectClipRgn(HDC hdc, HRGN hrgn)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc)
        return ERROR;
    // A null region removes the clip altogether, whereas an empty region would be stored and clip
    // everything out.
    if (!hrgn) {
        dc->state.clip.reset();
        return SIMPLEREGION;
    }
    RegionObject* o = FindRegion(hrgn);
    if (!o || o->region.IsBroken())
        return ERROR;
    // The context keeps its own copy; the caller still owns the handle.
    dc->state.clip = o->region;
    return KindOf(o->region);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc)
        return ERROR;
    // Given in logical coordinates; the clip is kept in device coordinates.
    // A rectangle that leaves the coordinate range there is refused, as a
    // region moved out of it is, and the clip stays as it was.
    const POINT org = dc->state.viewportOrg;
    RECT r;
    // With the viewport origin at x = 5, a left of 10 becomes 15. The sums go into a local
    // rectangle, so an overflow returns before the clip is touched.
    if (__builtin_add_overflow(left, org.x, &r.left) || __builtin_add_overflow(top, org.y, &r.top) ||
        __builtin_add_overflow(right, org.x, &r.right) || __builtin_add_overflow(bottom, org.y, &r.bottom))
        return ERROR;
    Region cut = Region::FromRect(r);
    // Without a clip the whole plane is visible, so the intersection is the rectangle itself; an
    // empty rectangle therefore leaves an empty clip, not an absent one.
    if (dc->state.clip)
        dc->state.clip = Region::Combine(*dc->state.clip, cut, RegionOp::And);
    else
        dc->state.clip = cut;
    return KindOf(*dc->state.clip);
}
