/*
 * Drives a simulated desktop through `world` (synthetic keys, an injected clock, idle steps) and
 * reads the outcome back through the Win32 queue calls. Some tests take messages off the queue
 * themselves with PeekMessageW, directly or through Drain. Others let `world` run the message loop
 * and then look at what the fixture logged for a window. Where a visible window is made and the
 * exact next message matters, the queue is emptied first, because showing a window leaves messages
 * of its own.
 */
#include "platform/win/user/WinUser.h"
#include "tests/win/WinTestSupport.h"

#include <gtest/gtest.h>

using namespace wintest;

namespace {

class MessageQueue : public WindowSystemTest {};

// Takes matching messages off until none is left and returns their ids in retrieval order. Nothing
// is dispatched, so no window procedure acts on what is drained. Zero for both `min` and `max`
// means no range filter. PeekMessageW reports WM_QUIT as an ordinary message, so the loop goes on
// past it.
std::vector<UINT> Drain(HWND filter = nullptr, UINT min = 0, UINT max = 0)
{
    std::vector<UINT> out;
    MSG msg{};
    while (PeekMessageW(&msg, filter, min, max, PM_REMOVE)) {
        out.push_back(msg.message);
        // PM_REMOVE does not take WM_PAINT away: it is reported for as long as the window has an
        // update region. Without the validation this loop would never end.
        if (msg.message == WM_PAINT) {
            ValidateRect(msg.hwnd, nullptr);
        }
    }
    return out;
}

TEST_F(MessageQueue, PostedBeforeQuitBeforeInputBeforePaintBeforeTimers)
{
    HWND h = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    Drain();
    SetTimer(h, 1, 100, nullptr);
    // 150 ms passes the 100 ms period once, so exactly one WM_TIMER is waiting at the end of the
    // drain.
    world.AdvanceTime(150);
    world.KeyDown('A');                  // input, focus is h
    PostMessageW(h, WM_USER + 1, 0, 0);  // posted after the input, still first
    InvalidateRect(h, nullptr, TRUE);
    PostQuitMessage(3);
    // Posted after the quit yet expected before it: WM_QUIT is held back until no posted message
    // is left.
    PostMessageW(h, WM_USER + 2, 0, 0);
    EXPECT_EQ(Drain(), (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_QUIT, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
}

TEST_F(MessageQueue, FiltersByWindowAndRangeAndNoRemoveLeavesTheMessage)
{
    HWND a = MakeTopLevel(WS_POPUP, {0, 0, 10, 10});
    HWND b = MakeTopLevel(WS_POPUP, {0, 0, 10, 10});
    HWND child = MakeChild(a, 1, {0, 0, 5, 5});
    PostMessageW(b, WM_USER, 0, 0);
    PostMessageW(child, WM_USER + 5, 0, 0);
    PostMessageW(a, WM_APP, 0, 0);
    MSG msg{};
    // The message for `b` was posted first but fails the window filter. PM_NOREMOVE leaves the
    // child's message queued, which is why the last drain still finds WM_USER + 5.
    ASSERT_TRUE(PeekMessageW(&msg, a, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.hwnd, child) << "a window filter takes its children's messages too";
    EXPECT_EQ(Drain(a, WM_APP, WM_APP), (std::vector<UINT>{WM_APP}));
    EXPECT_EQ(Drain(nullptr, WM_USER, WM_USER + 10), (std::vector<UINT>{WM_USER, WM_USER + 5}));
}

TEST_F(MessageQueue, AnExhaustedScriptEndsAGetMessageLoopWithQuit)
{
    HWND h = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    int steps = 0;
    world.AddIdleStep([&] {
        ++steps;
        PostMessageW(h, WM_USER, 1, 0);
    });
    world.AddIdleStep([&] {
        ++steps;
        PostMessageW(h, WM_USER, 2, 0);
    });
    // Each step posts one message, and the run ends with exit code 0 once both are used up. The
    // second message's wParam of 2 shows that the steps ran in the order they were added.
    EXPECT_EQ(world.RunUntilQuit(), 0);
    EXPECT_EQ(steps, 2);
    const auto users = Of(h, WM_USER);
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[1].wParam, 2u);
}

TEST_F(MessageQueue, TimersFollowTheInjectedClockAndMessageTimeIsStamped)
{
    HWND h = MakeTopLevel(WS_POPUP, {0, 0, 10, 10});
    ASSERT_EQ(SetTimer(h, 7, 100, nullptr), 7u);
    // One millisecond short of the period, so nothing is due; the next single millisecond brings
    // the clock to exactly 100 and makes the timer due.
    world.AdvanceTime(99);
    EXPECT_TRUE(Drain().empty());
    world.AdvanceTime(1);
    MSG msg{};
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(msg.time, world.Now());
    EXPECT_EQ(GetMessageTime(), world.Now());
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "re-armed, not due again yet";
    // The timer is due again here, but it is killed before anyone retrieves the tick, so no
    // WM_TIMER may appear. The second KillTimer then fails because the id no longer exists.
    world.AdvanceTime(100);
    EXPECT_TRUE(KillTimer(h, 7));
    EXPECT_TRUE(Drain().empty());
    EXPECT_FALSE(KillTimer(h, 7));
}

TEST_F(MessageQueue, TranslateMessageMakesCharactersFromPrintableKeys)
{
    HWND h = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10});
    world.Pump();
    ClearLog();
    world.KeyPress('Q');
    world.KeyPress('Q', display::Shift);
    world.KeyPress(VK_F5);
    world.KeyPress('C', display::Ctrl);
    world.Pump();
    std::u16string chars;
    for (const Seen& s : Of(h, WM_CHAR)) {
        chars.push_back(static_cast<char16_t>(s.wParam));
    }
    // Four presses give three characters: Shift selects the capital, F5 has no character, and
    // Ctrl+C becomes the control character 3.
    EXPECT_EQ(chars, std::u16string(u"qQ\x03"));
}

TEST_F(MessageQueue, KeyStateAsyncIsNowAndKeyStateIsAsOfTheLastMessage)
{
    MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10});
    world.Pump();
    world.KeyDown(VK_RCONTROL);
    // The key-down state is the top bit of a signed SHORT, so a negative value means pressed.
    EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0) << "either Ctrl counts";
    EXPECT_LT(GetAsyncKeyState(VK_RCONTROL), 0);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0) << "the key-down message is not retrieved yet";
    world.KeyUp(VK_RCONTROL);
    EXPECT_GE(GetAsyncKeyState(VK_CONTROL), 0);
    MSG msg{};
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
    // The message carries the generic VK_CONTROL although the right-hand key was pressed.
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(VK_CONTROL));
    EXPECT_LT(GetKeyState(VK_CONTROL), 0) << "as of the key-down just retrieved";
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
}

TEST_F(MessageQueue, AltMakesSystemKeysAndAltF4ClosesTheWindow)
{
    HWND h = MakeTopLevel(WS_POPUP | WS_VISIBLE | WS_SYSMENU, {0, 0, 10, 10});
    world.Pump();
    ClearLog();
    world.KeyPress(VK_F10);
    world.KeyPress(VK_F4, display::Alt);
    world.Pump();
    // F10 is a system key even without Alt, and the Alt modifier sends a key-down of its own
    // before F4. Neither F10 nor the release of Alt may add a second WM_SYSCOMMAND to the one from
    // Alt+F4.
    ASSERT_EQ(Of(h, WM_SYSKEYDOWN).size(), 3u) << "F10, Alt, F4";
    EXPECT_EQ(Of(h, WM_SYSCOMMAND).size(), 1u);
    EXPECT_EQ(Of(h, WM_SYSCOMMAND)[0].wParam, static_cast<WPARAM>(SC_CLOSE));
    EXPECT_FALSE(IsWindow(h)) << "WM_CLOSE's default destroys a plain window";
}

}  // namespace
