// Input a foreign view (a web view lying over a child window) received
// itself: the window system builds the message it would have queued for the
// child, runs the process's message filter on it at once and answers what
// became of it, in one value.
#include "tests/win/WinTestSupport.h"

#include "platform/win/user/WindowSystem.h"

namespace wintest {
namespace {

using display::ForeignInput;
using display::InputEvent;

// Every test starts with a borderless top-level window and one child that stands for the window
// under the foreign view. The tests go straight through the presenter's sink, so no mouse or key
// event is queued first.
class ForeignInputTest : public WindowSystemTest {
protected:
    ForeignInputTest()
    {
        m_top = MakeTopLevel(WS_POPUP | WS_VISIBLE, {100, 100, 500, 400});
        m_view = MakeChild(m_top, 7, {10, 10, 300, 200});
    }
    // The filters capture test locals or `this` by reference, so one left installed would outlive
    // what it refers to.
    ~ForeignInputTest() override { win::SetMessageFilter(nullptr); }

    // The answer comes back from the call itself: no Pump() is needed before checking it.
    ForeignInput Filter(HWND target, const InputEvent& event)
    {
        return world.Presenter().Sink()->FilterForeignInput(win::WindowIdOf(target), event);
    }

    HWND m_top = nullptr;
    HWND m_view = nullptr;
};

InputEvent Key(int vk)
{
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.virtualKey = vk;
    return e;
}

// The point is in screen coordinates. The view's top left corner is at (110, 110) on the screen,
// so the (150, 150) used below falls inside it.
InputEvent Press(int x, int y)
{
    InputEvent e;
    e.kind = InputEvent::Kind::ButtonDown;
    e.button = display::MouseButton::Left;
    e.screen = {x, y};
    return e;
}

// The filter's return value alone does not decide the answer. If the very message reached the
// view's window during the walk, the answer is DeliveredToView, whether the filter then returns
// true or false; otherwise true gives Consumed and false NotConsumed.
TEST_F(ForeignInputTest, TheAnswerSaysWhatTheWalkDid)
{
    struct Case {
        const char* what;
        win::MessageFilter filter;
        ForeignInput expected;
    };
    const Case cases[] = {
        {"no filter", nullptr, ForeignInput::NotConsumed},
        {"passed on", [](MSG&) { return false; }, ForeignInput::NotConsumed},
        {"consumed", [](MSG&) { return true; }, ForeignInput::Consumed},
        // The dialog manager hands a dialog's keys to the focused control
        // itself and reports them handled: the view still gets the event.
        {"dispatched to the view's window and reported handled",
         [](MSG& msg) {
             DispatchMessageW(&msg);
             return true;
         },
         ForeignInput::DeliveredToView},
        {"dispatched to the view's window and passed on",
         [](MSG& msg) {
             DispatchMessageW(&msg);
             return false;
         },
         ForeignInput::DeliveredToView},
        {"another message sent to the view's window",
         [](MSG& msg) {
             // Neither event of the loop below becomes WM_KEYUP, so for both of them this is a
             // different message to the right window.
             SendMessageW(msg.hwnd, WM_KEYUP, msg.wParam, 0);
             return true;
         },
         ForeignInput::Consumed},
        {"the message sent to another window",
         [this](MSG& msg) {
             // Here message and parameters are the same and only the window differs, which does
             // not count as delivery either.
             SendMessageW(m_top, msg.message, msg.wParam, msg.lParam);
             return true;
         },
         ForeignInput::Consumed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        win::SetMessageFilter(c.filter);
        EXPECT_EQ(Filter(m_view, Key('A')), c.expected);
        EXPECT_EQ(Filter(m_view, Press(150, 150)), c.expected);
    }
}

TEST_F(ForeignInputTest, TheFilterSeesTheMessageForTheChildAndUnknownTargetsPassOn)
{
    MSG seen{};
    int calls = 0;
    // This filter consumes whatever it sees, so a NotConsumed below shows that it was not run.
    win::SetMessageFilter([&](MSG& msg) {
        seen = msg;
        ++calls;
        return true;
    });
    EXPECT_EQ(Filter(m_view, Key(VK_F5)), ForeignInput::Consumed);
    EXPECT_EQ(seen.hwnd, m_view);
    EXPECT_EQ(seen.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(seen.wParam, static_cast<WPARAM>(VK_F5));

    EXPECT_EQ(Filter(nullptr, Key(VK_F5)), ForeignInput::NotConsumed);
    HWND gone = MakeChild(m_top, 8, {0, 0, 5, 5});
    DestroyWindow(gone);
    EXPECT_EQ(Filter(gone, Key(VK_F5)), ForeignInput::NotConsumed);
    EXPECT_EQ(calls, 1);
}

// The inner walk re-enters the same filter, which returns true at once without dispatching. The
// outer message is dispatched only after that, so its delivery would be missed or credited wrongly
// if the inner walk cleared or replaced the outer one's record.
TEST_F(ForeignInputTest, AWalkNestedInAnotherLeavesTheOuterOneItsOwn)
{
    bool nested = false;
    ForeignInput inner = ForeignInput::NotConsumed;
    win::SetMessageFilter([&](MSG& msg) {
        if (nested)
            return true;
        nested = true;
        inner = Filter(m_view, Key('B'));
        DispatchMessageW(&msg);
        return true;
    });
    EXPECT_EQ(Filter(m_view, Key('A')), ForeignInput::DeliveredToView);
    EXPECT_EQ(inner, ForeignInput::Consumed);
}

}  // namespace
}  // namespace wintest
