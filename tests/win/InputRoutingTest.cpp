/*
 * Feeds mouse and system menu input into the test world and checks which window receives which
 * message, and how a drag moves or sizes it. Presses and clicks wait in the queue until Pump()
 * retrieves them and the window's handler runs, which may in turn post a caption press that starts
 * a move. Once a move or size is running, mouse input changes the window without another Pump().
 * The message log is shared by all windows and keeps growing, so tests clear it before the step
 * whose messages they count.
 */
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/user/WinUser.h"
#include "platform/win/user/WindowSystem.h"
#include "tests/win/WinTestSupport.h"

#include <gtest/gtest.h>

using namespace wintest;

namespace {

class InputRouting : public WindowSystemTest {};

TEST_F(InputRouting, APressInARegionHoleReachesTheWindowBeneath)
{
    HWND below = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 400, 400});
    HWND above = MakeTopLevel(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
    // Region coordinates are relative to the window's corner. The shape is the whole 200 x 200
    // window less its middle 100 x 100, so on the screen the hole runs from (150, 150) to (250,
    // 250).
    HRGN shape = CreateRectRgn(0, 0, 200, 200);
    HRGN hole = CreateRectRgn(50, 50, 150, 150);
    CombineRgn(shape, shape, hole, RGN_DIFF);
    // CombineRgn has written the difference into `shape`, so `hole` is no longer needed. `shape`
    // is not deleted here, since a region passed to SetWindowRgn successfully belongs to the
    // system from then on.
    DeleteObject(hole);
    ASSERT_TRUE(SetWindowRgn(above, shape, TRUE));
    world.Pump();
    ClearLog();
    world.Click(110, 110);  // (10, 10) in the shaped window: inside the shape
    world.Pump();
    EXPECT_EQ(GetActiveWindow(), above);
    world.Click(200, 200);  // (100, 100): inside the hole
    world.Pump();
    ASSERT_EQ(Of(below, WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(Of(below, WM_LBUTTONDOWN)[0].lParam), 200);
    ASSERT_EQ(Of(above, WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(Of(above, WM_LBUTTONDOWN)[0].lParam), 10);
    EXPECT_EQ(GetActiveWindow(), below) << "the press beneath activated that window";
    // The press in the hole activated the other window. Activating this one again puts it back on
    // top, so the last press depends only on the shape being gone.
    SetActiveWindow(above);

    ASSERT_TRUE(SetWindowRgn(above, nullptr, TRUE)) << "null removes the shape";
    ClearLog();
    world.Click(200, 200);
    world.Pump();
    EXPECT_EQ(Of(above, WM_LBUTTONDOWN).size(), 1u);
}

TEST_F(InputRouting, ChildrenTakeTheirPressesUnlessTheyAreTransparent)
{
    HWND top = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
    HWND button = MakeChild(top, 1, {10, 10, 60, 60});
    HWND label = MakeChild(top, 2, {100, 100, 150, 150});
    SetHandler([&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& result) {
        if (h == label && m == WM_NCHITTEST) {
            // HTTRANSPARENT hands the point on to the window underneath in the same thread, here
            // the parent. The press at (120, 120) lies inside the label and still arrives at
            // `top`, in the parent's client coordinates.
            result = HTTRANSPARENT;
            return true;
        }
        return false;
    });
    world.Pump();
    ClearLog();
    world.Click(20, 20);
    world.Click(120, 120);
    world.Pump();
    EXPECT_EQ(Of(button, WM_LBUTTONDOWN).size(), 1u);
    EXPECT_TRUE(Of(label, WM_LBUTTONDOWN).empty());
    ASSERT_EQ(Of(top, WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(Of(top, WM_LBUTTONDOWN)[0].lParam), 120);
}

TEST_F(InputRouting, DoubleClicksNeedTheClassStyleTimeAndDistance)
{
    HWND h = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
    world.Pump();
    struct Case {
        const char* what;
        DWORD gap;
        int dx;
        bool dbl;
    };
    // The cases sit on both sides of each limit: 500 ms still pairs and 501 does not, 2 pixels
    // still pair and 3 do not.
    for (const Case& c : {Case{"quick, same place", 0, 0, true}, Case{"at the time limit", 500, 2, true},
                          Case{"too late", 501, 0, false}, Case{"too far", 0, 3, false}}) {
        world.AdvanceTime(10000);  // nothing pairs with an earlier case
        ClearLog();
        world.Click(50, 50);
        world.AdvanceTime(c.gap);
        world.Click(50 + c.dx, 50);
        world.Pump();
        // In a pair the second press arrives as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN, so a
        // double click counts one of each and two single clicks count two presses.
        EXPECT_EQ(Of(h, WM_LBUTTONDBLCLK).size(), c.dbl ? 1u : 0u) << c.what;
        EXPECT_EQ(Of(h, WM_LBUTTONDOWN).size(), c.dbl ? 1u : 2u) << c.what;
    }
}

TEST_F(InputRouting, CaptureRedirectsTheMouse)
{
    HWND a = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND b = MakeTopLevel(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
    world.Pump();
    SetCapture(a);
    ClearLog();
    // The point lies over `b`, but capture sends both the move and the release to `a`. The x of
    // 250 is beyond the 100 pixels of `a`: captured coordinates are not clipped to the client
    // area.
    world.MoveMouse(250, 50);
    world.Release(250, 50);
    world.Pump();
    ASSERT_EQ(Of(a, WM_MOUSEMOVE).size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(Of(a, WM_MOUSEMOVE)[0].lParam), 250) << "client coordinates of the capturing window";
    EXPECT_EQ(Of(a, WM_LBUTTONUP).size(), 1u);
    EXPECT_TRUE(Of(b, WM_MOUSEMOVE).empty());
    ReleaseCapture();
    // The notice is in the log without a Pump(), because releasing the capture sends it and does
    // not queue it.
    EXPECT_EQ(Of(a, WM_CAPTURECHANGED).size(), 1u);
    ClearLog();
    world.MoveMouse(260, 50);
    world.Pump();
    EXPECT_EQ(Of(b, WM_MOUSEMOVE).size(), 1u);
}

// The skinned windows' drag: a client press answered by posting a caption press.
void DragFromClientPresses()
{
    // The caption press is posted, not sent, so the move starts on a later retrieval and not
    // inside the press handler. Returning false leaves the press to its default handling as well.
    SetHandler([](HWND h, UINT m, WPARAM, LPARAM lParam, LRESULT&) {
        if (m == WM_LBUTTONDOWN) {
            PostMessageW(h, WM_NCLBUTTONDOWN, HTCAPTION, lParam);
        }
        return false;
    });
}

TEST_F(InputRouting, ACaptionPressMovesTheWindowWithTheMouseUntilRelease)
{
    HWND h = MakeTopLevel(WS_POPUP | WS_VISIBLE, {100, 100, 900, 610});
    DragFromClientPresses();
    world.Pump();
    world.Press(150, 120);
    world.Pump();  // the press handler posts the caption press, which starts the move
    world.MoveMouse(170, 150);
    // The press took hold of the window 50 pixels right of and 20 below its corner, and that
    // offset is kept: the mouse at (250, 220) puts the corner at (200, 200), and the release at
    // (260, 230) puts it at (210, 210).
    world.MoveMouse(250, 220);
    RECT r{};
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 200);
    world.Release(260, 230);
    world.MoveMouse(400, 400);
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 210) << "the release position still counts, later moves do not";
    EXPECT_EQ(r.top, 210);
    EXPECT_EQ(r.right - r.left, 800);
    EXPECT_EQ(Of(h, WM_EXITSIZEMOVE).size(), 1u);
}

TEST_F(InputRouting, AMoveStartedAfterTheReleaseFollowsOnlyTheQueuedMouse)
{
    HWND h = MakeTopLevel(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
    DragFromClientPresses();
    world.Pump();
    // The whole drag is queued before the caption press is processed.
    world.Press(150, 120);
    world.MoveMouse(160, 140);
    world.Release(170, 150);
    // The posted caption press is retrieved ahead of the waiting move and release, so the move
    // loop finds both still in the queue. With the hold offset of (50, 20), the release at (170,
    // 150) leaves the corner at (120, 130).
    world.Pump();
    RECT r{};
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.top, 130);
    EXPECT_TRUE(Of(h, WM_LBUTTONUP).empty()) << "the move loop took the release";
    EXPECT_EQ(Of(h, WM_EXITSIZEMOVE).size(), 1u);
    world.MoveMouse(400, 400);
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 120) << "the move is over";
}

TEST_F(InputRouting, NothingMovesWhenTheButtonIsUpBeforeTheCaptionPressIsProcessed)
{
    HWND h = MakeTopLevel(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
    world.Click(150, 120);
    world.Pump();  // press and release retrieved
    // The button is already up when this press is processed. A move begun now would have no
    // release left to end it and the window would follow the mouse, so neither the window system
    // nor the presenter may start one.
    PostMessageW(h, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(50, 20));
    world.Pump();
    world.MoveMouse(400, 400);
    RECT r{};
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_TRUE(Of(h, WM_ENTERSIZEMOVE).empty());
    EXPECT_EQ(world.Presenter().InteractiveMoveRequests(), 0);
}

TEST_F(InputRouting, APresenterThatRunsTheMoveItselfReportsThePosition)
{
    HWND h = MakeTopLevel(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
    DragFromClientPresses();
    // With this setting the window system only asks the presenter to run the move, and mouse input
    // no longer changes the rectangle. The new position arrives through UserMovedWindow.
    world.Presenter().SetMoveHandling(display::MoveHandling::ByPresenter);
    world.Pump();
    world.Press(150, 120);
    world.Pump();
    EXPECT_EQ(world.Presenter().InteractiveMoveRequests(), 1);
    world.MoveMouse(300, 300);  // the window manager moves it, not the window system
    RECT r{};
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 100);
    world.Presenter().Sink()->UserMovedWindow(win::WindowIdOf(h), {40, 50});
    // The position report and the end of the move together must give the window a single
    // WM_EXITSIZEMOVE, not one for each call.
    world.Presenter().Sink()->InteractiveMoveEnded(win::WindowIdOf(h));
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(Of(h, WM_EXITSIZEMOVE).size(), 1u);
}

// A desktop without screen positions names the window each event came to:
// the window above it in the window system's picture, which may be elsewhere
// on the real screen, takes none of it, and a point outside the named
// window hits nothing.
TEST_F(InputRouting, InputNamingItsTopLevelWindowHitsOnlyThatWindow)
{
    HWND below = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 400, 400});
    HWND above = MakeTopLevel(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
    world.Pump();
    ClearLog();
    display::InputSink& sink = *world.Presenter().Sink();
    // Press and release reuse one event, so both name the same top-level window. The counts below
    // add up over the three presses, as the log is not cleared between them.
    const auto press = [&](HWND topLevel, display::Point p) {
        display::InputEvent e;
        e.kind = display::InputEvent::Kind::ButtonDown;
        e.button = display::MouseButton::Left;
        e.screen = p;
        e.topLevel = win::WindowIdOf(topLevel);
        sink.Input(e);
        e.kind = display::InputEvent::Kind::ButtonUp;
        sink.Input(e);
        world.Pump();
    };
    // The point is inside both windows, and by stacking order `above` would take it; the named
    // window wins.
    press(below, {150, 150});
    ASSERT_EQ(Of(below, WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(Of(below, WM_LBUTTONDOWN)[0].lParam), 150);
    EXPECT_TRUE(Of(above, WM_LBUTTONDOWN).empty());
    // (50, 50) is outside `above` but inside `below`. The press must vanish and not fall through,
    // so the count for `below` stays at 1.
    press(above, {50, 50});
    EXPECT_TRUE(Of(above, WM_LBUTTONDOWN).empty());
    EXPECT_EQ(Of(below, WM_LBUTTONDOWN).size(), 1u);
    press(above, {150, 150});
    EXPECT_EQ(Of(above, WM_LBUTTONDOWN).size(), 1u);
}

TEST_F(InputRouting, DraggingTheThickFrameSizesWithSizingMessages)
{
    HWND h = MakeTopLevel(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU, {100, 100, 500, 400});
    RECT seenBeforeStep{};
    SetHandler([&](HWND hwnd, UINT m, WPARAM wParam, LPARAM, LRESULT&) {
        if (m == WM_SIZING) {
            EXPECT_EQ(wParam, static_cast<WPARAM>(WMSZ_RIGHT));
            // Records the rectangle as it stands when the message arrives, so the test can tell
            // that the handler is asked before the window changes.
            GetWindowRect(hwnd, &seenBeforeStep);
        }
        return false;
    });
    world.Pump();
    // The press is 2 pixels inside the edge at 500 and that distance is kept, so a release at 598
    // puts the edge at 600. At y = 250 it is far from the corners, which would size in two
    // directions.
    world.Press(498, 250);  // the right edge
    world.Pump();
    world.MoveMouse(548, 250);
    EXPECT_EQ(seenBeforeStep.right, 500) << "WM_SIZING comes before the step takes effect";
    world.Release(598, 250);
    RECT r{};
    GetWindowRect(h, &r);
    EXPECT_EQ(r.right, 600);
    EXPECT_EQ(r.left, 100);
    world.Press(498 + 100, 250);
    world.Pump();
    // By the mouse alone the right edge would land at 2, left of the window's own left edge at
    // 100. The size stops at the minimum width instead.
    world.Release(0, 250);  // far past the minimum tracking width
    GetWindowRect(h, &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMIN));
}

TEST_F(InputRouting, CaptionButtonsAndSystemMenuPostSystemCommands)
{
    const DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    HWND h = MakeTopLevel(style, {0, 0, 400, 300});
    world.Pump();
    const int frame = GetSystemMetrics(SM_CXDLGFRAME);
    const int button = GetSystemMetrics(SM_CXSIZE);
    const int y = frame + GetSystemMetrics(SM_CYCAPTION) / 2;
    struct Case {
        int x;
        LRESULT hit;
    };
    // The buttons are counted from the right edge inside the frame, each one `button` wide, and
    // each point is a button's centre: half a width in for close, one and a half for maximize, two
    // and a half for minimize. The window sits at (0, 0), so these are screen coordinates too.
    for (const Case& c : {Case{400 - frame - button / 2, HTCLOSE}, Case{400 - frame - button * 3 / 2, HTMAXBUTTON},
                          Case{400 - frame - button * 5 / 2, HTMINBUTTON}, Case{200, HTCAPTION}, Case{200, HTCLIENT},
                          Case{500, HTNOWHERE}}) {
        // x = 200 occurs twice: in the caption's row it hits the caption, and at y = 200 the
        // client area.
        const int py = c.hit == HTCLIENT ? 200 : y;
        EXPECT_EQ(SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(c.x, py)), c.hit) << c.x;
    }
    ClearLog();
    world.Click(400 - frame - button * 5 / 2, y);
    world.Pump();
    EXPECT_TRUE(IsIconic(h)) << "the minimize button";

    HMENU menu = GetSystemMenu(h, FALSE);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 7);
    EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(SC_RESTORE));
    EXPECT_EQ(GetMenuItemID(menu, 6), static_cast<UINT>(SC_CLOSE));
    ASSERT_TRUE(AppendMenuW(menu, MF_SEPARATOR, 0, nullptr));
    // The low four bits of a system command are reserved for the system, so an item added to this
    // menu needs an id with those bits clear, as 0x10 has.
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 0x10, u"About..."));
    WCHAR text[16];
    EXPECT_EQ(GetMenuStringW(menu, 0x10, text, 16, MF_BYCOMMAND), 8);
    ClearLog();
    world.ChooseSystemMenuItem(h, 0x10);
    world.ChooseSystemMenuItem(h, 0x20);  // not in the menu: nothing
    // The window is still minimized from the click above, so this command has something to
    // restore. With the unknown id ignored, two commands are logged.
    world.ChooseSystemMenuItem(h, SC_RESTORE);
    world.Pump();
    const auto commands = Of(h, WM_SYSCOMMAND);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].wParam, 0x10u);
    EXPECT_FALSE(IsIconic(h));
}

TEST_F(InputRouting, ADisabledOwnerTakesNoPresses)
{
    HWND owner = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 400, 400});
    HWND modal = MakeTopLevel(WS_POPUP | WS_VISIBLE, {500, 0, 600, 100}, owner);
    EnableWindow(owner, FALSE);
    world.Pump();
    ClearLog();
    // The point is over the owner only, since the owned window starts at x = 500. The disabled
    // owner must neither receive the press nor take the activation from the window it owns.
    world.Click(50, 50);
    world.Pump();
    EXPECT_TRUE(Of(owner, WM_LBUTTONDOWN).empty());
    EXPECT_EQ(GetActiveWindow(), modal);
}

}  // namespace
