/*
 * Checks the drawing contexts: memory contexts with their default bitmap, selection, save and
 * restore, fills and pixels, contexts bound to a window surface, and the creation of DIB sections.
 * Most checks read state back through the calls themselves, since SelectObject, SetTextColor and
 * SetViewportOrgEx hand over the value they replace. Order matters in the cleanup: a bitmap must
 * leave its context, or the context must be deleted, before DeleteObject accepts it. The surface
 * test changes its target between calls to show that one context follows it.
 */
#include "GdiTestSupport.h"
#include "platform/win/gdi/DeviceContext.h"

#include <gtest/gtest.h>

namespace {

class DeviceContextTest : public gditest::LeakCheck {};

TEST_F(DeviceContextTest, AFreshMemoryContextHoldsTheOneByOneMonochromeBitmap)
{
    // The model may be null or another memory context. Both list elements are created before the
    // first pass, and the non-null one is deleted at the end of its own pass.
    for (HDC given : {static_cast<HDC>(nullptr), CreateCompatibleDC(nullptr)}) {
        HDC dc = CreateCompatibleDC(given);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(GetObjectType(dc), DWORD{OBJ_MEMDC});
        HGDIOBJ def = GetCurrentObject(dc, OBJ_BITMAP);
        BITMAP bm{};
        // GetObjectW returns the number of bytes it stored, so a full BITMAP is the sign of
        // success.
        ASSERT_EQ(GetObjectW(def, sizeof bm, &bm), int(sizeof bm));
        EXPECT_EQ(bm.bmWidth, 1);
        EXPECT_EQ(bm.bmHeight, 1);
        EXPECT_EQ(bm.bmBitsPixel, 1);
        EXPECT_TRUE(DeleteObject(def)) << "a permanent object ignores deletion";
        EXPECT_EQ(GetObjectType(def), DWORD{OBJ_BITMAP});
        DeleteDC(dc);
        if (given)
            DeleteDC(given);
    }
    HDC gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);
    EXPECT_EQ(CreateCompatibleDC(gone), nullptr) << "a deleted context is not a model";
}

TEST_F(DeviceContextTest, SelectionRulesForBitmaps)
{
    BITMAPINFO bi = gditest::Header32(4, 4);
    HBITMAP a = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, nullptr, nullptr, 0);
    HBITMAP b = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, nullptr, nullptr, 0);
    HDC one = CreateCompatibleDC(nullptr), two = CreateCompatibleDC(nullptr);
    HGDIOBJ def = SelectObject(one, a);
    EXPECT_NE(def, nullptr);
    EXPECT_EQ(SelectObject(two, a), nullptr) << "one bitmap, one context";
    EXPECT_FALSE(DeleteObject(a)) << "a selected bitmap is not deleted";
    EXPECT_EQ(GetObjectType(a), DWORD{OBJ_BITMAP});
    EXPECT_EQ(SelectObject(one, b), a) << "returns what was selected before";
    // The bitmap replaced in the second context equals the one replaced in the first: both
    // contexts start with the same default bitmap, which is exempt from the one-context rule.
    EXPECT_EQ(SelectObject(two, a), def) << "free again once replaced";
    EXPECT_EQ(SelectObject(one, reinterpret_cast<HGDIOBJ>(0x1234)), nullptr) << "not a handle";
    EXPECT_EQ(GetCurrentObject(one, OBJ_BITMAP), b) << "a failed selection changes nothing";
    // Deleting a context releases what it held.
    EXPECT_TRUE(DeleteDC(two));
    // This bitmap was never deselected by hand; deleting the context that held it is what makes
    // the deletion succeed.
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_FALSE(DeleteDC(two)) << "twice";
    // Puts the default bitmap back so that the next line can delete b.
    SelectObject(one, def);
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_FALSE(DeleteObject(b));
    EXPECT_FALSE(DeleteObject(one)) << "contexts go with DeleteDC";
    DeleteDC(one);
}

TEST_F(DeviceContextTest, CompatibleBitmapsFollowTheContext)
{
    BITMAPINFO bi = gditest::Header32(2, 2);
    HBITMAP section = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, nullptr, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, section);
    struct Case {
        int cx, cy;
        // With a 32-bit section selected, 10 x 5 gives a 32-bit bitmap of width 10. A zero
        // dimension gives the 1 x 1 monochrome bitmap instead of failing, unlike the negative
        // width below.
        int bits, width;
    } const cases[] = {{10, 5, 32, 10}, {0, 5, 1, 1}};
    for (const Case& c : cases) {
        HBITMAP b = CreateCompatibleBitmap(dc, c.cx, c.cy);
        BITMAP bm{};
        ASSERT_EQ(GetObjectW(b, sizeof bm, &bm), int(sizeof bm));
        EXPECT_EQ(bm.bmBitsPixel, c.bits);
        EXPECT_EQ(bm.bmWidth, c.width);
        // A compatible bitmap is device-dependent, so it exposes no pixel memory, unlike the
        // section it was modelled on.
        EXPECT_EQ(bm.bmBits, nullptr);
        DeleteObject(b);
    }
    EXPECT_EQ(CreateCompatibleBitmap(dc, -1, 5), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 5, 5), nullptr);
    SelectObject(dc, old);
    DeleteObject(section);
    DeleteDC(dc);
}

TEST_F(DeviceContextTest, BrushesFillsAndPixels)
{
    BITMAPINFO bi = gditest::Header32(4, 3);
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Fills the fourth byte of each pixel as well, so that the 0 expected there later must have
    // been written by the fill.
    std::memset(bits, 0xAB, 4 * 3 * 4);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // The bottom edge lies far below the 3-row bitmap, so the fill must be clipped. It covers
    // columns 1 and 2 of rows 1 and 2.
    RECT r{1, 1, 3, 9};
    EXPECT_TRUE(FillRect(dc, &r, red));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 3, 1), RGB(0xAB, 0xAB, 0xAB)) << "right edge exclusive";
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0xAB, 0xAB, 0xAB));
    EXPECT_EQ(GetPixel(dc, 4, 0), CLR_INVALID) << "outside the bitmap";
    // Rows are bottom-up in memory: pixel (1, 1) of a 3-row picture is in memory row 1; (1, 2) in row 0.
    const BYTE* p = static_cast<const BYTE*>(bits) + 0 * 16 + 1 * 4;
    // Pixels are stored blue, green, red, so offset 2 is the red byte of pixel (1, 2).
    EXPECT_EQ(p[2], 255);
    EXPECT_EQ(p[3], 0) << "GDI writes the fourth byte as 0";
    // A system colour index + 1 stands for its brush.
    EXPECT_TRUE(FillRect(dc, &r, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)));
    EXPECT_EQ(GetPixel(dc, 1, 1), COLORREF(GetSysColor(COLOR_BTNFACE)));
    EXPECT_TRUE(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));
    EXPECT_EQ(GetPixel(dc, 1, 1), COLORREF(GetSysColor(COLOR_BTNFACE))) << "the hollow brush paints nothing";
    EXPECT_EQ(SetPixel(dc, 0, 2, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(dc, 0, 2), RGB(1, 2, 3));
    EXPECT_EQ(SetPixel(dc, -1, 0, RGB(1, 2, 3)), CLR_INVALID);
    DeleteObject(red);
    EXPECT_EQ(FillRect(dc, &r, red), 0) << "a deleted brush";
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
}

TEST_F(DeviceContextTest, SaveAndRestoreKeepStateAndSelections)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH b = CreateSolidBrush(RGB(1, 1, 1));
    SetTextColor(dc, RGB(1, 2, 3));
    // SaveDC returns the depth of the saved state, 1 for the first save. The brush, colour and
    // origin are changed after it so that the restore has something to undo.
    int level = SaveDC(dc);
    EXPECT_EQ(level, 1);
    SelectObject(dc, b);
    SetTextColor(dc, RGB(4, 5, 6));
    SetViewportOrgEx(dc, 7, 8, nullptr);
    // A negative argument counts back from the current state: -1 returns to the latest save and
    // removes it from the stack, so the later restore to level 1 must fail.
    EXPECT_TRUE(RestoreDC(dc, -1));
    // The setters double as getters here: each returns the previous value, which is the restored
    // one.
    EXPECT_EQ(SetTextColor(dc, 0), RGB(1, 2, 3));
    POINT org;
    SetViewportOrgEx(dc, 0, 0, &org);
    EXPECT_EQ(org.x, 0);
    EXPECT_FALSE(RestoreDC(dc, 1)) << "nothing left to restore";
    EXPECT_TRUE(DeleteObject(b)) << "no longer selected after the restore";
    DeleteDC(dc);
}

TEST_F(DeviceContextTest, SurfaceContextsDrawWhereTheWindowIsNow)
{
    win::Surface surface;
    surface.width = 8;
    surface.height = 6;
    surface.stride = 32;
    surface.pixels.assign(32 * 6, 0);
    // Origin (2, 1), a clip covering x 2 to 5 and y 1 to 4 of the surface, and one excluded pixel
    // at (4, 3).
    win::SurfaceTarget target{&surface, POINT{2, 1}, RECT{2, 1, 6, 5}, {RECT{4, 3, 5, 4}}};
    bool present = true;
    // The callback holds target and present by reference, so both must outlive the context. Later
    // edits to them take effect without creating a new context.
    HDC dc = win::gdi::CreateSurfaceDC([&]() -> std::optional<win::SurfaceTarget> {
        if (!present)
            return std::nullopt;
        return target;
    });
    EXPECT_EQ(GetObjectType(dc), DWORD{OBJ_DC});
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RECT all{-10, -10, 100, 100};
    FillRect(dc, &all, white);
    // Reads the first of a pixel's four bytes, which is enough to tell white (255) from untouched
    // (0).
    auto at = [&](int x, int y) { return surface.Row(y)[x * 4]; };
    EXPECT_EQ(at(2, 1), 255);
    EXPECT_EQ(at(5, 4), 255);
    EXPECT_EQ(at(1, 1), 0) << "outside the target clip";
    EXPECT_EQ(at(6, 4), 0);
    EXPECT_EQ(at(4, 3), 0) << "a child's rectangle is excluded";
    target.excluded.clear();
    // The window moved: the same context follows it.
    target.origin = POINT{0, 0};
    target.clip = RECT{0, 0, 2, 2};
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    // Pixel (2, 1) lies on the surface and was painted white, but it is outside the new clip, so
    // it cannot be read.
    EXPECT_EQ(GetPixel(dc, 2, 1), CLR_INVALID);
    present = false;
    EXPECT_EQ(FillRect(dc, &all, white), 0) << "a window without a surface draws nothing";
    EXPECT_FALSE(DeleteDC(dc)) << "window contexts are released, not deleted";
    EXPECT_TRUE(win::gdi::DeleteSurfaceDC(dc));
}

TEST_F(DeviceContextTest, CreateDIBSectionRefusesWhatItCannotMake)
{
    // Edits a fresh, valid 4 x 4 header, so that a case differs from a working one in just the
    // field it names.
    auto with = [](auto edit) {
        BITMAPINFO bi = gditest::Header32(4, 4);
        edit(bi.bmiHeader);
        return bi;
    };
    struct Case {
        const char* catches;
        BITMAPINFO bi;
        UINT usage;
    } const cases[] = {
        {"zero width", with([](BITMAPINFOHEADER& h) { h.biWidth = 0; }), DIB_RGB_COLORS},
        {"negative width", with([](BITMAPINFOHEADER& h) { h.biWidth = -4; }), DIB_RGB_COLORS},
        {"zero height", with([](BITMAPINFOHEADER& h) { h.biHeight = 0; }), DIB_RGB_COLORS},
        {"8 bits per pixel", with([](BITMAPINFOHEADER& h) { h.biBitCount = 8; }), DIB_RGB_COLORS},
        {"compressed", with([](BITMAPINFOHEADER& h) { h.biCompression = 1; }), DIB_RGB_COLORS},
        {"short header", with([](BITMAPINFOHEADER& h) { h.biSize = 12; }), DIB_RGB_COLORS},
        {"too large to allocate", with([](BITMAPINFOHEADER& h) {
             // At 4 bytes per pixel the total is just under 2^64, which still fits an unsigned
             // 64-bit size; the refusal cannot rest on wraparound there.
             h.biWidth = 0x7FFFFFFF;
             h.biHeight = 0x7FFFFFFF;
         }),
         DIB_RGB_COLORS},
        {"palette usage", gditest::Header32(4, 4), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catches);
        // Starts non-null so that the check below proves the failed call cleared it.
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(CreateDIBSection(nullptr, &c.bi, c.usage, &bits, nullptr, 0), nullptr);
        EXPECT_EQ(bits, nullptr);
    }
    // The same header without an edit, so the failing allocation is the reason for null here.
    win::ScopedAllocationFault fault(win::AllocationFault::All());
    BITMAPINFO bi = gditest::Header32(4, 4);
    EXPECT_EQ(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
}

}  // namespace
