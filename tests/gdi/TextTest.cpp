/*
 * Tests text drawing and measuring by the ink left on a white canvas. Glyph shapes depend on the
 * font found, so most checks compare positions within a few pixels, amounts of ink, or two
 * drawings with each other rather than fixed pictures. Canvas.Changed counts pixels that differ
 * from the paper, and InkBox finds their extent. The later tests turn to clipping, colours, other
 * bitmap layouts and selected fonts.
 */
#include "GdiTestSupport.h"
#include "platform/win/gdi/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gditest::Canvas;

const COLORREF kPaper = RGB(255, 255, 255);

class TextTest : public gditest::LeakCheck {};

// The columns and rows holding ink, as a rectangle; empty when none.
RECT InkBox(const Canvas& c, const RECT& area)
{
    // Starts inside out, so the first inked pixel sets all four sides. Without ink, left stays
    // beyond right, which callers test with left < right.
    RECT box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (c.At(x, y) != kPaper) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                // Right and bottom are exclusive, as in other RECTs, hence the + 1.
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

TEST_F(TextTest, ChineseTextRendersItsGlyphs)
{
    const std::u16string about = u"Quorvane登陆器, Version 1.0";
    Canvas canvas(260, 24, kPaper);
    EXPECT_EQ(win::gdi::UnknownGlyphs(canvas.dc, about), 0) << "a font with the Chinese glyphs is found";
    RECT r{0, 0, 260, 24};
    ASSERT_GT(DrawTextW(canvas.dc, about.c_str(), -1, &r, DT_LEFT | DT_NOPREFIX), 0);
    SIZE before{}, through{};
    // Measuring the text with and without its last three characters gives the columns those glyphs
    // occupy, whatever font was chosen.
    GetTextExtentPoint32W(canvas.dc, u"Quorvane", 8, &before);
    GetTextExtentPoint32W(canvas.dc, u"Quorvane登陆器", 11, &through);
    ASSERT_GT(through.cx - before.cx, 18) << "three CJK glyphs take room";
    RECT glyphs{before.cx, 0, through.cx, 24};
    EXPECT_GT(canvas.Changed(glyphs, kPaper), 40) << "ink in the area of 登陆器";
    // Each of the three glyphs has ink of its own.
    int third = (through.cx - before.cx) / 3;
    for (int i = 0; i < 3; ++i) {
        RECT one{before.cx + i * third, 0, before.cx + (i + 1) * third, 24};
        EXPECT_GT(canvas.Changed(one, kPaper), 10) << "glyph " << i;
    }
    // A row is 260 pixels of 4 bytes without padding, so the bitmap can be walked as one array.
    const BYTE* bits = static_cast<const BYTE*>(canvas.bits);
    for (int i = 0; i < 260 * 24; ++i)
        ASSERT_EQ(bits[i * 4 + 3], 0) << "GDI's fourth byte stays 0 under text";
}

TEST_F(TextTest, CalcRectMeasuresWithoutDrawing)
{
    Canvas canvas(200, 100, kPaper);
    SIZE ext{};
    ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc, u"Quorvane", 8, &ext));
    EXPECT_GT(ext.cx, 20);
    EXPECT_GE(ext.cy, 10) << "8 points at 96 DPI is about 11 pixels";
    EXPECT_LE(ext.cy, 20);
    // Starts with no width or height: DT_CALCRECT keeps the top left corner and moves the right
    // and bottom edges to fit the text.
    RECT r{10, 10, 10, 10};
    int h = DrawTextW(canvas.dc, u"Quorvane", -1, &r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(h, ext.cy);
    EXPECT_EQ(r.right - r.left, ext.cx);
    EXPECT_EQ(r.bottom - r.top, ext.cy);
    EXPECT_EQ(canvas.Changed(RECT{0, 0, 200, 100}, kPaper), 0) << "nothing drawn";
    // With DT_WORDBREAK the width given is the limit for a line, and the height is what gets
    // calculated.
    RECT narrow{0, 0, 60, 0};
    int wrapped = DrawTextW(canvas.dc, u"one two three four five", -1, &narrow, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GT(wrapped, 2 * ext.cy) << "word breaks make at least three lines";
    EXPECT_LE(narrow.right, 60);
    SIZE empty{};
    GetTextExtentPoint32W(canvas.dc, u"", 0, &empty);
    EXPECT_EQ(empty.cx, 0);
    EXPECT_FALSE(GetTextExtentPoint32W(nullptr, u"x", 1, &empty));
}

TEST_F(TextTest, AlignmentAndVerticalCentring)
{
    // The rectangle runs from 20 to 180 across and 10 to 50 down, so its middle row is 30.
    // DT_VCENTER is added to each case; the last one lacks DT_SINGLELINE, so its text must stay at
    // the top.
    struct Case {
        const char* catches;
        UINT format;
        int wantLeft;   // -1: not checked
        int wantRight;  // -1: not checked
        bool centred;
    } const cases[] = {
        {"left", DT_LEFT | DT_SINGLELINE, 20, -1, false},
        {"right", DT_RIGHT | DT_SINGLELINE, -1, 180, false},
        {"centre", DT_CENTER | DT_SINGLELINE, -1, -1, true},
        {"centre without single line", DT_CENTER, -1, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catches);
        Canvas canvas(200, 60, kPaper);
        RECT r{20, 10, 180, 50};
        DrawTextW(canvas.dc, u"Ok", -1, &r, c.format | DT_VCENTER);
        RECT ink = InkBox(canvas, RECT{0, 0, 200, 60});
        ASSERT_LT(ink.left, ink.right);
        if (c.wantLeft >= 0) {
            EXPECT_NEAR(ink.left, c.wantLeft, 2);
        }
        if (c.wantRight >= 0) {
            EXPECT_NEAR(ink.right, c.wantRight, 2);
        }
        if (c.centred) {
            // Centred text leaves equal margins on both sides; the tolerance covers rounding and
            // the blank space around the glyphs.
            EXPECT_NEAR(ink.left - 20, 180 - ink.right, 3);
        }
        if (c.format & DT_SINGLELINE) {
            EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 30, 3) << "DT_VCENTER centres a single line";
        } else {
            EXPECT_LT(ink.top, 20) << "DT_VCENTER needs DT_SINGLELINE";
        }
    }
}

TEST_F(TextTest, MnemonicsAreUnderlinedHiddenOrShownAsTyped)
{
    // The same text goes through three prefix modes, so any difference in ink comes from the
    // treatment of the & alone.
    auto draw = [](UINT format, Canvas& canvas) {
        RECT r{0, 0, 80, 24};
        DrawTextW(canvas.dc, u"&Open", -1, &r, format | DT_SINGLELINE);
        return InkBox(canvas, RECT{0, 0, 80, 24});
    };
    Canvas marked(80, 24, kPaper), hidden(80, 24, kPaper), typed(80, 24, kPaper);
    RECT m = draw(0, marked), h = draw(DT_HIDEPREFIX, hidden), t = draw(DT_NOPREFIX, typed);
    EXPECT_GT(marked.Changed(RECT{0, 0, 80, 24}, kPaper), hidden.Changed(RECT{0, 0, 80, 24}, kPaper))
        << "the underline adds ink";
    // Equal is allowed, since the tail of the p can reach as low as the underline.
    EXPECT_GE(m.bottom, h.bottom) << "below the letters";
    EXPECT_GT(t.right, h.right + 3) << "without prefix processing the & is drawn";
    RECT calc{0, 0, 0, 0}, calcTyped{0, 0, 0, 0};
    DrawTextW(marked.dc, u"a&&b", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
    DrawTextW(marked.dc, u"a&b", -1, &calcTyped, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(calc.right, calcTyped.right) << "&& is one literal &";
}

TEST_F(TextTest, ClippedToTheRectangleUnlessNoClip)
{
    const std::u16string text = u"Quorvane Quorvane Quorvane";
    for (UINT extra : {0u, UINT{DT_NOCLIP}}) {
        Canvas canvas(200, 30, kPaper);
        // The rectangle is 30 pixels wide, far less than the text needs, so its right edge has to
        // cut the text off.
        RECT r{10, 5, 40, 25};
        DrawTextW(canvas.dc, text.c_str(), -1, &r, DT_SINGLELINE | extra);
        // Counts the columns to the right and left of the rectangle, over the full height of the
        // canvas.
        int outside = canvas.Changed(RECT{40, 0, 200, 30}, kPaper) + canvas.Changed(RECT{0, 0, 10, 30}, kPaper);
        if (extra)
            EXPECT_GT(outside, 0);
        else
            EXPECT_EQ(outside, 0);
    }
}

TEST_F(TextTest, OpaqueBackgroundAndColours)
{
    Canvas canvas(100, 30, kPaper);
    SetBkColor(canvas.dc, RGB(0, 0, 255));
    SetTextColor(canvas.dc, RGB(255, 0, 0));
    // SetBkMode returns the previous mode, so this also shows that OPAQUE was already set.
    EXPECT_EQ(SetBkMode(canvas.dc, OPAQUE), OPAQUE);
    ASSERT_TRUE(TextOutW(canvas.dc, 5, 5, u"Hi", 2));
    EXPECT_EQ(canvas.At(5, 5), RGB(0, 0, 255)) << "the cell is filled";
    // Antialiased stems blend red into the blue cell; no green anywhere.
    int reddish = 0;
    for (int y = 5; y < 25; ++y)
        for (int x = 5; x < 30; ++x) {
            COLORREF c = canvas.At(x, y);
            // Red over blue leaves green at 0, while white paper has green 255 and does not count.
            // Red of 128 or more means a pixel at least half covered.
            reddish += GetRValue(c) >= 128 && GetGValue(c) == 0;
        }
    EXPECT_GT(reddish, 3);
    SetBkMode(canvas.dc, TRANSPARENT);
    ASSERT_TRUE(TextOutW(canvas.dc, 50, 5, u"Hi", 2));
    EXPECT_EQ(canvas.At(50, 5), kPaper);
}

TEST_F(TextTest, BottomUpAnd24BitTargetsGetTheSamePixels)
{
    Canvas reference(120, 24, kPaper);
    RECT r{2, 2, 118, 22};
    DrawTextW(reference.dc, u"Quorvane登陆器", -1, &r, DT_SINGLELINE);
    for (WORD bits : {WORD{24}, WORD{32}}) {
        SCOPED_TRACE(bits);
        BITMAPINFO bi = gditest::Header32(120, 24);  // positive height: bottom-up
        bi.bmiHeader.biBitCount = bits;
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, nullptr, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, bmp);
        RECT all{0, 0, 120, 24};
        // A new DIB section starts out zeroed, that is black, so it needs the same white paper as
        // the reference before text is blended onto it.
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // DrawTextW takes a writable rectangle, so each round works on a copy.
        RECT rr = r;
        DrawTextW(dc, u"Quorvane登陆器", -1, &rr, DT_SINGLELINE);
        // GetPixel counts rows from the top whatever the storage order, so equal coordinates can
        // be compared directly.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 120; ++x)
                ASSERT_EQ(GetPixel(dc, x, y), reference.At(x, y)) << x << "," << y;
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
}

TEST_F(TextTest, SelectedFontsChangeTheSize)
{
    Canvas canvas(10, 10, kPaper);
    LOGFONTW big{};
    // A negative height asks for the size of the characters, a positive one for the whole cell.
    big.lfHeight = -30;
    std::u16string face = u"MS Shell Dlg";
    // The 12 characters are copied without a terminator; the zeroed LOGFONTW supplies it.
    std::copy(face.begin(), face.end(), big.lfFaceName);
    HFONT font = CreateFontIndirectW(&big);
    ASSERT_NE(font, nullptr);
    SIZE small{}, large{};
    GetTextExtentPoint32W(canvas.dc, u"Ok", 2, &small);
    HGDIOBJ old = SelectObject(canvas.dc, font);
    GetTextExtentPoint32W(canvas.dc, u"Ok", 2, &large);
    EXPECT_GT(large.cy, small.cy * 2);
    // A font still selected into a DC must not be deleted; once the old font is put back, the same
    // call succeeds.
    EXPECT_FALSE(DeleteObject(font)) << "selected";
    SelectObject(canvas.dc, old);
    EXPECT_TRUE(DeleteObject(font));
}

}  // namespace
