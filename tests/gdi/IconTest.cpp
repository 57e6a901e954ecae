/*
 * Checks the icon functions against images built in memory: drawing by alpha or by mask, refusal
 * of damaged bytes, choosing an image from an icon group, and loading through a module. The first
 * tests hand the bytes of IconImage or IconGroup straight to the functions; the last packs them as
 * resources and loads them by id. The tests run on the LeakCheck fixture, so handles a test owns
 * must be released before it ends.
 */
#include "GdiTestSupport.h"
#include "platform/win/gdi/Icon.h"
#include "platform/win/base/ResourceModule.h"
#include "tests/res/ResBuilder.h"

#include <gtest/gtest.h>

namespace {

using gditest::Canvas;

class IconTest : public gditest::LeakCheck {};

// Takes red first, although RGBQUAD stores blue first; the alpha travels in rgbReserved, which
// IconImage writes as the fourth byte.
RGBQUAD Quad(BYTE r, BYTE g, BYTE b, BYTE a) { return RGBQUAD{b, g, r, a}; }

TEST_F(IconTest, DrawIconBlendsByAlphaOrUsesTheMask)
{
    // Left half opaque red, right half half-transparent blue, bottom row fully transparent.
    auto alpha = gditest::IconImage(
        4, [](int x, int y) { return y == 3  ? Quad(0, 0, 0, 0)
                                     : x < 2 ? Quad(255, 0, 0, 255)
                                             : Quad(0, 0, 255, 128); },
        [](int, int y) { return y == 3; });
    // No alpha at all: the mask decides.
    auto masked = gditest::IconImage(
        4, [](int x, int) { return x < 2 ? Quad(0, 255, 0, 0) : Quad(0, 0, 0, 0); }, [](int x, int) { return x >= 2; });
    // The positions are the icon's own. The icon is drawn at (1,1), so they are read from the
    // canvas at (1,1), (3,1) and (1,4). The blended pixel is blue at alpha 128 over 200 grey: blue
    // 255*128/255 + 200*127/255 is about 227, and red 200*127/255 about 100.
    struct Case {
        const char* catches;
        std::vector<BYTE> image;
        COLORREF at[3];  // pixels (0,0), (2,0), (0,3)
    } const cases[] = {
        {"alpha blending", alpha, {RGB(255, 0, 0), RGB(100, 100, 227), RGB(200, 200, 200)}},
        {"mask only", masked, {RGB(0, 255, 0), RGB(200, 200, 200), RGB(0, 255, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catches);
        std::vector<BYTE> image = c.image;
        // A zero width and height without LR_DEFAULTSIZE keep the size of the image, 4 by 4 here.
        HICON icon = CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), TRUE, 0x30000, 0, 0, 0);
        ASSERT_NE(icon, nullptr);
        Canvas canvas(8, 8, RGB(200, 200, 200));
        ASSERT_TRUE(DrawIcon(canvas.dc, 1, 1, icon));
        EXPECT_EQ(canvas.At(1, 1), c.at[0]);
        COLORREF half = canvas.At(3, 1);
        // One step of tolerance leaves the rounding of the blend open.
        EXPECT_NEAR(GetRValue(half), GetRValue(c.at[1]), 1);
        EXPECT_NEAR(GetBValue(half), GetBValue(c.at[1]), 1);
        EXPECT_EQ(canvas.At(1, 4), c.at[2]);
        EXPECT_EQ(canvas.At(0, 0), RGB(200, 200, 200)) << "nothing outside the icon";
        // Canvas column 5 is the first one to the right of the four icon columns.
        EXPECT_EQ(canvas.At(5, 1), RGB(200, 200, 200));
        auto pixels = win::GetIconPixels(icon);
        ASSERT_TRUE(pixels.has_value());
        EXPECT_EQ(pixels->width, 4);
        // In the mask-only case the image holds alpha 0 here, yet 255 is expected: with no alpha
        // anywhere, an unmasked pixel counts as opaque.
        EXPECT_EQ(pixels->pixels[3], 255) << "premultiplied alpha of (0,0)";
        EXPECT_TRUE(DestroyIcon(icon));
        EXPECT_FALSE(DestroyIcon(icon));
        EXPECT_FALSE(DrawIcon(canvas.dc, 0, 0, icon));
    }
}

TEST_F(IconTest, TruncatedOrMalformedImagesAreRefused)
{
    // The whole image takes 40 + 16*16*4 + 16*4 = 1128 bytes, so the first case, one byte short,
    // cuts into the last mask row.
    auto image = gditest::IconImage(
        16, [](int, int) { return Quad(1, 2, 3, 255); }, [](int, int) { return false; });
    std::vector<BYTE> oddHeight = image;
    // Byte 8 is the low byte of biHeight, after biSize and biWidth; it held 32.
    oddHeight[8] = 31;  // biHeight no longer twice the width's rows
    const std::vector<BYTE> cases[] = {
        std::vector<BYTE>(image.begin(), image.end() - 1),
        std::vector<BYTE>(image.begin(), image.begin() + 39),
        oddHeight,
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0},
    };
    for (const auto& c : cases) {
        std::vector<BYTE> copy = c;
        EXPECT_EQ(CreateIconFromResourceEx(copy.data(), static_cast<DWORD>(copy.size()), TRUE, 0x30000, 0, 0, 0),
                  nullptr);
    }
}

TEST_F(IconTest, GroupLookupPrefersExactSizeThenDepth)
{
    // With 16 and 48 both 16 away from 32, the larger wins; with 16 and 24, the nearer 24 does.
    // Among equal sizes the deepest is taken, wherever it stands in the list.
    struct Case {
        std::vector<gditest::GroupEntry> entries;
        int cx;
        int id;
    } const cases[] = {
        {{{16, 32, 1}, {32, 32, 2}, {48, 32, 3}}, 32, 2},
        {{{16, 32, 1}, {32, 32, 2}, {48, 32, 3}}, 16, 1},
        {{{16, 32, 1}, {48, 32, 3}}, 32, 3},
        {{{16, 32, 1}, {24, 32, 2}}, 32, 2},
        {{{32, 8, 4}, {32, 32, 5}, {32, 24, 6}}, 32, 5},
    };
    for (const Case& c : cases) {
        auto group = gditest::IconGroup(c.entries);
        EXPECT_EQ(LookupIconIdFromDirectoryEx(group.data(), TRUE, c.cx, c.cx, 0), c.id);
    }
    auto group = gditest::IconGroup({{16, 32, 1}, {32, 32, 2}});
    // With LR_DEFAULTSIZE a size of zero means the system's icon size, which picks the 32-pixel
    // entry.
    EXPECT_EQ(LookupIconIdFromDirectoryEx(group.data(), TRUE, 0, 0, LR_DEFAULTSIZE), 2);
    // The header announces two entries, but the span ends after its 6 bytes and one entry of 14.
    EXPECT_EQ(win::gdi::LookupIconInGroup(std::span(group).first(6 + 14), 32, 32), 0) << "count beyond the bytes";
}

TEST_F(IconTest, LoadIconSharesOneHandleAndGetIconInfoGivesOwnedBitmaps)
{
    // The red value equals the size, so a pixel tells which image was loaded.
    auto img = [](int n) {
        return gditest::IconImage(
            n, [n](int, int) { return Quad(BYTE(n), 0, 0, 255); }, [](int, int) { return false; });
    };
    restest::ResBuilder res;
    // Types 3, 14 and 2 are RT_ICON, RT_GROUP_ICON and RT_BITMAP. The ids in the group's entries
    // must match those of the images.
    res.entry(WORD{3}, WORD{1}, 0x0409, img(16)).entry(WORD{3}, WORD{2}, 0x0409, img(32));
    res.entry(WORD{3}, WORD{3}, 0x0409, img(48));
    res.entry(WORD{14}, WORD{128}, 0x0409, gditest::IconGroup({{16, 32, 1}, {32, 32, 2}, {48, 32, 3}}));
    res.entry(WORD{2}, WORD{129}, 0x0409, gditest::BitmapBlock(46, 48, 24, false, gditest::Pattern));
    HMODULE module = win::LoadModuleFromResBytes(res.bytes());
    ASSERT_NE(module, nullptr);

    HICON a = LoadIconW(module, MAKEINTRESOURCEW(128));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(LoadIconW(module, MAKEINTRESOURCEW(128)), a) << "shared";
    EXPECT_EQ(LoadIconW(module, MAKEINTRESOURCEW(999)), nullptr);
    EXPECT_TRUE(DestroyIcon(a)) << "a shared icon survives DestroyIcon";
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(a, &info));
    BITMAP bm{};
    GetObjectW(info.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 32) << "the large icon size";
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, info.hbmColor);
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(32, 0, 0));
    // The bitmap must leave the DC before it can be deleted below.
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(info.hbmColor));
    EXPECT_TRUE(DeleteObject(info.hbmMask));
    // Without LR_SHARED the icon belongs to the caller, who destroys it.
    auto* small = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(128), IMAGE_ICON, 16, 16, 0));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(win::GetIconPixels(small)->width, 16);
    DestroyIcon(small);

    HBITMAP b1 = LoadBitmapW(module, MAKEINTRESOURCEW(129));
    HBITMAP b2 = LoadBitmapW(module, MAKEINTRESOURCEW(129));
    ASSERT_NE(b1, nullptr);
    EXPECT_NE(b1, b2) << "a new bitmap at every call";
    GetObjectW(b1, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 46);
    EXPECT_EQ(bm.bmHeight, 48);
    EXPECT_EQ(LoadBitmapW(module, MAKEINTRESOURCEW(130)), nullptr);
    DeleteObject(b2);
    win::UnloadModule(module);
    // The module's resources went with it; its pictures keep their pixels.
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, b1);
    // The bottom right pixel of the 46 by 48 picture.
    EXPECT_EQ(GetPixel(dc, 45, 47), gditest::Pattern(45, 47));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(b1);
}

}  // namespace
