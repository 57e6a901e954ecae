// What DefDlgProcW does with what the dialog procedure leaves: closing, the
// default button, the dialog procedure's results, the focus rule and its
// keeping across activation, the end state, and dialog units.
#include "tests/dialog/DialogFixture.h"

namespace dlgtest {
namespace {

// Checks the default processing that runs around a dialog procedure. The tests steer the fixture's
// recording procedure through three hooks: m_answer claims a message, m_onInit acts during
// WM_INITDIALOG, and m_initResult is what that message returns. Whatever the procedure declines
// falls to the dialog class, and the tests read the effect from the return value, the message
// queue, the focus or the button styles. The hooks must be set before Create, because
// WM_INITDIALOG arrives while that call is still running.
TEST_F(DialogTest, CloseAsksForCancelUnlessTheCancelControlIsDisabled)
{
    struct Case {
        const char* what;
        std::vector<Item> items;
        // Whether an IDCANCEL command is expected in the queue after WM_CLOSE.
        bool posted;
    };
    const Case cases[] = {
        {"an enabled IDCANCEL control", {Item().Id(IDCANCEL).Style(WS_VISIBLE)}, true},
        {"no IDCANCEL control", {Item().Id(IDOK).Style(WS_VISIBLE)}, true},
        {"a disabled IDCANCEL control", {Item().Id(IDCANCEL).Style(WS_VISIBLE | WS_DISABLED)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dialog dialog;
        dialog.items = c.items;
        HWND hDlg = Create(dialog);
        ASSERT_NE(hDlg, nullptr);
        m_seen.clear();
        EXPECT_EQ(SendMessageW(hDlg, WM_CLOSE, 0, 0), 0);
        // A command that was sent would have reached the procedure before SendMessageW returned,
        // so an empty record here proves that none was.
        EXPECT_TRUE(SeenOf(WM_COMMAND).empty()) << "posted, not sent";
        MSG msg{};
        // The filter lets through WM_COMMAND for this dialog alone, and PM_REMOVE takes it out so
        // that nothing is left for the next case.
        const bool queued = PeekMessageW(&msg, hDlg, WM_COMMAND, WM_COMMAND, PM_REMOVE);
        EXPECT_EQ(queued, c.posted);
        if (queued) {
            EXPECT_EQ(msg.wParam, MAKEWPARAM(IDCANCEL, BN_CLICKED));
            // Without an IDCANCEL control GetDlgItem gives null, and the command is expected to
            // carry that same null handle.
            EXPECT_EQ(reinterpret_cast<HWND>(msg.lParam), GetDlgItem(hDlg, IDCANCEL));
        }
        EXPECT_TRUE(IsWindow(hDlg)) << "closing is the dialog procedure's decision";
        DestroyWindow(hDlg);
    }
}

TEST_F(DialogTest, DefaultIdFollowsTheDefaultPushButtonAndSetDefIdRestylesButtons)
{
    Dialog dialog;
    dialog.items = {Item().Id(IDOK).Style(WS_VISIBLE), Item().Id(12).Style(WS_VISIBLE | BS_DEFPUSHBUTTON)};
    HWND hDlg = Create(dialog);
    ASSERT_NE(hDlg, nullptr);
    // The low word is the id and the high word says that there is a default. The style decides and
    // not the position: IDOK comes first, yet 12 is reported.
    EXPECT_EQ(SendMessageW(hDlg, DM_GETDEFID, 0, 0), MAKELONG(12, DC_HASDEFID));

    // Moving the default changes two buttons: 12 falls back to a plain push button and IDOK takes
    // over the default type. Without the first half two buttons would look like the default.
    EXPECT_TRUE(SendMessageW(hDlg, DM_SETDEFID, IDOK, 0));
    EXPECT_EQ(SendMessageW(hDlg, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    EXPECT_EQ(GetWindowLongPtrW(GetDlgItem(hDlg, 12), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    EXPECT_EQ(GetWindowLongPtrW(GetDlgItem(hDlg, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(SendMessageW(GetDlgItem(hDlg, IDOK), WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

TEST_F(DialogTest, HandledMessageAnswersWithMsgResultExceptThoseAnsweredDirectly)
{
    // Also called for the messages of creation. The empty optional at the end leaves those to the
    // fixture, which still answers WM_INITDIALOG.
    m_answer = [](HWND hDlg, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_USER + 7) {
            // The procedure's TRUE just says "handled"; the sender gets the value stored here. So
            // SendMessageW returns 1234 and not 1.
            SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 1234);
            return TRUE;
        }
        if (message == WM_QUERYDRAGICON)
            return 0x77;
        if (message == WM_CLOSE)
            return TRUE;  // handled: no cancel command
        return std::nullopt;
    };
    HWND hDlg = Create(Dialog{});
    ASSERT_NE(hDlg, nullptr);
    EXPECT_EQ(SendMessageW(hDlg, WM_USER + 7, 0, 0), 1234);
    // Here the procedure's own return value is the answer. It stored nothing in DWLP_MSGRESULT, so
    // reading the result from there would lose the 0x77.
    EXPECT_EQ(SendMessageW(hDlg, WM_QUERYDRAGICON, 0, 0), 0x77);
    SendMessageW(hDlg, WM_CLOSE, 0, 0);
    MSG msg{};
    // This dialog has no IDCANCEL control, a case in which an unhandled WM_CLOSE does post the
    // command; the procedure's TRUE is what stops it.
    EXPECT_FALSE(PeekMessageW(&msg, hDlg, WM_COMMAND, WM_COMMAND, PM_REMOVE));
}

// Controls 1 to 3 each fail one condition for the initial focus: 1 is disabled, 2 is not visible
// and 3 is no tab stop. That leaves 4 as the first candidate and 5 as the next.
Dialog FocusDialog()
{
    Dialog dialog;
    dialog.style |= WS_VISIBLE;
    dialog.items = {
        Item().Id(1).Style(WS_TABSTOP | WS_DISABLED | WS_VISIBLE),
        Item().Id(2).Style(WS_TABSTOP),
        Item().Id(3).Atom(WC_STATIC_ATOM).Style(WS_VISIBLE),
        Item().Id(4).Style(WS_TABSTOP | WS_VISIBLE),
        Item().Id(5).Style(WS_TABSTOP | WS_VISIBLE),
    };
    return dialog;
}

TEST_F(DialogTest, InitDialogTrueFocusesTheFirstVisibleEnabledTabStop)
{
    HWND hDlg = Create(FocusDialog());
    ASSERT_NE(hDlg, nullptr);
    EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, 4));
}

TEST_F(DialogTest, InitDialogFalseLeavesTheFocusToTheDialogProcedure)
{
    // The procedure sets the focus itself and returns FALSE. Control 5 is not the default choice,
    // so a dialog manager that set the focus anyway would leave it on 4.
    m_initResult = FALSE;
    m_onInit = [](HWND hDlg) { SetFocus(GetDlgItem(hDlg, 5)); };
    HWND hDlg = Create(FocusDialog());
    ASSERT_NE(hDlg, nullptr);
    EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, 5));
}

TEST_F(DialogTest, InitDialogTrueLooksForTheFirstTabStopAfterInitialisation)
{
    // A dialog procedure that replaces its first control (as the browser
    // host replaces its placeholder) must not have the focus sent to the
    // window that is gone.
    m_onInit = [](HWND hDlg) { DestroyWindow(GetDlgItem(hDlg, 4)); };
    HWND hDlg = Create(FocusDialog());
    ASSERT_NE(hDlg, nullptr);
    // With 4 destroyed, a search made after WM_INITDIALOG finds 5. A choice remembered from before
    // the message would name a dead window.
    EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, 5));
}

TEST_F(DialogTest, ActivationGivesTheFocusBackToTheControlThatHadIt)
{
    HWND hDlg = Create(FocusDialog());
    Dialog otherTemplate;
    otherTemplate.style |= WS_VISIBLE;
    // 150 units are 225 pixels, clear of the first dialog, which is 150 pixels wide.
    otherTemplate.x = 150;
    HWND hOther = Create(otherTemplate);
    ASSERT_NE(hDlg, nullptr);
    ASSERT_NE(hOther, nullptr);

    SetActiveWindow(hDlg);
    // Control 5 and not 4, so that the last check can tell a remembered focus from a fresh search
    // for the first tab stop.
    SetFocus(GetDlgItem(hDlg, 5));
    SetActiveWindow(hOther);
    // If the focus had not left, finding it on 5 afterwards would prove nothing.
    ASSERT_NE(GetFocus(), GetDlgItem(hDlg, 5));
    SetActiveWindow(hDlg);
    EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, 5));
}

// Follows the end state from unset, through EndDialog, to gone along with the window.
TEST_F(DialogTest, EndDialogRecordsTheResultAndHidesTheDialog)
{
    HWND hDlg = Create(FocusDialog());
    ASSERT_NE(hDlg, nullptr);
    INT_PTR result = -1;
    EXPECT_FALSE(win::IsDialogEnded(hDlg, &result));
    EXPECT_TRUE(EndDialog(hDlg, 42));
    EXPECT_TRUE(win::IsDialogEnded(hDlg, &result));
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(IsWindow(hDlg)) << "a modeless dialog stays in existence";
    EXPECT_FALSE(IsWindowVisible(hDlg));

    DestroyWindow(hDlg);
    // The recorded result does not outlive the window, and a destroyed dialog can't be ended
    // again.
    EXPECT_FALSE(win::IsDialogEnded(hDlg, &result));
    EXPECT_FALSE(EndDialog(hDlg, 1));
}

TEST_F(DialogTest, DialogEndedDuringInitialisationIsNotShown)
{
    // The template asks for a visible dialog, but the end state is already set when creation
    // reaches the point of showing it. The handle is still returned.
    m_onInit = [](HWND hDlg) { EndDialog(hDlg, IDCANCEL); };
    HWND hDlg = Create(FocusDialog());
    ASSERT_NE(hDlg, nullptr);
    EXPECT_FALSE(IsWindowVisible(hDlg));
    // The result pointer is optional; null just asks whether the dialog has ended.
    EXPECT_TRUE(win::IsDialogEnded(hDlg, nullptr));
}

TEST_F(DialogTest, DialogUnitsMapWithBaseUnitsSixByThirteen)
{
    HWND hDlg = Create(Dialog{});
    ASSERT_NE(hDlg, nullptr);
    struct Case {
        RECT units;
        RECT pixels;
    };
    // Horizontal fields are scaled by 6/4 and vertical ones by 13/8, each on its own. In the third
    // row 113 gives 169.5, so 170; 41 gives 66.625, so 67; 50 gives 75; and 14 gives 22.75, so 23.
    const Case cases[] = {
        {{0, 0, 4, 8}, {0, 0, 6, 13}},
        {{1, 1, 3, 3}, {2, 2, 5, 5}},  // 1.5 and 1.625 round up, 4.5 and 4.875 too
        {{113, 41, 50, 14}, {170, 67, 75, 23}},
        {{-1, -1, 348, 201}, {-2, -2, 522, 327}},  // halves round away from zero
    };
    for (const Case& c : cases) {
        // MapDialogRect overwrites its argument, so it works on a copy and the units stay
        // available for the failure text.
        RECT rect = c.units;
        EXPECT_TRUE(MapDialogRect(hDlg, &rect));
        EXPECT_EQ(rect, c.pixels) << "from " << c.units;
    }
    EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(6, 13));
    RECT rect{};
    EXPECT_FALSE(MapDialogRect(nullptr, &rect));
}

TEST_F(DialogTest, SendDlgItemMessageReachesTheControlById)
{
    Dialog dialog;
    dialog.items = {Item().Id(33).Text(u"before").Style(WS_VISIBLE)};
    HWND hDlg = Create(dialog);
    ASSERT_NE(hDlg, nullptr);
    SendDlgItemMessageW(hDlg, 33, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"after"));
    EXPECT_EQ(TextOf(GetDlgItem(hDlg, 33)), u"after");
    // No control has the id 34, so the result is 0; a button would have answered with a nonzero
    // dialog code.
    EXPECT_EQ(SendDlgItemMessageW(hDlg, 34, WM_GETDLGCODE, 0, 0), 0);
}

}  // namespace
}  // namespace dlgtest
