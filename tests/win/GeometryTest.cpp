/*
 * Checks the rectangles that the window calls report against one another: window to client area,
 * child to parent, screen to work area, and window to monitor. Frame and caption sizes are read
 * from GetSystemMetrics, so the expectations follow the metrics instead of fixed pixel counts.
 * Screens and extra monitors are set on the test world, and windows created afterwards are
 * measured against them. The rectangle and MulDiv helpers at the end need no window and run
 * without the fixture.
 */
#include "platform/win/user/WinUser.h"
#include "tests/win/WinTestSupport.h"

#include <gtest/gtest.h>

using namespace wintest;

namespace {

class Geometry : public WindowSystemTest {};

// Compares the edges exactly, so a rectangle of the right size in the wrong place fails.
bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Each case is checked both ways: from the window to its client area, and from that client area
// back to the window.
TEST_F(Geometry, ClientAreaFollowsTheFrameMetrics)
{
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    // The widths of the side frames serve for the top and bottom too, so the expected values hold
    // only while a frame is equally thick on all sides.
    const int sizing = GetSystemMetrics(SM_CXFRAME);
    const int fixed = GetSystemMetrics(SM_CXDLGFRAME);
    struct Case {
        const char* what;
        DWORD style;
        RECT client;  // in window coordinates, for a 200 x 100 window
    };
    const Case cases[] = {
        {"borderless popup", WS_POPUP, {0, 0, 200, 100}},
        {"bordered popup", WS_POPUP | WS_BORDER, {1, 1, 199, 99}},
        {"dialog frame with caption", WS_POPUP | WS_CAPTION, {fixed, fixed + caption, 200 - fixed, 100 - fixed}},
        {"sizing frame with caption",
         WS_POPUP | WS_CAPTION | WS_THICKFRAME,
         {sizing, sizing + caption, 200 - sizing, 100 - sizing}},
    };
    for (const Case& c : cases) {
        HWND h = MakeTopLevel(c.style, {30, 40, 230, 140});
        RECT client{};
        GetClientRect(h, &client);
        POINT origin{0, 0};
        ClientToScreen(h, &origin);
        // GetClientRect starts at (0, 0) whatever the frame, so the position has to come from
        // ClientToScreen, less the window's corner at (30, 40). For the bordered popup the origin
        // is (31, 41) and the client area 198 x 98, which gives {1, 1, 199, 99}.
        const RECT got{origin.x - 30, origin.y - 40, origin.x - 30 + client.right, origin.y - 40 + client.bottom};
        EXPECT_TRUE(Same(got, c.client)) << c.what << ": " << got.left << "," << got.top << "," << got.right << ","
                                         << got.bottom;
        RECT adjusted = c.client;
        AdjustWindowRectEx(&adjusted, c.style, FALSE, 0);
        EXPECT_TRUE(Same(adjusted, RECT{0, 0, 200, 100})) << c.what << " AdjustWindowRectEx";
        DestroyWindow(h);
    }
}

TEST_F(Geometry, SetWindowPosAndMoveWindowRectangles)
{
    HWND top = MakeTopLevel(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, {0, 0, 400, 300});
    HWND child = MakeChild(top, 1, {10, 20, 60, 70});
    ASSERT_TRUE(SetWindowPos(top, HWND_TOP, 0, 0, 1024, 780, 0));
    RECT r{};
    GetWindowRect(top, &r);
    EXPECT_TRUE(Same(r, RECT{0, 0, 1024, 780}));
    // SWP_NOSIZE makes the zero width and height irrelevant: the window keeps 1024 x 780 and ends
    // at 5 + 1024 = 1029 and 6 + 780 = 786.
    ASSERT_TRUE(SetWindowPos(top, nullptr, 5, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    GetWindowRect(top, &r);
    EXPECT_TRUE(Same(r, RECT{5, 6, 1029, 786}));
    ASSERT_TRUE(MoveWindow(child, 100, 50, 30, 40, TRUE));
    GetWindowRect(child, &r);
    const int frame = GetSystemMetrics(SM_CXFRAME);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    // MoveWindow takes a child's position in its parent's client area, while GetWindowRect answers
    // in screen coordinates. The parent's corner, frame and caption are therefore added; the right
    // edge is 100 + 30 and the bottom 50 + 40 from the client origin.
    EXPECT_TRUE(Same(r, RECT{5 + frame + 100, 6 + frame + caption + 50, 5 + frame + 130, 6 + frame + caption + 90}));
    POINT p{0, 0};
    // Mapping between the two client areas leaves the frame and the parent's place on the screen
    // out of the result.
    MapWindowPoints(child, top, &p, 1);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 50);
    // The log is not cleared after creation, so only the last WM_MOVE and WM_SIZE are taken to
    // belong to the MoveWindow call.
    auto moves = Of(child, WM_MOVE);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(GET_X_LPARAM(moves.back().lParam), 100);
    auto sizes = Of(child, WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(LOWORD(sizes.back().lParam), 30);
    EXPECT_EQ(HIWORD(sizes.back().lParam), 40);
}

TEST_F(Geometry, FullScreenMetricsComeFromTheWorkArea)
{
    struct Case {
        int width, height;
        RECT work;
    };
    // The last case has its panel at the top, so a work area that starts at y = 30 must count as
    // 1080 - 30 = 1050 high, not 1080.
    for (const Case& c : {Case{1280, 1024, {0, 0, 1280, 984}}, Case{800, 600, {0, 0, 800, 560}},
                          Case{1920, 1080, {0, 30, 1920, 1080}}}) {
        world.SetScreen(c.width, c.height, c.work);
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.width);
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), c.height);
        EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), c.work.right - c.work.left);
        // The full-screen height is that of a maximized window's client area, so the caption comes
        // off the work area.
        EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), c.work.bottom - c.work.top - GetSystemMetrics(SM_CYCAPTION));
        RECT work{};
        ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
        EXPECT_TRUE(Same(work, c.work));
        MONITORINFO mi{};
        mi.cbSize = sizeof(mi);
        ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(nullptr, MONITOR_DEFAULTTOPRIMARY), &mi));
        EXPECT_TRUE(Same(mi.rcWork, c.work));
        EXPECT_TRUE(Same(mi.rcMonitor, RECT{0, 0, c.width, c.height}));
    }
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 16);
}

// A second monitor right of the primary one, with a panel at its top.
TEST_F(Geometry, AWindowsMonitorIsTheOneItOverlapsMostAndItMaximizesThere)
{
    const display::Rect secondScreen{1280, 0, 2560, 1024};
    const display::Rect secondWork{1280, 30, 2560, 1024};
    world.Presenter().SetOtherMonitors({{secondScreen, secondWork}});
    const DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX;
    struct Case {
        RECT rect;
        bool onSecond;
        const char* what;
    };
    // The straddling cases differ only in the share on each side of x = 1280: 1000 to 1600 has 280
    // columns on the primary and 320 on the second, 900 to 1400 has 380 and 120. The last
    // rectangle touches neither monitor, and the second is nearer.
    for (const Case& c : {Case{{100, 100, 500, 400}, false, "inside the primary monitor"},
                          Case{{1500, 100, 1900, 400}, true, "inside the second"},
                          Case{{1000, 100, 1600, 400}, true, "more on the second than on the primary"},
                          Case{{900, 100, 1400, 400}, false, "more on the primary"},
                          Case{{2700, 1100, 2800, 1200}, true, "beyond the second: the nearest"}}) {
        HWND h = MakeTopLevel(style, c.rect);
        HMONITOR monitor = MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST);
        MONITORINFO mi{};
        mi.cbSize = sizeof(mi);
        ASSERT_TRUE(GetMonitorInfoW(monitor, &mi)) << c.what;
        EXPECT_EQ(mi.rcMonitor.left, c.onSecond ? 1280 : 0) << c.what;
        EXPECT_EQ(mi.dwFlags, c.onSecond ? 0u : static_cast<DWORD>(MONITORINFOF_PRIMARY)) << c.what;
        ShowWindow(h, SW_MAXIMIZE);
        // Maximizing fills the work area of the window's own monitor, so the panel's 30 rows stay
        // free on the second.
        const RECT expected = c.onSecond ? RECT{1280, 30, 2560, 1024} : RECT{0, 0, 1280, 984};
        RECT r{};
        GetWindowRect(h, &r);
        EXPECT_TRUE(Same(r, expected)) << c.what << ": maximized to " << r.left << "," << r.top << "-" << r.right << ","
                                       << r.bottom;
        DestroyWindow(h);
    }
    HWND away = MakeTopLevel(style, {2700, 1100, 2800, 1200});
    // For a window that overlaps no monitor the flag alone decides: null, the primary, or the
    // nearest as in the loop above.
    EXPECT_EQ(MonitorFromWindow(away, MONITOR_DEFAULTTONULL), nullptr);
    EXPECT_EQ(MonitorFromWindow(away, MONITOR_DEFAULTTOPRIMARY), MonitorFromWindow(nullptr, MONITOR_DEFAULTTOPRIMARY));
    EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), 1280) << "the metrics stay the primary monitor's";
}

TEST(RectHelpers, MulDivRoundsHalvesAwayFromZero)
{
    struct Case {
        int a, b, c, expected;
    };
    // 10 / 4 is 2.5 and gives 3, -2.5 gives -3, while 9 / 4 = 2.25 gives 2. A zero divisor and a
    // result beyond 32 bits both give -1. The product itself may exceed 32 bits as long as the
    // quotient fits, as the case with three equal large numbers shows.
    for (const Case& k : {Case{10, 1, 4, 3}, Case{-10, 1, 4, -3}, Case{10, -1, 4, -3}, Case{9, 1, 4, 2},
                          Case{5, 3, 2, 8}, Case{1, 1, 0, -1}, Case{0x7FFFFFFF, 2, 1, -1},
                          Case{0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF}, Case{-7, 1, -2, 4}}) {
        EXPECT_EQ(MulDiv(k.a, k.b, k.c), k.expected) << k.a << "*" << k.b << "/" << k.c;
    }
    RECT out{9, 9, 9, 9};
    const RECT a{0, 0, 10, 10};
    const RECT b{10, 0, 20, 10};  // touching, not overlapping
    // Right and bottom edges lie outside a rectangle: x = 10 belongs to `b` and not to `a`, so the
    // two share no area.
    EXPECT_FALSE(IntersectRect(&out, &a, &b));
    EXPECT_TRUE(IsRectEmpty(&out));
    EXPECT_FALSE(PtInRect(&a, POINT{10, 5})) << "right edge is outside";
}

}  // namespace
