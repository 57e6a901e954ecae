/*
 * Compares single pixels of a headless screen with the colours expected of windows, desktop,
 * taskbar and caption buttons. The fixture registers one window class that paints its client area
 * solid red, so colour alone tells a window from what surrounds it. Tests set up windows, pump the
 * world so that pending paints are carried out, and then capture. A capture is a snapshot, so
 * another is taken after the window's state changes. Expected positions are worked out from the
 * layout by hand or from the window metrics, and a change to that layout has to be followed here.
 */
#include "platform/headless/HeadlessPresenter.h"
#include "platform/win/user/Metrics.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/user/WinUser.h"
#include "platform/win/user/WindowSystem.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

LRESULT CALLBACK RedProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps{};
        // BeginPaint also validates the update region. Without it the window would still count as
        // needing paint, and WM_PAINT would keep coming back.
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT r{};
        GetClientRect(hwnd, &r);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(hdc, &r, red);
        // FillRect only borrows the brush, so it is deleted here or one would leak with each
        // paint.
        DeleteObject(red);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class ScreenCapture : public ::testing::Test {
protected:
    ScreenCapture()
    {
        // The work area ends at row 20 of 30, which leaves the bottom ten rows to the taskbar. The
        // world member is already built when this body runs.
        world.SetScreen(40, 30, {0, 0, 40, 20});
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = RedProc;
        wc.lpszClassName = u"Red";
        RegisterClassExW(&wc);
    }
    test::HeadlessWorld world;
};

TEST_F(ScreenCapture, ShapedWindowOverDesktopAndTaskbarExactPixels)
{
    HWND h = CreateWindowExW(0, u"Red", u"r", WS_POPUP, 10, 5, 8, 6, nullptr, nullptr, nullptr, nullptr);
    // An L shape: the top row band and the left column band of the window.
    HRGN shape = CreateRectRgn(0, 0, 8, 2);
    // Regions leave out their right and bottom edges. With the window at 10,5 the band covers
    // columns 10 to 17 of rows 5 and 6, and this column covers 10 to 12 of rows 7 to 10. Hence
    // 17,6 is red and 18,5 is not, and 12,10 is red while 12,11 is not.
    HRGN column = CreateRectRgn(0, 2, 3, 6);
    CombineRgn(shape, shape, column, RGN_OR);
    // CombineRgn has copied the column into the shape, so it can go. The shape itself must not be
    // deleted once SetWindowRgn succeeds, as the system then owns it.
    DeleteObject(column);
    ASSERT_TRUE(SetWindowRgn(h, shape, FALSE));
    ShowWindow(h, SW_SHOW);
    world.Pump();

    const display::Screenshot shot = world.CaptureScreen();
    ASSERT_EQ(shot.width, 40);
    ASSERT_EQ(shot.height, 30);
    const std::uint32_t desk = display::HeadlessPresenter::kDesktopColor;
    // Screenshots hold red in the high byte, whereas the COLORREF from RGB(255, 0, 0) in RedProc
    // holds it in the low one.
    const std::uint32_t red = 0xFF0000;
    struct Probe {
        int x, y;
        std::uint32_t color;
        const char* what;
    };
    for (const Probe& p :
         {Probe{10, 5, red, "top-left of the shape"}, Probe{17, 6, red, "end of the top band"},
          Probe{18, 5, desk, "right of the window"}, Probe{12, 10, red, "bottom of the column"},
          Probe{13, 7, desk, "outside the L, inside the rectangle"}, Probe{12, 11, desk, "below the window"},
          Probe{0, 0, desk, "desktop corner"}, Probe{0, 20, display::HeadlessPresenter::kTaskbarColor, "taskbar strip"},
          Probe{6, 25, display::HeadlessPresenter::kTaskbarButtonColor, "the window's button"}}) {
        EXPECT_EQ(shot.At(p.x, p.y), p.color) << p.what << " at " << p.x << "," << p.y;
    }

    ShowWindow(h, SW_MINIMIZE);
    const display::Screenshot minimized = world.CaptureScreen();
    EXPECT_EQ(minimized.At(10, 5), desk) << "a minimized window is not on the screen";
    EXPECT_EQ(minimized.At(6, 25), display::HeadlessPresenter::kTaskbarButtonColor) << "but keeps its button";

    const std::string path =
        (std::filesystem::temp_directory_path() / ("varnek-capture-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(world.Capture(path));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    std::remove(path.c_str());
}

TEST_F(ScreenCapture, AnEmptyRegionShowsNothingOfTheWindow)
{
    HWND h = CreateWindowExW(0, u"Red", u"r", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // An empty region differs from a null one: null would take the shape away and show the whole
    // rectangle.
    ASSERT_TRUE(SetWindowRgn(h, CreateRectRgn(0, 0, 0, 0), TRUE));
    world.Pump();
    EXPECT_EQ(world.CaptureScreen().At(5, 5), display::HeadlessPresenter::kDesktopColor);
}

// Each taskbar button shows its window's title on its face, kept inside the
// face's padding: a long title is cut short, an empty one leaves the face plain.
TEST_F(ScreenCapture, TaskbarButtonsShowTheirWindowsTitles)
{
    // Four buttons take 4 + 4 * 164 = 660 columns, so 700 holds them all. The taskbar fills rows
    // 60 to 99, and faces from 64 up to 96 leave four rows free above and below.
    world.SetScreen(700, 100, {0, 0, 700, 60});
    // The order matters: the measurements below take button 0 to be the first title and button 3
    // the long one.
    for (const char16_t* title : {u"Quorvane", u"Q", u"", u"Quorvane Quorvane Quorvane Quorvane Quorvane"}) {
        ShowWindow(CreateWindowExW(0, u"Red", title, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
                   SW_SHOWNOACTIVATE);
    }
    world.Pump();
    const display::Screenshot shot = world.CaptureScreen();

    // Buttons are 160 wide with 4 between them and around them; text keeps 6 from the face's sides.
    constexpr int kTop = 64;
    constexpr int kBottom = 96;
    // Gives 4, 168, 332 and 496 for the four buttons.
    const auto faceLeft = [](int button) { return 4 + button * 164; };
    struct Extent {
        // Ink is anything but the face colour: the text's own colour and its
        // antialiased edges.
        int inkPixels = 0;
        // Stays -1 when no ink is found, which no real column can equal.
        int rightmostInk = -1;  // from the face's left edge
        int strayPixels = 0;    // ink in the padding
    };
    const auto measure = [&](int button) {
        Extent e;
        for (int y = kTop; y < kBottom; ++y) {
            for (int dx = 0; dx < 160; ++dx) {
                const std::uint32_t c = shot.At(faceLeft(button) + dx, y);
                if (c == display::HeadlessPresenter::kTaskbarButtonColor) {
                    continue;
                }
                // Text may use columns 6 to 153; ink in 0 to 5 or 154 to 159 counts as stray.
                if (dx < 6 || dx >= 160 - 6) {
                    ++e.strayPixels;
                } else {
                    ++e.inkPixels;
                    e.rightmostInk = std::max(e.rightmostInk, dx);
                }
            }
        }
        return e;
    };
    const Extent full = measure(0);
    const Extent single = measure(1);
    const Extent empty = measure(2);
    const Extent longer = measure(3);
    EXPECT_GT(full.inkPixels, 0) << "no title on the first button";
    // The title's own colour shows where strokes are solid.
    bool solid = false;
    for (int y = kTop; y < kBottom; ++y) {
        for (int dx = 6; dx < 160 - 6; ++dx) {
            solid = solid || shot.At(faceLeft(0) + dx, y) == display::HeadlessPresenter::kTaskbarTextColor;
        }
    }
    EXPECT_TRUE(solid);
    EXPECT_GT(single.inkPixels, 0);
    EXPECT_LT(single.rightmostInk, full.rightmostInk) << "one letter reaches as far as eight";
    EXPECT_GT(single.rightmostInk, 6);
    EXPECT_EQ(empty.inkPixels, 0) << "a window without a title shows text";
    // The long title has to be cut, yet must still reach further than the single word. Had it not
    // been cut, its ink would run into the padding and be counted as stray below.
    EXPECT_GT(longer.rightmostInk, full.rightmostInk) << "the long title stopped short";
    for (const Extent& e : {full, single, empty, longer}) {
        EXPECT_EQ(e.strayPixels, 0) << "text in a button's padding";
    }
    for (int button = 0; button < 4; ++button) {
        // Column 80 is the middle of a face, and rows 63 and 96 lie just outside it. Column 161
        // falls in the gap, which spans 160 to 163.
        EXPECT_EQ(shot.At(faceLeft(button) + 80, kTop - 1), display::HeadlessPresenter::kTaskbarColor);
        EXPECT_EQ(shot.At(faceLeft(button) + 80, kBottom), display::HeadlessPresenter::kTaskbarColor);
        EXPECT_EQ(shot.At(faceLeft(button) + 161, 80), display::HeadlessPresenter::kTaskbarColor)
            << "gap after " << button;
    }
}

// The glyphs of a framed window's caption buttons, pixel by pixel. Each
// glyph is 10 x 10 and centred in its button; probes are offsets from the
// glyph's top-left corner.
TEST_F(ScreenCapture, CaptionButtonsShowABarABoxOrTwoAndACross)
{
    world.SetScreen(400, 300, {0, 0, 400, 300});
    HWND h = CreateWindowExW(0, u"Red", u"Quorvane", WS_OVERLAPPEDWINDOW, 20, 20, 240, 120, nullptr, nullptr, nullptr,
                             nullptr);
    ShowWindow(h, SW_SHOW);
    world.Pump();

    constexpr std::uint32_t kInk = 0xFFFFFF;     // the active caption's text colour
    constexpr std::uint32_t kButton = 0x0066B8;  // the active caption's button colour
    // The values count slots from the right end of the caption, and the position sum in check
    // relies on that order.
    enum Slot { Close, Maximize, Minimize };
    struct Probe {
        Slot slot;
        int dx, dy;
        std::uint32_t color;
        const char* what;
    };
    const auto check = [&](std::initializer_list<Probe> probes, const char* state) {
        RECT r{};
        // Read afresh on each call, since maximizing moves and resizes the window.
        GetWindowRect(h, &r);
        const display::Screenshot shot = world.CaptureScreen();
        namespace m = win::metrics;
        for (const Probe& p : probes) {
            // The button face is the slot inset by 2; the glyph sits in its middle.
            const int faceLeft = r.right - m::kSizingFrame - (p.slot + 1) * m::kCaptionButton + 2;
            // An inset of 2 on both sides takes 4 off the slot, and half of what remains beside
            // the 10-wide glyph is its margin. A slot of 24, say, would give a face of 20 and a
            // margin of 5.
            const int glyphLeft = faceLeft + (m::kCaptionButton - 4 - 10) / 2;
            const int glyphTop = r.top + m::kSizingFrame + 2 + (m::kCaption - 4 - 10) / 2;
            EXPECT_EQ(shot.At(glyphLeft + p.dx, glyphTop + p.dy), p.color)
                << state << ": " << p.what << " at +" << p.dx << ",+" << p.dy;
        }
    };

    // Ink probes are paired with neighbours in the button colour, so a stroke that is too thick or
    // shifted fails as well. The bar is row 5 alone. The cross runs along dx = dy and dx = 9 - dy,
    // so in row 4 its strokes sit side by side at columns 4 and 5.
    check({Probe{Minimize, 0, 5, kInk, "bar's left end"},
           Probe{Minimize, 9, 5, kInk, "bar's right end"},
           Probe{Minimize, 4, 4, kButton, "above the bar"},
           Probe{Minimize, 4, 6, kButton, "below the bar"},
           Probe{Minimize, -1, 5, kButton, "left of the bar"},
           Probe{Minimize, 10, 5, kButton, "right of the bar"},
           Probe{Maximize, 0, 0, kInk, "box's top-left"},
           Probe{Maximize, 9, 9, kInk, "box's bottom-right"},
           Probe{Maximize, 5, 0, kInk, "box's top edge"},
           Probe{Maximize, 0, 5, kInk, "box's left edge"},
           Probe{Maximize, 5, 5, kButton, "inside the box"},
           Probe{Maximize, 1, 1, kButton, "just inside the corner"},
           Probe{Maximize, 10, 10, kButton, "outside the box"},
           Probe{Close, 0, 0, kInk, "cross's top-left"},
           Probe{Close, 9, 0, kInk, "cross's top-right"},
           Probe{Close, 4, 4, kInk, "cross's middle"},
           Probe{Close, 5, 4, kInk, "cross's middle, other stroke"},
           Probe{Close, 0, 9, kInk, "cross's bottom-left"},
           Probe{Close, 9, 9, kInk, "cross's bottom-right"},
           Probe{Close, 4, 0, kButton, "between the arms"},
           Probe{Close, 1, 0, kButton, "beside a stroke"},
           Probe{Close, 0, 4, kButton, "left of the middle"}},
          "restored");

    // Maximized, the box becomes two: the front one lower left, the back one
    // showing its top and right edges.
    ShowWindow(h, SW_MAXIMIZE);
    world.Pump();
    // The front box spans columns 0 to 7 and rows 2 to 9. The back one starts two columns further
    // right and two rows higher and reaches column 9, which leaves the corners 0,0 and 9,9 in the
    // button colour.
    check({Probe{Maximize, 0, 2, kInk, "front box's top-left"}, Probe{Maximize, 7, 9, kInk, "front box's bottom-right"},
           Probe{Maximize, 4, 5, kButton, "inside the front box"},
           Probe{Maximize, 0, 0, kButton, "left of the back box"}, Probe{Maximize, 2, 0, kInk, "back box's top-left"},
           Probe{Maximize, 9, 0, kInk, "back box's top-right"}, Probe{Maximize, 9, 5, kInk, "back box's right edge"},
           Probe{Maximize, 9, 9, kButton, "below the back box"}, Probe{Maximize, 8, 1, kButton, "inside the back box"},
           Probe{Minimize, 4, 5, kInk, "the bar stays"}},
          "maximized");
}

}  // namespace
