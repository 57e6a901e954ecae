// CenterWindow: over a visible, not minimized owner, else over the work
// area; always kept inside the work area.
#include "tests/afx/AfxWorld.h"

namespace {

// None leaves the tested window unowned. The other three states all start from a visible owner,
// which is then hidden or minimized.
enum class OwnerState { None, Visible, Hidden, Minimized };

// Rectangles are left, top, right, bottom in screen coordinates; expected is the top-left corner
// after centring.
struct Case {
    const char* what;
    RECT workArea;
    OwnerState owner;
    RECT ownerRect;
    SIZE size;
    POINT expected;
};

// Each expected corner is the centre of the area less half the size, then pushed inside the work
// area. Centred in the work area: 1280 / 2 - 200 / 2 = 540 and 984 / 2 - 100 / 2 = 442. Pushed
// back at the right and bottom: the owner's centre (1190, 1000) less (150, 100) is (1040, 900),
// whose far edges 1340 and 1100 overrun, so 1280 - 300 = 980 and 984 - 200 = 784.
const Case kCases[] = {
    {"over a visible owner", {0, 0, 1280, 984}, OwnerState::Visible, {100, 100, 500, 400}, {200, 100}, {200, 200}},
    {"hidden owner: the work area",
     {0, 0, 1280, 984},
     OwnerState::Hidden,
     {100, 100, 500, 400},
     {200, 100},
     {540, 442}},
    {"minimized owner: the work area",
     {0, 0, 1280, 984},
     OwnerState::Minimized,
     {100, 100, 500, 400},
     {200, 100},
     {540, 442}},
    {"no owner: the work area", {0, 0, 1280, 984}, OwnerState::None, {}, {200, 100}, {540, 442}},
    {"work area not at the origin", {100, 40, 1280, 1024}, OwnerState::None, {}, {200, 100}, {590, 482}},
    // (0 + 101) / 2 - 51 / 2 = 50 - 25: both halves truncate.
    {"odd sizes truncate", {0, 0, 1280, 984}, OwnerState::Visible, {0, 0, 101, 101}, {51, 51}, {25, 25}},
    {"pushed back in at the right and bottom",
     {0, 0, 1280, 984},
     OwnerState::Visible,
     {1100, 900, 1280, 1024},
     {300, 200},
     {980, 784}},
    {"pushed back in at the left and top",
     {0, 0, 1280, 984},
     OwnerState::Visible,
     {-300, -100, 100, 100},
     {200, 100},
     {0, 0}},
    // As large as a top-level window may be (the screen and a sizing frame).
    {"larger than the work area: top-left corner kept", {0, 0, 1280, 984}, OwnerState::None, {}, {1288, 1032}, {0, 0}},
};

TEST(CenterWindow, Table)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        test::HeadlessWorld world;  // a fresh screen per case
        world.SetScreen(1280, 1024, c.workArea);
        // With OwnerState::None this object never gets a window, so its null m_hWnd below makes
        // the tested window unowned.
        CWnd owner;
        if (c.owner != OwnerState::None) {
            const RECT& r = c.ownerRect;
            ASSERT_TRUE(owner.CreateEx(0, nullptr, u"owner", WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left,
                                       r.bottom - r.top, nullptr, nullptr));
            if (c.owner == OwnerState::Hidden)
                owner.ShowWindow(SW_HIDE);
            if (c.owner == OwnerState::Minimized)
                owner.ShowWindow(SW_MINIMIZE);
        }
        CWnd wnd;
        // The start position (7, 9) is no case's answer, so a CenterWindow that moved nothing
        // would fail every row.
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"w", WS_POPUP, 7, 9, c.size.cx, c.size.cy, owner.m_hWnd, nullptr));
        wnd.CenterWindow();
        CRect rect;
        wnd.GetWindowRect(&rect);
        EXPECT_EQ(rect.left, c.expected.x);
        EXPECT_EQ(rect.top, c.expected.y);
        EXPECT_EQ(rect.Size(), CSize(c.size)) << "the size stays";
    }
}

TEST(CenterWindow, OverAnAlternateOwner)
{
    test::HeadlessWorld world;
    world.SetScreen(1280, 1024, {0, 0, 1280, 984});
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, u"o", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, u"a", WS_POPUP | WS_VISIBLE, 600, 600, 200, 200, nullptr, nullptr));
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"w", WS_POPUP, 0, 0, 100, 50, owner.m_hWnd, nullptr));
    wnd.CenterWindow(&other);
    CRect rect;
    wnd.GetWindowRect(&rect);
    // The centre of the other window, (700, 700), less (50, 25). Centring over the real owner
    // would give (0, 25) instead.
    EXPECT_EQ(rect.TopLeft(), CPoint(650, 675));
}

}  // namespace
