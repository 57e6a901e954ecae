/*
 * Minimizes windows on a desktop that does not list minimized ones and checks the small title bars
 * that stand in for them. The bars are real top-level windows of a class of their own, so the
 * tests find them by walking the z-order. They compare three views of a bar: its window rectangle,
 * what the presenter holds for it and the pixels of the composed screen. Mouse input goes to
 * screen positions inside a bar, and its effect is read from the log of the minimized window. The
 * last test leaves the presenter's setting alone and expects no bar.
 */
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/user/WinUser.h"
#include "platform/win/user/WindowSystem.h"
#include "tests/win/WinTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace wintest;

namespace {

constexpr DWORD kCaptioned = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
// The default work area: (0, 0)-(1280, 984).
constexpr int kWorkBottom = 984;

// A desktop with no way back to a minimized window of its own.
class MinimizedTitleBar : public WindowSystemTest {
protected:
    // Set before the test body makes any window, so every minimize in these tests happens under
    // this setting.
    MinimizedTitleBar() { world.Presenter().SetShowsMinimizedWindows(false); }

    // The window system's minimized title bars, topmost first.
    static std::vector<HWND> Bars()
    {
        // Starts at the top of the desktop's children and follows the z-order down. Bars are told
        // from the test's own windows by class name alone. The result is a snapshot: its handles
        // go stale once a window is restored, hidden or destroyed.
        std::vector<HWND> bars;
        for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
            WCHAR name[64] = {};
            GetClassNameW(h, name, 64);
            if (std::u16string(name) == u"MinimizedTitleBar") {
                bars.push_back(h);
            }
        }
        return bars;
    }

    // In screen coordinates. A window the presenter does not know gives an empty rectangle, so a
    // comparison fails instead of a null pointer being read.
    RECT PresentedRect(HWND h)
    {
        const display::PresentedWindow* p = world.Presenter().Find(win::WindowIdOf(h));
        return p ? RECT{p->rect.left, p->rect.top, p->rect.right, p->rect.bottom} : RECT{};
    }

    // Pixels of the composed screen inside `r` that are neither of the two colours.
    int InkPixels(const RECT& r, std::uint32_t face, std::uint32_t edge)
    {
        // One capture serves the whole scan, so all pixels belong to the same moment. `r` must lie
        // on the screen; its right and bottom edges are exclusive.
        const display::Screenshot shot = world.CaptureScreen();
        int ink = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                const std::uint32_t v = shot.At(x, y);
                // The comparison adds 0 or 1. Pixels that blend text with the face colour count as
                // ink too, so the number depends on the font and is only good for "some" or
                // "none".
                ink += v != face && v != edge;
            }
        }
        return ink;
    }

    // The title is set while the window is still in its normal state, so a bar made by a later
    // minimize has it from the start.
    HWND MakeTitled(const char16_t* title, const RECT& r, HWND owner = nullptr)
    {
        HWND h = MakeTopLevel(kCaptioned, r, owner);
        SetWindowTextW(h, title);
        return h;
    }
};

bool Equal(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

TEST_F(MinimizedTitleBar, AMinimizedWindowGetsABarAtTheBottomLeftOfTheWorkAreaWithItsTitle)
{
    // Made first, so `h` is the active window when it is minimized and the activation has
    // somewhere to go. Were it to go to the bar, the check on GetActiveWindow below would show it.
    HWND other = MakeTitled(u"other", {600, 100, 900, 300});
    HWND h = MakeTitled(u"Quorvane", {100, 100, 500, 400});
    ShowWindow(h, SW_MINIMIZE);
    world.Pump();
    EXPECT_TRUE(IsIconic(h)) << "the window itself stays minimized";
    EXPECT_TRUE(IsWindowVisible(h));
    const std::vector<HWND> bars = Bars();
    ASSERT_EQ(bars.size(), 1u);
    HWND bar = bars[0];
    // The bar stands on the bottom edge of the work area, not of the screen. Its size comes from
    // the system metrics, so the test holds whatever they are.
    const RECT expected{0, kWorkBottom - GetSystemMetrics(SM_CYMINIMIZED), GetSystemMetrics(SM_CXMINIMIZED),
                        kWorkBottom};
    RECT r{};
    GetWindowRect(bar, &r);
    EXPECT_TRUE(Equal(r, expected));
    EXPECT_TRUE(Equal(PresentedRect(bar), expected)) << "the presenter shows it there";
    EXPECT_TRUE(world.Presenter().Find(win::WindowIdOf(bar))->desktopPart) << "and keeps it from a window manager";
    EXPECT_TRUE(IsWindowVisible(bar));
    EXPECT_EQ(GetActiveWindow(), other) << "the bar never takes the activation";
    EXPECT_FALSE(win::HasTaskbarButton(bar));
    EXPECT_EQ(GetWindow(bar, GW_OWNER), nullptr);

    // The title is drawn after the icon's place; a window without one
    // leaves the same place bare.
    const display::Screenshot shot = world.CaptureScreen();
    // Both reference colours are sampled from the bar itself: the corner pixel is the edge, and a
    // pixel two in from both sides is the face. The test therefore depends on no fixed colours.
    const std::uint32_t edge = shot.At(expected.left, expected.top);
    const std::uint32_t face = shot.At(expected.left + 2, expected.top + 2);
    // Leaves out the 24 pixels at the left that are kept for the icon and the one-pixel edge on
    // the other sides, so only title text can count as ink.
    const RECT titleArea{expected.left + 24, expected.top + 1, expected.right - 1, expected.bottom - 1};
    EXPECT_GT(InkPixels(titleArea, face, edge), 20);
    // The window is still minimized, so this change has to reach the existing bar. Zero ink
    // afterwards also shows that the pixels counted before were the title and nothing else.
    SetWindowTextW(h, u"");
    world.Pump();
    EXPECT_EQ(InkPixels(titleArea, face, edge), 0) << "a new title is drawn again";
}

TEST_F(MinimizedTitleBar, AClickRestoresTheWindowThroughItsSystemCommandAndTheBarGoes)
{
    const RECT normal{100, 100, 500, 400};
    HWND h = MakeTitled(u"Quorvane", normal);
    ShowWindow(h, SW_MINIMIZE);
    world.Pump();
    ASSERT_EQ(Bars().size(), 1u);
    // Row 974, which together with x = 50 falls inside the first bar at the left end of the work
    // area.
    const int y = kWorkBottom - 10;

    // Pressed on the bar and let go elsewhere: no click.
    world.Press(50, y);
    world.Pump();
    world.Release(400, 300);
    world.Pump();
    EXPECT_TRUE(IsIconic(h));
    EXPECT_TRUE(Of(h, WM_SYSCOMMAND).empty());

    // Drops the messages of the minimize and of the abandoned press, so the order collected below
    // starts with the click.
    ClearLog();
    world.Click(50, y);
    world.Pump();
    EXPECT_FALSE(IsIconic(h));
    EXPECT_TRUE(Bars().empty());
    RECT r{};
    GetWindowRect(h, &r);
    EXPECT_TRUE(Equal(r, normal));
    EXPECT_EQ(GetActiveWindow(), h);
    // The command first, then the restore it makes, then the activation.
    std::vector<UINT> order;
    for (const Seen& s : Log()) {
        if (s.hwnd != h) {
            continue;
        }
        if (s.message == WM_SYSCOMMAND) {
            // The low four bits of a WM_SYSCOMMAND wParam are used by the system and have to be
            // masked off before comparing.
            EXPECT_EQ(s.wParam & 0xFFF0, static_cast<WPARAM>(SC_RESTORE));
        }
        // Repeats in a row are folded into one, since a restore may report its size more than
        // once. A message that comes back later still shows: command, size, activate, size would
        // give four entries and fail.
        if ((s.message == WM_SYSCOMMAND || s.message == WM_SIZE || s.message == WM_ACTIVATE) &&
            (order.empty() || order.back() != s.message)) {
            order.push_back(s.message);
        }
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_SYSCOMMAND, WM_SIZE, WM_ACTIVATE}));
    ASSERT_FALSE(Of(h, WM_SIZE).empty());
    EXPECT_EQ(Of(h, WM_SIZE).back().wParam, static_cast<WPARAM>(SIZE_RESTORED));
}

TEST_F(MinimizedTitleBar, AWindowThatHandlesTheCommandItselfDecidesWhatTheClickDoes)
{
    HWND h = MakeTitled(u"Quorvane", {100, 100, 500, 400});
    // Returning true marks the message as handled, so the default processing that would restore
    // the window never sees SC_RESTORE. Everything else is declined and runs as usual.
    SetHandler([h](HWND hwnd, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        result = 0;
        return hwnd == h && message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_RESTORE;
    });
    ShowWindow(h, SW_MINIMIZE);
    world.Pump();
    world.Click(50, kWorkBottom - 10);
    world.Pump();
    EXPECT_EQ(Of(h, WM_SYSCOMMAND).size(), 1u);
    EXPECT_TRUE(IsIconic(h)) << "the handler kept it minimized";
    EXPECT_EQ(Bars().size(), 1u);
}

TEST_F(MinimizedTitleBar, OwnedWindowsHiddenWithTheirOwnerGetNoBarAndComeBackWithIt)
{
    HWND owner = MakeTitled(u"owner", {100, 100, 500, 400});
    HWND owned = MakeTitled(u"owned", {150, 150, 400, 300}, owner);
    ShowWindow(owner, SW_MINIMIZE);
    world.Pump();
    EXPECT_FALSE(IsWindowVisible(owned));
    ASSERT_EQ(Bars().size(), 1u) << "the owner's only";
    world.Click(50, kWorkBottom - 10);
    world.Pump();
    EXPECT_FALSE(IsIconic(owner));
    EXPECT_TRUE(IsWindowVisible(owned));
    EXPECT_TRUE(Bars().empty());

    // An owned window minimized on its own has a bar, which goes when its
    // owner's minimize hides it, and comes again when the owner returns.
    ShowWindow(owned, SW_MINIMIZE);
    // Checked without a Pump: the bar is there by the time ShowWindow returns.
    EXPECT_EQ(Bars().size(), 1u);
    ShowWindow(owner, SW_MINIMIZE);
    EXPECT_EQ(Bars().size(), 1u) << "the owner's, in the place the owned window's left";
    ShowWindow(owner, SW_RESTORE);
    // The owned window comes back in the state it was hidden in. Its own bar returns as the
    // owner's goes, so the count is one again.
    EXPECT_TRUE(IsIconic(owned));
    EXPECT_EQ(Bars().size(), 1u);
}

TEST_F(MinimizedTitleBar, BarsLineUpSideBySideOnTheMonitorOfTheirWindowAndReuseFreedPlaces)
{
    // Its work area ends at 1000 while the first monitor's ends at 984, so a row placed by the
    // wrong monitor's work area would be caught.
    const display::Rect secondWork{1280, 30, 2560, 1000};
    world.Presenter().SetOtherMonitors({{{1280, 0, 2560, 1024}, secondWork}});
    const int cx = GetSystemMetrics(SM_CXMINIMIZED);
    const int cy = GetSystemMetrics(SM_CYMINIMIZED);
    HWND a = MakeTitled(u"a", {100, 100, 500, 400});
    HWND b = MakeTitled(u"b", {200, 100, 600, 400});
    HWND c = MakeTitled(u"c", {300, 100, 700, 400});
    HWND far = MakeTitled(u"far", {1500, 100, 1900, 400});
    // The bars' top-left corners, left to right and monitor by monitor.
    auto corners = [] {
        std::vector<std::pair<LONG, LONG>> out;
        for (HWND bar : Bars()) {
            RECT r{};
            GetWindowRect(bar, &r);
            EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMINIMIZED));
            out.emplace_back(r.left, r.top);
        }
        // Bars() follows the z-order, which changes with every minimize. Sorting by left and then
        // top makes the results comparable by place: `all[0]` to `all[2]` are the first monitor's
        // row and `all[3]` is on the second.
        std::sort(out.begin(), out.end());
        return out;
    };
    for (HWND h : {a, b, c, far}) {
        ShowWindow(h, SW_MINIMIZE);
    }
    const std::vector<std::pair<LONG, LONG>> all = corners();
    ASSERT_EQ(all.size(), 4u);
    const LONG row = kWorkBottom - cy;
    EXPECT_EQ(all[0], (std::pair<LONG, LONG>{0, row}));
    // The first bar is at 0, so the second one's left edge is the distance between bars. It is
    // measured, not assumed: a gap of 0 to 7 pixels passes, and the third bar must then keep the
    // same distance.
    const LONG pitch = all[1].first;
    EXPECT_GE(pitch, cx) << "beside the first, not over it";
    EXPECT_LT(pitch, cx + 8);
    EXPECT_EQ(all[1].second, row);
    EXPECT_EQ(all[2], (std::pair<LONG, LONG>{2 * pitch, row}));
    EXPECT_EQ(all[3], (std::pair<LONG, LONG>{secondWork.left, secondWork.bottom - cy}))
        << "a window of the second monitor starts a row there";

    ShowWindow(b, SW_RESTORE);
    // The middle place stays open. Moving `c` up into it would give `all[1]` here.
    EXPECT_EQ(corners(), (std::vector<std::pair<LONG, LONG>>{all[0], all[2], all[3]}))
        << "the others stay where they are";
    ShowWindow(b, SW_MINIMIZE);
    EXPECT_EQ(corners(), all) << "the freed place is taken again";
}

TEST_F(MinimizedTitleBar, AFullRowGoesOnAboveIt)
{
    // Room for two bars side by side, not three.
    world.SetScreen(400, 600, {0, 0, 400, 560});
    std::vector<RECT> bars;
    for (int i = 0; i < 3; ++i) {
        ShowWindow(MakeTitled(u"w", {10, 10, 200, 200}), SW_MINIMIZE);
        RECT r{};
        // The topmost bar is taken to be the one just made, so `bars` ends up in order of
        // creation.
        GetWindowRect(Bars()[0], &r);
        bars.push_back(r);
    }
    EXPECT_EQ(bars[0].left, 0);
    EXPECT_EQ(bars[0].bottom, 560);
    EXPECT_GT(bars[1].left, bars[0].left);
    EXPECT_EQ(bars[1].bottom, 560);
    EXPECT_EQ(bars[2].left, 0) << "the third starts a row of its own";
    // Rows grow upwards while y grows downwards, so the third bar's bottom may touch the first
    // row's top but not pass it.
    EXPECT_LE(bars[2].bottom, bars[0].top);
}

TEST_F(MinimizedTitleBar, TheBarGoesWhenTheWindowIsRestoredMaximizedHiddenOrDestroyed)
{
    // `leave` is a plain function pointer, so the lambdas in the table can capture nothing and get
    // the window as their argument. `stillIconic` is what IsIconic must say afterwards: hiding
    // keeps the minimized state, and a destroyed handle is never iconic.
    struct Case {
        const char* what;
        void (*leave)(HWND);
        bool stillIconic;
    };
    const Case cases[] = {
        {"restored", [](HWND h) { ShowWindow(h, SW_RESTORE); }, false},
        {"maximized", [](HWND h) { ShowWindow(h, SW_MAXIMIZE); }, false},
        {"hidden", [](HWND h) { ShowWindow(h, SW_HIDE); }, true},
        {"destroyed", [](HWND h) { DestroyWindow(h); }, false},
    };
    for (const Case& c : cases) {
        HWND h = MakeTitled(u"Quorvane", {100, 100, 500, 400});
        ShowWindow(h, SW_MINIMIZE);
        ASSERT_EQ(Bars().size(), 1u) << c.what;
        // Taken before the bar goes, since Bars() cannot name it afterwards and the checks below
        // need the old handle.
        const HWND bar = Bars()[0];
        c.leave(h);
        EXPECT_TRUE(Bars().empty()) << c.what;
        EXPECT_FALSE(IsWindow(bar)) << c.what;
        EXPECT_EQ(world.Presenter().Find(win::WindowIdOf(bar)), nullptr) << c.what << ": gone from the screen";
        EXPECT_EQ(IsIconic(h) != FALSE, c.stillIconic) << c.what;
        if (c.stillIconic) {
            ShowWindow(h, SW_SHOWMINNOACTIVE);
            EXPECT_EQ(Bars().size(), 1u) << c.what << ": shown minimized again";
        }
        // Each round expects exactly one bar, so no window may be left over from the round before.
        // In the "destroyed" case the handle is already dead and the call merely fails.
        DestroyWindow(h);
    }
}

TEST_F(MinimizedTitleBar, ARightClickOpensTheWindowsSystemMenuWhoseCommandsGoToTheWindow)
{
    HWND h = MakeTitled(u"Quorvane", {100, 100, 500, 400});
    ShowWindow(h, SW_MINIMIZE);
    world.Pump();
    ASSERT_EQ(Bars().size(), 1u);
    const HWND bar = Bars()[0];
    world.Click(60, kWorkBottom - 10, display::MouseButton::Right);
    world.Pump();
    const auto& menu = world.Presenter().SystemMenuShown();
    ASSERT_TRUE(menu.has_value());
    EXPECT_EQ(menu->window, win::WindowIdOf(bar)) << "shown over the bar, which is on the screen";
    EXPECT_EQ(menu->at, (display::Point{60, kWorkBottom - 10}));
    // The flags start at opposite values. One enabled restore entry is enough to set the first,
    // while any enabled minimize entry clears the second, so a menu without a minimize entry would
    // pass as well.
    bool restore = false;
    bool minimize = true;
    for (const display::MenuEntry& e : menu->entries) {
        restore |= e.commandId == SC_RESTORE && e.enabled;
        minimize &= !(e.commandId == SC_MINIMIZE && e.enabled);
    }
    EXPECT_TRUE(restore) << "the window's menu as it is minimized";
    EXPECT_TRUE(minimize);
    ClearLog();
    // The item is chosen on the bar, the window the menu was shown over, yet the command has to
    // arrive at `h`.
    world.ChooseSystemMenuItem(bar, SC_CLOSE);
    world.Pump();
    ASSERT_EQ(Of(h, WM_SYSCOMMAND).size(), 1u);
    EXPECT_EQ(Of(h, WM_SYSCOMMAND)[0].wParam, static_cast<WPARAM>(SC_CLOSE));
    EXPECT_FALSE(IsWindow(h)) << "closed by its default processing";
    EXPECT_TRUE(Bars().empty());
}

TEST(MinimizedTitleBarOnADesktopThatListsMinimizedWindows, NoBarAppears)
{
    // Uses a world of its own because the fixture would switch the listing of minimized windows
    // off. The window class therefore has to be registered by hand before the first MakeTopLevel.
    test::HeadlessWorld world;
    RegisterTestClass();
    HWND h = MakeTopLevel(kCaptioned, {100, 100, 500, 400});
    const std::size_t windowsBefore = world.Presenter().ZOrder().size();
    ShowWindow(h, SW_MINIMIZE);
    world.Pump();
    EXPECT_TRUE(IsIconic(h));
    // Counts all windows instead of looking for the bar's class, so an extra window of any kind
    // would be noticed.
    EXPECT_EQ(world.Presenter().ZOrder().size(), windowsBefore);
    EXPECT_EQ(world.Presenter().Find(win::WindowIdOf(h))->state, display::ShowState::Minimized);
}

}  // namespace
