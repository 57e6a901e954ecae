/*
 * Checks how showing, hiding, minimizing and restoring change a window, the windows it owns and
 * the activation. The tests call ShowWindow and its relatives and look at the result at once,
 * without running a message loop, so these changes and their messages have to happen inside the
 * calls. State is read through the Win32 queries, and the order and arguments of messages come
 * from the fixture's log. That log is cleared right before a step whose messages are to be counted
 * exactly.
 */
#include "platform/win/user/WinUser.h"
#include "platform/win/user/WindowSystem.h"
#include "tests/win/WinTestSupport.h"

#include <gtest/gtest.h>

using namespace wintest;

namespace {

class ShowState : public WindowSystemTest {};

// Folds both arguments of WM_SHOWWINDOW into one number: the status in lParam, plus 100 if the
// window is being shown. An explicit hide is 0, an explicit show is 100, and a return with the
// owner is 100 + SW_PARENTOPENING.
std::vector<LPARAM> ShowWindowStatuses(HWND h)
{
    std::vector<LPARAM> out;
    for (const Seen& s : Of(h, WM_SHOWWINDOW)) {
        out.push_back(s.wParam ? s.lParam + 100 : s.lParam);
    }
    return out;
}

TEST_F(ShowState, OwnedWindowsHideWithTheMinimizedOwnerAndOnlyVisibleOnesReturn)
{
    HWND owner = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 300, 300});
    HWND shown = MakeTopLevel(WS_POPUP | WS_VISIBLE, {10, 10, 50, 50}, owner);
    HWND hidden = MakeTopLevel(WS_POPUP, {10, 10, 50, 50}, owner);
    ClearLog();
    ShowWindow(owner, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(owner));
    EXPECT_FALSE(IsWindowVisible(shown));
    EXPECT_EQ(ShowWindowStatuses(shown), (std::vector<LPARAM>{SW_PARENTCLOSING}));
    // It was hidden already, so the owner's minimize must neither tell it anything nor mark it for
    // return.
    EXPECT_TRUE(ShowWindowStatuses(hidden).empty());
    ClearLog();
    ShowWindow(owner, SW_RESTORE);
    EXPECT_FALSE(IsIconic(owner));
    EXPECT_TRUE(IsWindowVisible(shown));
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_EQ(ShowWindowStatuses(shown), (std::vector<LPARAM>{100 + SW_PARENTOPENING}));
    // Hidden explicitly while the owner was minimized: stays hidden on restore.
    ShowWindow(owner, SW_MINIMIZE);
    // The window is already invisible at this point, yet the call still counts: it cancels the
    // return that the owner's restore would bring.
    ShowWindow(shown, SW_HIDE);
    ShowWindow(owner, SW_RESTORE);
    EXPECT_FALSE(IsWindowVisible(shown));
}

TEST_F(ShowState, TaskbarButtonsFollowVisibilityOwnershipAndAppWindow)
{
    // `show` is the command given after a plain SW_SHOW, and `button` is whether the taskbar
    // should then list the window.
    struct Case {
        const char* what;
        bool owned;
        DWORD exStyle;
        int show;
        bool button;
    };
    const Case cases[] = {
        {"unowned shown", false, 0, SW_SHOW, true},
        {"unowned minimized", false, 0, SW_SHOWMINIMIZED, true},
        {"unowned hidden", false, 0, SW_HIDE, false},
        {"owned shown", true, 0, SW_SHOW, false},
        {"owned app window shown", true, WS_EX_APPWINDOW, SW_SHOW, true},
        {"owned app window minimized", true, WS_EX_APPWINDOW, SW_SHOWMINIMIZED, true},
        {"owned app window hidden", true, WS_EX_APPWINDOW, SW_HIDE, false},
    };
    // Never shown itself: for the button only the fact of being owned matters, not the owner's
    // state.
    HWND owner = MakeTopLevel(WS_POPUP, {0, 0, 10, 10});
    for (const Case& c : cases) {
        HWND h = MakeTopLevel(WS_POPUP, {0, 0, 100, 100}, c.owned ? owner : nullptr, c.exStyle);
        // Shown first in every case, so hiding and minimizing are real changes that have to take
        // an existing button away or keep it.
        ShowWindow(h, SW_SHOW);
        ShowWindow(h, c.show);
        EXPECT_EQ(win::HasTaskbarButton(h), c.button) << c.what;
        const auto* presented = world.Presenter().Find(win::WindowIdOf(h));
        ASSERT_NE(presented, nullptr);
        // The same answer has to reach the presenter, which still knows the window while it is
        // hidden.
        EXPECT_EQ(presented->taskbar, c.button) << c.what << " (presenter)";
        DestroyWindow(h);
    }
}

TEST_F(ShowState, ShowWindowSequencesAndResults)
{
    HWND h = MakeTopLevel(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, {100, 100, 500, 400});
    ClearLog();
    // The result is whether the window was visible before the call, not whether the call worked.
    EXPECT_FALSE(ShowWindow(h, SW_SHOW)) << "was hidden";
    EXPECT_TRUE(ShowWindow(h, SW_SHOW)) << "was visible";
    EXPECT_EQ(ShowWindowStatuses(h), (std::vector<LPARAM>{100})) << "only the first show says so";
    EXPECT_EQ(GetActiveWindow(), h);
    EXPECT_EQ(GetFocus(), h);

    ShowWindow(h, SW_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(h));
    RECT r{};
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 1280);
    // Exactly the work area: the sizing frame does not hang over its edges, although the window
    // has WS_THICKFRAME.
    EXPECT_EQ(r.bottom, 984) << "maximized to the work area";
    auto sizes = Of(h, WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().wParam, static_cast<WPARAM>(SIZE_MAXIMIZED));

    ShowWindow(h, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(h));
    EXPECT_TRUE(IsWindowVisible(h));
    ShowWindow(h, SW_RESTORE);
    EXPECT_TRUE(IsZoomed(h)) << "restoring a window minimized from maximized maximizes it";
    // The first restore only undid the minimize, so a second one is needed to get back from
    // maximized to the normal rectangle given at creation.
    ShowWindow(h, SW_RESTORE);
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.bottom, 400);
    ClearLog();
    EXPECT_TRUE(ShowWindow(h, SW_HIDE));
    EXPECT_FALSE(ShowWindow(h, SW_HIDE));
    EXPECT_EQ(ShowWindowStatuses(h), (std::vector<LPARAM>{0}));
    // There is no other window to take the activation, so none is active.
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(ShowState, IsWindowVisibleNeedsEveryAncestorVisible)
{
    HWND top = MakeTopLevel(WS_POPUP, {0, 0, 100, 100});
    HWND child = MakeChild(top, 1, {0, 0, 10, 10});
    // The child's own visible style is set, as showing only `top` makes it visible below; until
    // then the hidden parent decides.
    EXPECT_FALSE(IsWindowVisible(child));
    ShowWindow(top, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(child));
    ShowWindow(child, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(child));
}

TEST_F(ShowState, MinimizingTheActiveWindowActivatesTheNextAndOwnedStayAbove)
{
    HWND a = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND b = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND owned = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50}, a);
    EXPECT_EQ(GetActiveWindow(), owned);
    // Brings `a` forward without passing its owned window: the order becomes `owned`, `a`, `b`.
    SetActiveWindow(a);
    EXPECT_EQ(GetTopWindow(nullptr), owned) << "activating the owner raises its owned window with it";
    EXPECT_EQ(GetWindow(owned, GW_HWNDNEXT), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    ClearLog();
    ShowWindow(a, SW_MINIMIZE);
    // `owned` stood above `a`, but it is hidden together with its minimized owner, so the
    // activation passes it by and goes to `b`.
    EXPECT_EQ(GetActiveWindow(), b);
    ASSERT_EQ(Of(b, WM_ACTIVATE).size(), 1u);
    EXPECT_EQ(LOWORD(Of(b, WM_ACTIVATE)[0].wParam), WA_ACTIVE);
    // For WM_ACTIVATE, lParam names the window on the other side of the change, here the one
    // losing the activation.
    EXPECT_EQ(reinterpret_cast<HWND>(Of(b, WM_ACTIVATE)[0].lParam), a);
    EXPECT_EQ(LOWORD(Of(a, WM_ACTIVATE)[0].wParam), WA_INACTIVE);
    // Asks for the very bottom, below `b` and `a`; the window may sink only as far as directly
    // above its owner.
    SetWindowPos(owned, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindow(owned, GW_HWNDNEXT), a) << "an owned window never goes below its owner";
}

TEST_F(ShowState, ActivationMessagesAndActivateApp)
{
    HWND a = MakeTopLevel(WS_POPUP, {0, 0, 100, 100});
    ShowWindow(a, SW_SHOW);
    std::vector<UINT> order;
    for (const Seen& s : Log()) {
        // Keeps only the four messages whose order matters. The log is not cleared after creation,
        // so the exact comparison also shows that making the hidden window sent none of them.
        if (s.hwnd == a && (s.message == WM_ACTIVATEAPP || s.message == WM_NCACTIVATE || s.message == WM_ACTIVATE ||
                            s.message == WM_SETFOCUS)) {
            order.push_back(s.message);
        }
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}));
}

}  // namespace
