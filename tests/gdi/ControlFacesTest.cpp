/*
 * Draws button faces, static text and a static icon into a memory canvas and reads the pixels
 * back. Picture buttons are compared pixel by pixel with the pattern the picture was made from, so
 * a wrong offset shows at once. Text depends on the font, so captions are judged by counting dark,
 * grey or changed pixels instead. The tests also check that drawing stays inside the given
 * rectangle and leaves the caller's picture and context usable.
 */
#include "GdiTestSupport.h"
#include "platform/win/gdi/Bitmap.h"
#include "platform/win/user/ControlFaces.h"

#include <gtest/gtest.h>

namespace {

using gditest::Canvas;

// Matches no pixel of the pictures used here: in Pattern, red 1 and green 2 meet at (0, 0), where
// blue is 0 and not 3.
const COLORREF kBack = RGB(1, 2, 3);

class ControlFacesTest : public gditest::LeakCheck {};

TEST_F(ControlFacesTest, PictureButtonsShowTheMiddleOfTheirPictureClippedToThem)
{
    struct Case {
        const char* catches;
        int pw, ph;   // picture
        RECT button;  // in the canvas
        win::ButtonState state;
        // Half the excess of picture over button, rounded down: (40 - 28) / 2 = 6 and (42 - 32) /
        // 2 = 5; for the 46 x 48 picture, 21 / 2 = 10 and 23 / 2 = 11. Pressing moves the picture
        // right and down by one, so the corner shows (5, 4) instead of (6, 5).
        int dx, dy;  // picture pixel at the button's top-left corner
    } const cases[] = {
        {"close picture on the 28 x 32 button", 40, 42, {10, 10, 38, 42}, win::ButtonState::Default, 6, 5},
        {"minimize picture on the 25 x 25 button: halves truncate",
         46,
         48,
         {4, 4, 29, 29},
         win::ButtonState::Normal,
         10,
         11},
        {"a pressed button shifts its picture by one", 40, 42, {10, 10, 38, 42}, win::ButtonState::Pressed, 5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catches);
        HBITMAP picture =
            win::CreateBitmapFromResourceBlock(gditest::BitmapBlock(c.pw, c.ph, 24, false, gditest::Pattern));
        ASSERT_NE(picture, nullptr);
        Canvas canvas(60, 60, kBack);
        win::ButtonFace face;
        face.rect = c.button;
        face.state = c.state;
        face.picture = picture;
        // A caption is set as well, yet the comparison below leaves no room for it: with a picture
        // present, the text must not be drawn over it.
        face.text = u"OK";
        win::DrawButtonFace(canvas.dc, face);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) {
                bool in = x >= c.button.left && x < c.button.right && y >= c.button.top && y < c.button.bottom;
                if (!in) {
                    ASSERT_EQ(canvas.At(x, y), kBack) << "outside the button " << x << "," << y;
                } else if (c.state != win::ButtonState::Pressed) {
                    ASSERT_EQ(canvas.At(x, y), gditest::Pattern(x - c.button.left + c.dx, y - c.button.top + c.dy))
                        << x << "," << y;
                }
            }
        if (c.state == win::ButtonState::Pressed) {
            // One pixel in from the corner, picture pixel (6, 5) is expected at canvas (11, 11).
            EXPECT_EQ(canvas.At(c.button.left + 1, c.button.top + 1), gditest::Pattern(c.dx + 1, c.dy + 1));
        }
        // The button used the picture in place: still the caller's, and free to select.
        HDC dc = CreateCompatibleDC(nullptr);
        // Selecting a bitmap fails while another context holds it, and the canvas is still alive,
        // so success shows that drawing did not leave the picture selected.
        HGDIOBJ old = SelectObject(dc, picture);
        EXPECT_NE(old, nullptr);
        // The picture must be deselected first, or the DeleteObject below would refuse it.
        SelectObject(dc, old);
        DeleteDC(dc);
        EXPECT_TRUE(DeleteObject(picture));
    }
}

TEST_F(ControlFacesTest, TextButtonStatesDrawTheirFramesAndText)
{
    struct Case {
        win::ButtonState state;
        COLORREF corner;
        bool focused;
    } const cases[] = {
        {win::ButtonState::Normal, GetSysColor(COLOR_BTNHIGHLIGHT), false},
        {win::ButtonState::Default, GetSysColor(COLOR_WINDOWTEXT), false},
        {win::ButtonState::Pressed, GetSysColor(COLOR_BTNSHADOW), false},
        {win::ButtonState::Disabled, GetSysColor(COLOR_BTNHIGHLIGHT), false},
        {win::ButtonState::Normal, GetSysColor(COLOR_BTNHIGHLIGHT), true},
    };
    // Filled by the first case and compared against in the last, so the unfocused Normal case must
    // stay ahead of the focused one.
    int normalInk = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        Canvas canvas(80, 30, kBack);
        win::ButtonFace face;
        face.rect = RECT{0, 0, 75, 23};
        face.state = c.state;
        face.focused = c.focused;
        face.text = u"&OK";
        win::DrawButtonFace(canvas.dc, face);
        EXPECT_EQ(canvas.At(0, 0), c.corner);
        EXPECT_EQ(canvas.At(37, 4), COLORREF(GetSysColor(COLOR_BTNFACE))) << "the face above the text";
        EXPECT_EQ(canvas.At(76, 0), kBack) << "nothing beyond the button";
        // Lies well inside the 75 x 23 button, so frame pixels do not count as caption ink.
        RECT middle{20, 5, 55, 18};
        int dark = 0, gray = 0;
        for (int y = middle.top; y < middle.bottom; ++y)
            for (int x = middle.left; x < middle.right; ++x) {
                COLORREF p = canvas.At(x, y);
                dark += GetRValue(p) < 60;
                gray += GetRValue(p) > 90 && GetRValue(p) < 130;
            }
        if (c.state == win::ButtonState::Disabled) {
            EXPECT_EQ(dark, 0) << "disabled text is grey";
            EXPECT_GT(gray, 3);
        } else {
            EXPECT_GT(dark, 3) << "the caption is drawn";
        }
        if (c.state == win::ButtonState::Normal && !c.focused)
            normalInk = canvas.Changed(RECT{3, 3, 72, 20}, GetSysColor(COLOR_BTNFACE));
        if (c.focused) {
            EXPECT_GT(canvas.Changed(RECT{3, 3, 72, 20}, GetSysColor(COLOR_BTNFACE)), normalInk + 20)
                << "the focus frame";
        }
        // The caller's context is as it was.
        EXPECT_EQ(SetBkMode(canvas.dc, OPAQUE), OPAQUE);
    }
}

TEST_F(ControlFacesTest, StaticsFillTheirBackgroundAndDrawTextOrIcon)
{
    Canvas canvas(120, 40, kBack);
    RECT r{0, 0, 120, 20};
    win::DrawStaticText(canvas.dc, r, u"Quorvane登陆器, Version 1.0", SS_LEFT | SS_NOPREFIX, true);
    EXPECT_EQ(canvas.At(119, 0), COLORREF(GetSysColor(COLOR_BTNFACE)));
    EXPECT_GT(canvas.Changed(r, GetSysColor(COLOR_BTNFACE)), 50);
    EXPECT_EQ(canvas.At(0, 25), kBack);

    auto image = gditest::IconImage(
        16,
        [](int, int) {
            // RGBQUAD lists blue, green, red, reserved, so this is red with 255 in the byte that
            // serves as alpha.
            return RGBQUAD{0, 0, 255, 255};
        },
        [](int, int) { return false; });
    HICON icon = CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), TRUE, 0x30000, 0, 0, 0);
    // The rectangle is 30 x 20 but the icon is 16 x 16, covering x 10 to 25. Pixel (30, 30) is
    // therefore inside the rectangle and beside the icon, where the background fill must show.
    win::DrawStaticIcon(canvas.dc, RECT{10, 20, 40, 40}, icon);
    EXPECT_EQ(canvas.At(10, 20), RGB(255, 0, 0)) << "the icon at the top-left corner";
    EXPECT_EQ(canvas.At(30, 30), COLORREF(GetSysColor(COLOR_BTNFACE)));
    DestroyIcon(icon);
}

}  // namespace
