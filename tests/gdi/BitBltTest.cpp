/*
 * Draws into small in-memory bitmaps and compares the result, pixel by pixel, with colours worked
 * out from the coordinates. Picture loads a resource block as a source, and Section makes a DIB
 * section whose memory the tests can read directly. Each selects its bitmap into a memory context
 * of its own and undoes this in its destructor. Most sources are filled by Pattern, so the colour
 * expected at a destination pixel is Pattern at the source position it was copied from.
 */
#include "GdiTestSupport.h"
#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/DeviceContext.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

using gditest::BitmapBlock;
using gditest::Pattern;

class BitBltTest : public gditest::LeakCheck {};

// The 32-bit DIB section that the skin code copies pictures into, and a
// memory context holding it.
struct Section {
    // The sign of biHeight sets the row order: positive is bottom-up, negative top-down. It
    // replaces the height that Header32 was given.
    explicit Section(int w, int h, LONG biHeight)
    {
        BITMAPINFO bi = gditest::Header32(w, h);
        bi.bmiHeader.biHeight = biHeight;
        dc = CreateCompatibleDC(nullptr);
        // The pixel memory belongs to the bitmap, so bits and whatever At returns are valid only
        // until the destructor deletes bmp.
        bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = SelectObject(dc, bmp);
    }
    ~Section()
    {
        // The old bitmap goes back first, because Win32 does not delete a bitmap that is still
        // selected into a context.
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    // Pixel (x, y) counted from the top, through the section's own pointer.
    const BYTE* At(int x, int y, int w, int h, bool bottomUp) const
    {
        // A bottom-up section stores its last row first: with h = 5, the top row y = 0 is row 4 in
        // memory. Rows of 32-bit pixels need no padding, so the stride is just w * 4.
        int row = bottomUp ? h - 1 - y : y;
        return static_cast<const BYTE*>(bits) + row * w * 4 + x * 4;
    }
    HDC dc;
    HBITMAP bmp;
    HGDIOBJ old;
    // Starts null so that a failed CreateDIBSection can be told by checking it.
    void* bits = nullptr;
};

struct Picture {
    // With Borrowed the bitmap reads its rows from the block, so the block must outlive the
    // Picture. A temporary block may only be passed with the default, Copied.
    explicit Picture(const std::vector<BYTE>& block, win::BlockUse use = win::BlockUse::Copied)
    {
        bmp = win::CreateBitmapFromResourceBlock(block, use);
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, bmp);
    }
    ~Picture()
    {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    HBITMAP bmp;
    HDC dc;
    HGDIOBJ old;
};

TEST_F(BitBltTest, CopiesPicturesIntoA32BitSectionPixelForPixel)
{
    struct Case {
        const char* catches;
        int w, h, bpp;
        bool topDown;
        // Multiplied by the height to give the section's biHeight: +1 makes a bottom-up section,
        // -1 a top-down one.
        LONG sectionHeightSign;
    } const cases[] = {
        {"24-bit rows of 138 bytes padded to 140: padding is not a pixel", 46, 5, 24, false, +1},
        {"24-bit rows with no padding", 40, 3, 24, false, +1},
        {"a one-pixel-wide picture (3 bytes, 1 of padding)", 1, 4, 24, false, +1},
        {"top-down resource rows", 7, 3, 24, true, +1},
        {"into a top-down section", 46, 5, 24, false, -1},
        {"32-bit resource rows", 9, 4, 32, false, +1},
    };
    for (const Case& c : cases)
        for (win::BlockUse use : {win::BlockUse::Copied, win::BlockUse::Borrowed}) {
            SCOPED_TRACE(c.catches);
            SCOPED_TRACE(use == win::BlockUse::Copied ? "rows copied at load" : "rows read from the block");
            const std::vector<BYTE> block = BitmapBlock(c.w, c.h, c.bpp, c.topDown, Pattern);
            Picture pic(block, use);
            ASSERT_NE(pic.bmp, nullptr);
            BITMAP bm{};
            ASSERT_EQ(GetObjectW(pic.bmp, sizeof bm, &bm), int(sizeof bm));
            EXPECT_EQ(bm.bmWidth, c.w);
            EXPECT_EQ(bm.bmHeight, c.h);
            EXPECT_EQ(bm.bmBits, nullptr) << "a loaded picture is not a DIB section";

            // Follows the section's row order, not the resource's. The two vary separately, so a
            // copy has to flip the rows when they differ.
            bool bottomUp = c.sectionHeightSign > 0;
            Section sec(c.w, c.h, c.sectionHeightSign * c.h);
            ASSERT_NE(sec.bits, nullptr);
            ASSERT_TRUE(BitBlt(sec.dc, 0, 0, c.w, c.h, pic.dc, 0, 0, SRCCOPY));
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    // A DIB pixel lies in memory as blue, green, red and a fourth byte, hence the
                    // reversed indices in the RGB below.
                    const BYTE* p = sec.At(x, y, c.w, c.h, bottomUp);
                    COLORREF want = Pattern(x, y);
                    ASSERT_EQ(RGB(p[2], p[1], p[0]), want) << x << "," << y;
                    // The fourth byte: 0 from a 24-bit source; a 32-bit source's own byte.
                    ASSERT_EQ(p[3], c.bpp == 32 ? 0x7F : 0) << x << "," << y;
                }
        }
}

// A picture that reads its block's rows gets rows of its own before it is
// drawn into: the block stays as it was, and the picture shows the drawing
// over its own pixels.
TEST_F(BitBltTest, DrawingIntoAPictureOverItsBlockLeavesTheBlock)
{
    const int w = 8, h = 5;
    const COLORREF ink = RGB(200, 10, 30);
    // Each colour holds its own source position. After the copy to (2, 0), destination pixel (3,
    // 1) must read RGB(1, 1, 99).
    const std::vector<BYTE> other = BitmapBlock(w, h, 24, false, [](int x, int y) { return RGB(x, y, 99); });
    struct Case {
        const char* catches;
        std::function<void(HDC)> draw;
        // Gives the colour expected at each pixel after draw has run, both inside and outside the
        // area drawn.
        std::function<COLORREF(int x, int y)> want;
    } const cases[] = {
        {"FillRect",
         [&](HDC dc) {
             // The right and bottom edges are not filled: this covers columns 1 and 2 and rows 1
             // to 3.
             RECT r{1, 1, 3, 4};
             HBRUSH b = CreateSolidBrush(ink);
             FillRect(dc, &r, b);
             DeleteObject(b);
         },
         [&](int x, int y) { return x >= 1 && x < 3 && y >= 1 && y < 4 ? ink : Pattern(x, y); }},
        {"SetPixel", [&](HDC dc) { SetPixel(dc, 7, 4, ink); },
         [&](int x, int y) { return x == 7 && y == 4 ? ink : Pattern(x, y); }},
        {"BitBlt from another picture",
         [&](HDC dc) {
             Picture src(other);
             BitBlt(dc, 2, 0, 3, 2, src.dc, 0, 0, SRCCOPY);
         },
         [&](int x, int y) { return x >= 2 && x < 5 && y < 2 ? RGB(x - 2, y, 99) : Pattern(x, y); }},
        {"BitBlt within itself, overlapping", [&](HDC dc) { BitBlt(dc, 0, 1, w, h - 1, dc, 0, 0, SRCCOPY); },
         [&](int x, int y) { return Pattern(x, y == 0 ? 0 : y - 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catches);
        const std::vector<BYTE> block = BitmapBlock(w, h, 24, false, Pattern);
        // A copy: the picture borrows block's bytes and could write them.
        const std::vector<BYTE> before = block;  // NOLINT(performance-unnecessary-copy-initialization)
        // The block is declared before the picture, and so is destroyed after it, as borrowing
        // requires.
        Picture pic(block, win::BlockUse::Borrowed);
        ASSERT_NE(pic.bmp, nullptr);
        c.draw(pic.dc);
        EXPECT_EQ(block, before);
        // In the overlapping case row 4 must show the old row 3, and row 0 stays. An in-place copy
        // working from the top down would spread row 0 over the whole picture.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(GetPixel(pic.dc, x, y), c.want(x, y)) << x << "," << y;
    }
}

TEST_F(BitBltTest, APictureOverItsBlockThatCannotGetRowsIsNotDrawnInto)
{
    const std::vector<BYTE> block = BitmapBlock(4, 3, 24, false, Pattern);
    Picture pic(block, win::BlockUse::Borrowed);
    ASSERT_NE(pic.bmp, nullptr);
    RECT r{0, 0, 4, 3};
    // Made before the fault is set, so that the failure below is the fill's and not the brush's.
    HBRUSH b = CreateSolidBrush(RGB(1, 2, 3));
    {
        // While this is in scope the picture cannot allocate rows of its own, so the fill must
        // fail instead of writing to the block. The braces end the fault before the second fill,
        // which shows that the failed attempt did not spoil the picture.
        win::ScopedAllocationFault fault(win::AllocationFault::All());
        EXPECT_EQ(FillRect(pic.dc, &r, b), 0);
        EXPECT_EQ(GetPixel(pic.dc, 3, 2), Pattern(3, 2)) << "still readable, as it was";
    }
    EXPECT_EQ(FillRect(pic.dc, &r, b), 1);
    EXPECT_EQ(GetPixel(pic.dc, 3, 2), RGB(1, 2, 3));
    DeleteObject(b);
}

TEST_F(BitBltTest, ClipsToSourceAndDestination)
{
    const COLORREF fill = RGB(9, 9, 9);
    struct Case {
        const char* catches;
        // Destination origin, size and source origin, in BitBlt's argument order.
        int x, y, cx, cy, x1, y1;
        RECT written;  // destination pixels that must come from the source
    } const cases[] = {
        {"whole", 0, 0, 4, 4, 0, 0, {0, 0, 4, 4}},
        {"larger than the source", 0, 0, 10, 10, 0, 0, {0, 0, 4, 4}},
        {"source origin negative", 0, 0, 4, 4, -2, -1, {2, 1, 4, 4}},
        {"past the destination's right and bottom", 4, 5, 4, 4, 0, 0, {4, 5, 6, 6}},
        {"negative destination", -3, -3, 4, 4, 0, 0, {0, 0, 1, 1}},
        {"zero size", 1, 1, 0, 3, 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catches);
        Picture src(BitmapBlock(4, 4, 24, false, Pattern));
        // Larger than the 4 by 4 source, so that pixels remain around the copy to show a write
        // that went too far.
        Section dst(6, 6, 6);
        RECT all{0, 0, 6, 6};
        HBRUSH b = CreateSolidBrush(fill);
        // A known background: a pixel outside the written rectangle must still have this colour
        // after the copy.
        FillRect(dst.dc, &all, b);
        DeleteObject(b);
        // Clipping is not a failure: the call must succeed even for the zero-size case, where
        // nothing is written.
        ASSERT_TRUE(BitBlt(dst.dc, c.x, c.y, c.cx, c.cy, src.dc, c.x1, c.y1, SRCCOPY));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                bool in = x >= c.written.left && x < c.written.right && y >= c.written.top && y < c.written.bottom;
                // Undoes the blit's offset to find the source pixel. With the destination at -3,
                // pixel 0 comes from source column 0 + 3 + 0 = 3; with the source origin at -2,
                // pixel 2 comes from column 2 - 0 - 2 = 0.
                COLORREF want = in ? Pattern(x - c.x + c.x1, y - c.y + c.y1) : fill;
                ASSERT_EQ(GetPixel(dst.dc, x, y), want) << x << "," << y;
            }
    }
}

TEST_F(BitBltTest, CopiesBackTo24BitsAndHonoursViewportAndClip)
{
    Picture src(BitmapBlock(5, 5, 24, false, Pattern));
    BITMAPINFO bi = gditest::Header32(5, 5);
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP sec = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(sec, nullptr);
    BITMAP bm{};
    GetObjectW(sec, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidthBytes, 16) << "15 bytes padded to 16";
    EXPECT_EQ(bm.bmBits, bits);
    HGDIOBJ old = SelectObject(dc, sec);
    // Set before the clip, because IntersectClipRect takes logical coordinates and shifts them by
    // the origin.
    SetViewportOrgEx(dc, 1, 1, nullptr);
    IntersectClipRect(dc, 0, 0, 2, 2);  // logical (0,0)-(2,2) is device (1,1)-(3,3)
    // Logical (-1, -1) is device (0, 0), so source and device coordinates agree and only the clip
    // limits the copy.
    ASSERT_TRUE(BitBlt(dc, -1, -1, 5, 5, src.dc, 0, 0, SRCCOPY));
    const BYTE* base = static_cast<const BYTE*>(bits);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const BYTE* p = base + (4 - y) * 16 + x * 3;  // bottom-up
            // The clip in device coordinates. Pixels outside it keep the black that the new
            // section started with.
            bool in = x >= 1 && x < 3 && y >= 1 && y < 3;
            ASSERT_EQ(RGB(p[2], p[1], p[0]), in ? Pattern(x, y) : RGB(0, 0, 0)) << x << "," << y;
        }
    SelectObject(dc, old);
    DeleteObject(sec);
    DeleteDC(dc);
}

TEST_F(BitBltTest, ClipRectangleOutsideTheDeviceRangeIsRefusedAndLeavesTheClip)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // Puts the origin at the edge of the int range. The first rectangle overflows on the right, at
    // INT_MAX - 1 + 2; the second fits in x but overflows at the top, at INT_MIN + 1 - 2.
    SetViewportOrgEx(dc, INT_MAX - 1, INT_MIN + 1, nullptr);
    EXPECT_EQ(IntersectClipRect(dc, 0, 0, 2, 2), ERROR);
    EXPECT_EQ(IntersectClipRect(dc, 0, -2, 1, 0), ERROR);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    // A clip left near the edge of the range would not meet this rectangle, and the result would
    // be NULLREGION.
    EXPECT_EQ(IntersectClipRect(dc, 0, 0, 2, 2), SIMPLEREGION) << "no clip was left behind by the refused ones";
    DeleteDC(dc);
}

TEST_F(BitBltTest, OnlySrcCopyAndLiveContexts)
{
    Picture src(BitmapBlock(2, 2, 24, false, Pattern));
    Section dst(2, 2, 2);
    EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 2, 2, src.dc, 0, 0, 0x00EE0086 /* SRCPAINT */));
    EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
    HDC gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);
    EXPECT_FALSE(BitBlt(gone, 0, 0, 2, 2, src.dc, 0, 0, SRCCOPY));
    // Coordinates whose sums overflow miss the target instead of wrapping onto it.
    EXPECT_TRUE(BitBlt(dst.dc, INT32_MAX - 1, 0, INT32_MAX, 2, src.dc, INT32_MIN, 0, SRCCOPY));
    // The destination ends at -1, left of and above the bitmap, while the source's far edge passes
    // the int range. Missing the target still counts as success.
    EXPECT_TRUE(BitBlt(dst.dc, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, src.dc, INT32_MAX, INT32_MAX, SRCCOPY));
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(0, 0, 0)) << "nothing written";
    EXPECT_EQ(GetPixel(dst.dc, INT32_MAX, INT32_MAX), CLR_INVALID);
    // Its width is 2^32 - 1, which does not fit in an int, so the fill cannot rely on right minus
    // left.
    RECT huge{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(FillRect(dst.dc, &huge, white));
    EXPECT_EQ(GetPixel(dst.dc, 1, 1), RGB(255, 255, 255)) << "a huge fill covers the bitmap";
}

TEST_F(BitBltTest, MonochromeMeetsColourThroughTheContextColours)
{
    // A fresh memory context makes monochrome compatible bitmaps, as Win32 does.
    HDC mono = CreateCompatibleDC(nullptr);
    HBITMAP mbmp = CreateCompatibleBitmap(mono, 3, 1);
    BITMAP bm{};
    GetObjectW(mbmp, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HGDIOBJ oldMono = SelectObject(mono, mbmp);
    Section col(3, 1, 1);
    SetPixel(col.dc, 0, 0, RGB(255, 255, 255));
    SetPixel(col.dc, 1, 0, RGB(10, 20, 30));
    SetPixel(col.dc, 2, 0, RGB(0, 0, 0));
    // Both copies take their colours from the colour context: here it is the source and its
    // background colour picks the 1 bits, below it is the destination and supplies both colours.
    SetBkColor(col.dc, RGB(10, 20, 30));
    ASSERT_TRUE(BitBlt(mono, 0, 0, 3, 1, col.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(mono, 0, 0), RGB(0, 0, 0)) << "only the source background colour becomes 1";
    EXPECT_EQ(GetPixel(mono, 1, 0), RGB(255, 255, 255));
    SetTextColor(col.dc, RGB(200, 0, 0));
    SetBkColor(col.dc, RGB(0, 0, 200));
    // The monochrome row now holds 0, 1, 0, so the colour row becomes text, background, text.
    ASSERT_TRUE(BitBlt(col.dc, 0, 0, 3, 1, mono, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(col.dc, 0, 0), RGB(200, 0, 0)) << "0 bits take the text colour";
    EXPECT_EQ(GetPixel(col.dc, 1, 0), RGB(0, 0, 200)) << "1 bits take the background colour";
    SelectObject(mono, oldMono);
    DeleteObject(mbmp);
    DeleteDC(mono);
}

}  // namespace
