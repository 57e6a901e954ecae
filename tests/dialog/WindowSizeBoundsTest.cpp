// Window sizes are bounded and a window's surface is an allocation that may
// fail: a sizable or overlapped window is never larger than its maximum
// tracking size, a popup never larger than the surface limit,
// and a surface that cannot be had fails the creation (nothing left behind)
// or the resize (the window keeps its size), never throws out of the call.
#include "tests/dialog/DialogFixture.h"

#include "platform/headless/HeadlessPresenter.h"
#include "platform/win/base/AllocationFaults.h"
#include "platform/win/base/GdiObserver.h"
#include "platform/win/user/WindowSystem.h"
#include "platform/win/user/Metrics.h"

#include <array>
#include <cstdint>
#include <utility>

namespace dlgtest {
namespace {

// 64 MiB lies between the two outcomes: at 4 bytes a pixel, a bounded 1288 x 1032 surface takes
// about 5 MiB, and the unbounded one some 2.8 GiB.
constexpr std::size_t kMemoryLimit = std::size_t{64} << 20;

using Size = std::pair<int, int>;

// Gives the outer size, frame and caption included, as width then height. It compares directly
// with MaxTrack, which uses the same order.
Size SizeOf(HWND hwnd)
{
    RECT r{};
    GetWindowRect(hwnd, &r);
    return {r.right - r.left, r.bottom - r.top};
}

Size MaxTrack() { return {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)}; }

TEST_F(DialogTest, OversizedTemplateMakesABoundedDialogUnderAMemoryLimit)
{
    // 24 bytes of template asking for 28,928 x 10,496 dialog units: without
    // the bound a 43,396 x 17,060 surface (2.8 GiB).
    static constexpr std::array<BYTE, 31> kTemplate = {0x01, 0x00, 0x18, 0x00, 0x18, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                       0x00, 0x00, 0x01, 0x00, 0x71, 0x00, 0x29, 0xff, 0x00, 0x00, 0x00,
                                                       0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x71, 0x00, 0x29};
    const int before = TopLevelWindowCount();
    HWND hDlg = nullptr;
    {
        // The inner block ends the limit before the checks, so it covers the creation and nothing
        // else.
        win::ScopedAllocationFault limit(win::AllocationFault::Above(kMemoryLimit));
        hDlg = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), kTemplate.data(), nullptr, nullptr, 0);
    }
    ASSERT_NE(hDlg, nullptr);
    EXPECT_EQ(SizeOf(hDlg), MaxTrack());
    // This pins the bound to real numbers, 1288 x 1032. Without it, the line above would pass for
    // whatever value the metrics happened to report.
    EXPECT_EQ(MaxTrack(), (Size{1280 + 8, 1024 + 8})) << "the screen and a sizing frame";
    DestroyWindow(hDlg);
    EXPECT_EQ(TopLevelWindowCount(), before);
}

// As the platform has it, the maximum tracking size bounds windows with a
// sizing frame and overlapped windows; popups are bounded only by the
// surface limit, children not at all.
TEST_F(DialogTest, TrackedWindowsAreBoundedByTheTrackingSizePopupsByTheSurfaceLimit)
{
    struct Case {
        const char* what;
        DWORD style;
        Size asked;
        Size created;
        Size resized;  // asked for 60000 x 60000
    };
    const Size max = MaxTrack();
    const Size surface{win::metrics::kMaxSurfaceSide, win::metrics::kMaxSurfaceSide};
    const Case cases[] = {
        {"popup", WS_POPUP, {50000, 40000}, surface, surface},
        {"overlapped with a sizing frame", WS_OVERLAPPEDWINDOW, {50000, 300}, {max.first, 300}, max},
        {"overlapped with a fixed frame", WS_OVERLAPPED | WS_CAPTION, {300, 70000}, {300, max.second}, max},
        {"popup with a sizing frame", WS_POPUP | WS_THICKFRAME, {50000, 300}, {max.first, 300}, max},
        {"captioned popup", WS_POPUP | WS_CAPTION, {300, 70000}, {300, surface.second}, surface},
        {"within the bound", WS_POPUP, max, max, surface},
        {"negative", WS_POPUP, {-5, -7}, {0, 0}, surface},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND hwnd = CreateWindowExW(0, WC_DIALOG, u"", c.style, 0, 0, c.asked.first, c.asked.second, nullptr, nullptr,
                                    nullptr, nullptr);
        ASSERT_NE(hwnd, nullptr);
        EXPECT_EQ(SizeOf(hwnd), c.created);
        EXPECT_TRUE(SetWindowPos(hwnd, nullptr, 0, 0, 60000, 60000, SWP_NOMOVE | SWP_NOZORDER));
        EXPECT_EQ(SizeOf(hwnd), c.resized) << "resized past the bound";

        // Children draw into their top-level window's surface: a view larger
        // than its window (as the launcher's browser views are) stays so.
        HWND hChild = CreateWindowExW(0, WC_DIALOG, u"", WS_CHILD, 0, 0, 50000, 40000, hwnd, nullptr, nullptr, nullptr);
        ASSERT_NE(hChild, nullptr);
        EXPECT_EQ(SizeOf(hChild), (Size{50000, 40000}));
        DestroyWindow(hwnd);
    }
}

// A skinned window is a popup as large as its picture, which may be larger
// than a small screen: it keeps its size there, while a sizable window is
// held to the screen and its frame.
TEST_F(DialogTest, PopupKeepsItsSizeOnASmallScreen)
{
    m_world.SetScreen(640, 900, RECT{0, 0, 640, 870});
    struct Case {
        const char* what;
        DWORD style;
        Size created;
    };
    const Case cases[] = {
        {"skinned popup", WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, {800, 510}},
        {"sizable window", WS_OVERLAPPEDWINDOW, {648, 510}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND hwnd = CreateWindowExW(0, WC_DIALOG, u"", c.style | WS_VISIBLE, 0, 0, 800, 510, nullptr, nullptr, nullptr,
                                    nullptr);
        ASSERT_NE(hwnd, nullptr);
        EXPECT_EQ(SizeOf(hwnd), c.created);
        EXPECT_TRUE(SetWindowPos(hwnd, nullptr, 0, 0, 810, 520, SWP_NOMOVE | SWP_NOZORDER));
        EXPECT_EQ(SizeOf(hwnd), (c.style & WS_THICKFRAME ? Size{648, 520} : Size{810, 520}));
        const display::PresentedWindow* presented = m_world.Presenter().Find(win::WindowIdOf(hwnd));
        ASSERT_NE(presented, nullptr);
        EXPECT_EQ((Size{presented->rect.Width(), presented->rect.Height()}), SizeOf(hwnd));
        DestroyWindow(hwnd);
    }
}

// The bound is the window's own answer to WM_GETMINMAXINFO.
TEST_F(DialogTest, SizableDialogIsBoundedByItsOwnTrackingSize)
{
    m_answer = [](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<INT_PTR> {
        if (message != WM_GETMINMAXINFO)
            return std::nullopt;
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMaxTrackSize = {500, 400};
        return 0;
    };
    Dialog d;
    d.style = WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE;
    d.cx = 200;
    d.cy = 100;
    HWND hDlg = Create(d);
    ASSERT_NE(hDlg, nullptr);
    EXPECT_TRUE(SetWindowPos(hDlg, nullptr, 0, 0, 900, 300, SWP_NOMOVE | SWP_NOZORDER));
    EXPECT_EQ(SizeOf(hDlg), (Size{500, 300}));
    EXPECT_TRUE(SetWindowPos(hDlg, nullptr, 0, 0, 450, 900, SWP_NOMOVE | SWP_NOZORDER));
    EXPECT_EQ(SizeOf(hDlg), (Size{450, 400}));
    DestroyWindow(hDlg);
}

TEST_F(DialogTest, NoSurfaceFailsTheCreationAndLeavesNothing)
{
    // The baselines are taken before the failing calls, so a window, a presenter entry or a GDI
    // object left behind by a half-made window shows up as a difference afterwards.
    display::HeadlessPresenter& presenter = m_world.Presenter();
    const std::size_t presented = presenter.ZOrder().size();
    const int before = TopLevelWindowCount();
    const win::GdiLiveCounts counts = win::GetGdiLiveCounts();
    const Dialog dialog = [] {
        Dialog d;
        // WS_VISIBLE matters here: a dialog that was never to be shown would leave the presenter's
        // list unchanged even if its creation had gone through.
        d.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
        d.cx = 200;
        d.cy = 100;
        d.items = {Item().Id(IDOK).Text(u"OK").Style(WS_VISIBLE | BS_DEFPUSHBUTTON).X(10).Y(10).Cx(50).Cy(14)};
        return d;
    }();
    {
        win::ScopedAllocationFault fault(win::AllocationFault::All());
        // Clearing inside the block makes the emptiness check speak for these two creations alone.
        m_seen.clear();
        EXPECT_EQ(CreateWindowExW(0, WC_DIALOG, u"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr),
                  nullptr);
        EXPECT_EQ(Create(dialog), nullptr);
        EXPECT_TRUE(m_seen.empty()) << "the dialog procedure saw nothing of a window never made";
    }
    EXPECT_EQ(TopLevelWindowCount(), before);
    EXPECT_EQ(presenter.ZOrder().size(), presented) << "the presenter heard of no window";
    EXPECT_EQ(win::GetGdiLiveCounts(), counts);
    // The same dialog description now succeeds, which shows that the earlier null came from the
    // failed allocation and not from the description.
    EXPECT_NE(Create(dialog), nullptr) << "made once memory is there again";
}

TEST_F(DialogTest, NoSurfaceForANewSizeKeepsTheWindowAsItWas)
{
    HWND hwnd = CreateWindowExW(0, WC_DIALOG, u"", WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 30, 300, 200, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    RECT window{};
    RECT client{};
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    // The pointer is read again after the failed calls, whereas shown below is a copy of the
    // rectangle. The later comparison thus sets the presenter's current state against the old one.
    const display::PresentedWindow* presented = m_world.Presenter().Find(win::WindowIdOf(hwnd));
    ASSERT_NE(presented, nullptr);
    const display::Rect shown = presented->rect;
    {
        win::ScopedAllocationFault fault(win::AllocationFault::All());
        EXPECT_FALSE(SetWindowPos(hwnd, nullptr, 40, 50, 600, 400, SWP_NOZORDER));
        // One pixel more in width is enough to need a new surface, so this small resize must fail
        // as well.
        EXPECT_FALSE(MoveWindow(hwnd, 20, 30, 301, 200, TRUE));
        EXPECT_TRUE(SetWindowPos(hwnd, nullptr, 25, 35, 0, 0, SWP_NOSIZE | SWP_NOZORDER)) << "a move needs no memory";
        // Moving back to 20, 30 undoes the move above. Without it, the rectangles compared below
        // would differ by 5 in both directions. SWP_NOSIZE makes the zero sizes ignored.
        EXPECT_TRUE(SetWindowPos(hwnd, nullptr, 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    }
    RECT after{};
    RECT afterClient{};
    GetWindowRect(hwnd, &after);
    GetClientRect(hwnd, &afterClient);
    EXPECT_TRUE(EqualRect(&after, &window));
    EXPECT_TRUE(EqualRect(&afterClient, &client));
    EXPECT_EQ(presented->rect, shown);
    // The earlier failure must not stick: the size refused above is accepted now, and 600 x 400 is
    // within the bound, so it is not cut.
    EXPECT_TRUE(SetWindowPos(hwnd, nullptr, 40, 50, 600, 400, SWP_NOZORDER));
    EXPECT_EQ(SizeOf(hwnd), (Size{600, 400}));
}

}  // namespace
}  // namespace dlgtest
