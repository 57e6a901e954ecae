// The calls that work on any GDI object, the stock objects, brushes and the
// system colours.
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/base/GdiObserver.h"

#include <array>
#include <cstring>

using namespace win::gdi;

namespace {

// The permanent flag has to be set before InsertObject, which reads it to decide whether the
// object counts as live; from then on EraseObject refuses the handle.
HBRUSH PermanentBrush(COLORREF color, bool hollow)
{
    auto b = std::make_unique<BrushObject>();
    b->permanent = true;
    b->color = color;
    b->hollow = hollow;
    return static_cast<HBRUSH>(InsertObject(std::move(b)));
}

}  // namespace

DWORD GetSysColor(int nIndex)
{
    switch (nIndex) {
    case COLOR_WINDOW:
        return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
        return RGB(0, 0, 0);
    case COLOR_BTNFACE:
        return RGB(240, 240, 240);
    case COLOR_BTNSHADOW:
        return RGB(160, 160, 160);
    case COLOR_GRAYTEXT:
        return RGB(109, 109, 109);
    case COLOR_BTNTEXT:
        return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT:
        return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW:
        return RGB(105, 105, 105);
    case COLOR_3DLIGHT:
        return RGB(227, 227, 227);
    // An index without an entry here yields black, which a caller cannot tell from a real black
    // such as COLOR_WINDOWTEXT.
    default:
        return 0;
    }
}

HBRUSH GetSysColorBrush(int nIndex)
{
    // Brushes are made on first request and kept by index, so asking again returns the same handle
    // and adds nothing to the table. Passing one to DeleteObject does not invalidate this cache,
    // as the brush is permanent.
    static std::array<HBRUSH, 32> brushes{};
    if (nIndex < 0 || nIndex >= static_cast<int>(brushes.size()))
        return nullptr;
    if (!brushes[nIndex])
        brushes[nIndex] = PermanentBrush(GetSysColor(nIndex), false);
    return brushes[nIndex];
}

HGDIOBJ GetStockObject(int i)
{
    // All five brushes are made on the first call, whichever index it asks for.
    static const HBRUSH white = PermanentBrush(RGB(255, 255, 255), false);
    static const HBRUSH ltgray = PermanentBrush(RGB(192, 192, 192), false);
    static const HBRUSH gray = PermanentBrush(RGB(128, 128, 128), false);
    static const HBRUSH black = PermanentBrush(RGB(0, 0, 0), false);
    static const HBRUSH hollow = PermanentBrush(0, true);
    switch (i) {
    case WHITE_BRUSH:
        return white;
    case LTGRAY_BRUSH:
        return ltgray;
    case GRAY_BRUSH:
        return gray;
    case BLACK_BRUSH:
        return black;
    case NULL_BRUSH:
        return hollow;
    case DEFAULT_GUI_FONT:
        return DefaultFont();
    default:
        return nullptr;
    }
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto b = std::make_unique<BrushObject>();
    // Clearing the top byte keeps the colour from equalling CLR_INVALID (0xFFFFFFFF), which the
    // fill code uses for hollow brushes; that input is stored as 0x00FFFFFF, white.
    b->color = color & 0x00FFFFFF;
    return static_cast<HBRUSH>(InsertObject(std::move(b)));
}

DWORD GetObjectType(HGDIOBJ h)
{
    GdiObject* o = FindObject(h);
    if (!o)
        return 0;
    switch (o->kind) {
    case ObjectKind::Bitmap:
        return OBJ_BITMAP;
    case ObjectKind::Dc:
        // Both sorts of context share one kind, so the memory flag tells them apart.
        return static_cast<DeviceContext*>(o)->memory ? OBJ_MEMDC : OBJ_DC;
    case ObjectKind::Region:
        return OBJ_REGION;
    case ObjectKind::Brush:
        return OBJ_BRUSH;
    case ObjectKind::Font:
        return OBJ_FONT;
    // An icon is in the handle table but has no object type to report, so the answer is the same
    // as for an unknown handle.
    case ObjectKind::Icon:
        return 0;
    }
    return 0;
}

namespace {

int GetBitmapObject(HANDLE h, int c, LPVOID pv)
{
    BitmapObject* bm = Find<BitmapObject>(h);
    if (!bm)
        return 0;
    // A null buffer asks for the size needed. This comes before the size check because c does not
    // matter then.
    if (!pv)
        return sizeof(BITMAP);
    if (c < static_cast<int>(sizeof(BITMAP)))
        return 0;
    BITMAP info{};
    info.bmType = 0;
    info.bmWidth = bm->width;
    info.bmHeight = bm->height;
    info.bmWidthBytes = bm->widthBytes;
    info.bmPlanes = 1;
    info.bmBitsPixel = static_cast<WORD>(BitsPerPixel(bm->format));
    // Only a DIB section exposes its pixels. The pointer leads into storage the bitmap owns, so it
    // must not be used after the bitmap is deleted.
    info.bmBits = bm->dibSection ? bm->storage.get() : nullptr;
    std::memcpy(pv, &info, sizeof info);
    return sizeof(BITMAP);
}

}  // namespace

int GetObjectW(HANDLE h, int c, LPVOID pv)
{
    int result = GetBitmapObject(h, c, pv);
    if (CurrentObserver())
        CallRecord("GetObjectW").Arg("h", HandleArg(h)).Arg("c", c).Result(result);
    return result;
}

BOOL DeleteObject(HGDIOBJ ho)
{
    GdiObject* o = FindObject(ho);
    BOOL ok = FALSE;
    if (o) {
        switch (o->kind) {
        case ObjectKind::Bitmap:
        case ObjectKind::Region:
        case ObjectKind::Brush:
        case ObjectKind::Font:
            // Deleting a stock object is allowed and does nothing.
            ok = o->permanent || EraseObject(ho, o->kind);
            break;
        // Contexts and icons are refused and stay alive; icons go through DestroyIcon instead.
        case ObjectKind::Dc:
        case ObjectKind::Icon:
            break;
        }
    }
    if (CurrentObserver())
        CallRecord("DeleteObject").Arg("h", HandleArg(ho)).Result(ok);
    return ok;
}
