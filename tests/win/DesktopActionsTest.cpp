// What the desktop does on its own reaches a window as the user's own
// action: the messages of a user's move, size or system command, which the
// window's handlers may change or refuse.
#include "platform/win/user/WinUser.h"
#include "platform/win/user/WindowSystem.h"
#include "tests/win/WinTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

using namespace wintest;

namespace {

class DesktopActions : public WindowSystemTest {
protected:
    display::InputSink& Desktop() { return *world.Presenter().Sink(); }

    // The messages of the log among `wanted`, in order.
    std::vector<UINT> Sequence(HWND h, std::initializer_list<UINT> wanted)
    {
        std::vector<UINT> seen;
        for (const Seen& s : Log()) {
            if (s.hwnd == h && std::find(wanted.begin(), wanted.end(), s.message) != wanted.end())
                seen.push_back(s.message);
        }
        return seen;
    }

    static RECT RectOf(HWND h)
    {
        RECT r{};
        GetWindowRect(h, &r);
        return r;
    }

    static constexpr DWORD kCaptioned =
        WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
};

TEST_F(DesktopActions, AMoveOfTheDesktopIsAUsersMoveThatTheWindowMayChange)
{
    HWND h = MakeTopLevel(WS_POPUP | WS_VISIBLE, {100, 100, 900, 610});
    world.Pump();
    ClearLog();
    Desktop().UserMovedWindow(win::WindowIdOf(h), {300, 40});
    EXPECT_EQ(
        Sequence(h, {WM_ENTERSIZEMOVE, WM_MOVING, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_EXITSIZEMOVE}),
        (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_MOVING, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE,
                           WM_EXITSIZEMOVE}));
    EXPECT_EQ(RectOf(h).left, 300);
    EXPECT_EQ(RectOf(h).top, 40);
    EXPECT_EQ(world.Presenter().Find(win::WindowIdOf(h))->rect, (display::Rect{300, 40, 1100, 550}));

    // A WM_MOVING handler that keeps the window below y = 100 wins: the
    // presenter is told where the window system put it, and asks the
    // desktop for that.
    SetHandler([](HWND, UINT m, WPARAM, LPARAM lParam, LRESULT&) {
        if (m == WM_MOVING) {
            auto* r = reinterpret_cast<RECT*>(lParam);
            OffsetRect(r, 0, std::max<LONG>(0, 100 - r->top));
        }
        return false;
    });
    Desktop().UserMovedWindow(win::WindowIdOf(h), {20, 10});
    EXPECT_EQ(world.Presenter().Find(win::WindowIdOf(h))->rect, (display::Rect{20, 100, 820, 610}));
}

TEST_F(DesktopActions, ASizeOfTheDesktopIsAUsersSizeWithinTheTrackingLimits)
{
    HWND sizable = MakeTopLevel(kCaptioned, {100, 100, 500, 400});
    HWND fixed = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 800, 510});
    world.Pump();
    ClearLog();
    std::vector<WPARAM> edges;
    SetHandler([&](HWND, UINT m, WPARAM wParam, LPARAM, LRESULT&) {
        if (m == WM_SIZING)
            edges.push_back(wParam);
        return false;
    });
    struct Case {
        display::Rect to;
        RECT expected;
        WPARAM edge;
        const char* what;
    };
    const int minW = GetSystemMetrics(SM_CXMIN);
    const int minH = GetSystemMetrics(SM_CYMIN);
    for (const Case& c : {
             Case{{100, 100, 700, 500}, {100, 100, 700, 500}, WMSZ_BOTTOMRIGHT, "grown at the bottom right"},
             Case{{50, 100, 700, 500}, {50, 100, 700, 500}, WMSZ_LEFT, "the left edge"},
             Case{{50, 60, 700, 500}, {50, 60, 700, 500}, WMSZ_TOP, "the top edge"},
             Case{{600, 60, 700, 500}, {700 - minW, 60, 700, 500}, WMSZ_LEFT, "past the minimum from the left"},
             Case{{0, 0, 10, 10}, {0, 0, minW, minH}, WMSZ_BOTTOMRIGHT, "moved and shrunk past the minimum"},
             Case{{0, 0, minW + 10, minH}, {0, 0, minW + 10, minH}, WMSZ_RIGHT, "the right edge"},
         }) {
        edges.clear();
        Desktop().UserResizedWindow(win::WindowIdOf(sizable), c.to);
        const RECT r = RectOf(sizable);
        EXPECT_TRUE(EqualRect(&r, &c.expected))
            << c.what << ": " << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
        ASSERT_EQ(edges.size(), 1u) << c.what;
        EXPECT_EQ(edges[0], c.edge) << c.what;
    }
    EXPECT_EQ(Of(sizable, WM_ENTERSIZEMOVE).size(), Of(sizable, WM_EXITSIZEMOVE).size());

    // Without a sizing frame only the move stands: the window keeps its
    // size and the presenter asks the desktop for it again.
    Desktop().UserResizedWindow(win::WindowIdOf(fixed), {40, 30, 1640, 1050});
    EXPECT_EQ(world.Presenter().Find(win::WindowIdOf(fixed))->rect, (display::Rect{40, 30, 840, 540}));
    EXPECT_TRUE(Of(fixed, WM_SIZING).empty());
}

TEST_F(DesktopActions, StateChangesOfTheDesktopAreSystemCommands)
{
    HWND h = MakeTopLevel(kCaptioned, {100, 100, 500, 400});
    HWND skinned = MakeTopLevel(WS_POPUP | WS_VISIBLE | WS_SYSMENU | WS_MINIMIZEBOX, {0, 0, 800, 510});
    world.Pump();
    ClearLog();
    const auto id = win::WindowIdOf(h);
    const auto commands = [&](HWND w) {
        std::vector<WPARAM> seen;
        for (const Seen& s : Of(w, WM_SYSCOMMAND))
            seen.push_back(s.wParam & 0xFFF0);
        return seen;
    };

    Desktop().UserMaximizedWindow(id);
    EXPECT_TRUE(IsZoomed(h));
    EXPECT_EQ(world.Presenter().Find(id)->state, display::ShowState::Maximized);
    EXPECT_EQ(world.Presenter().Find(id)->rect, world.Presenter().WorkArea());
    // The desktop puts the maximized window elsewhere: it stays maximized there.
    Desktop().UserResizedWindow(id, {0, 20, 1280, 984});
    EXPECT_TRUE(IsZoomed(h));
    EXPECT_EQ(RectOf(h).top, 20);
    Desktop().UserRestoredWindow(id);
    EXPECT_FALSE(IsZoomed(h));
    EXPECT_EQ(RectOf(h).left, 100) << "un-maximized to where it was";
    Desktop().UserMinimizedWindow(id);
    EXPECT_TRUE(IsIconic(h));
    Desktop().UserMovedWindow(id, {5, 5});  // the desktop's word on a minimized window is not the user's
    Desktop().UserRestoredWindow(id);
    EXPECT_FALSE(IsIconic(h));
    EXPECT_EQ(RectOf(h).left, 100);
    Desktop().UserRestoredWindow(id);  // already restored: nothing
    EXPECT_EQ(commands(h), (std::vector<WPARAM>{SC_MAXIMIZE, SC_RESTORE, SC_MINIMIZE, SC_RESTORE}));

    // A window without a maximize box refuses the desktop's maximize.
    Desktop().UserMaximizedWindow(win::WindowIdOf(skinned));
    EXPECT_FALSE(IsZoomed(skinned));
    EXPECT_TRUE(commands(skinned).empty());
    EXPECT_EQ(world.Presenter().Find(win::WindowIdOf(skinned))->state, display::ShowState::Normal);
}

}  // namespace

// The desktop's monitors change while the windows exist: each top-level
// window, hidden or owned, learns it once per change with the primary
// monitor's new size; a child window does not.
TEST_F(DesktopActions, AChangeOfTheMonitorsSendsEveryTopLevelWindowTheDisplayChange)
{
    HWND shown = MakeTopLevel(WS_POPUP | WS_VISIBLE, {100, 100, 900, 610});
    HWND hidden = MakeTopLevel(WS_POPUP, {0, 0, 300, 200});
    HWND owned = MakeTopLevel(kCaptioned, {200, 200, 600, 500}, shown);
    HWND child = MakeChild(shown, 1, {0, 0, 50, 50});
    world.Pump();
    ClearLog();
    world.Presenter().SetScreen(1600, 900, {0, 0, 1600, 860});
    world.Presenter().SetOtherMonitors({{{1600, 0, 2880, 1024}, {1600, 0, 2880, 1024}}});
    std::vector<std::pair<HWND, LPARAM>> seen;
    for (const Seen& s : Log()) {
        if (s.message == WM_DISPLAYCHANGE) {
            EXPECT_EQ(s.wParam, 32u);
            seen.emplace_back(s.hwnd, s.lParam);
        }
    }
    const LPARAM size = MAKELPARAM(1600, 900);
    for (HWND h : {shown, hidden, owned})
        EXPECT_EQ(std::count(seen.begin(), seen.end(), std::pair(h, size)), 2) << "one per change";
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == child; }), 0);
    EXPECT_EQ(seen.size(), 6u);
}
