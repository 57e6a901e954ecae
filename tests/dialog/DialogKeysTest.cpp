// The dialog keys of IsDialogMessageW: Enter, Esc, Tab and the controls
// that ask for keys themselves, driven by synthesized key presses.
#include "tests/dialog/DialogFixture.h"

namespace dlgtest {
namespace {

// Feeds key presses through the fixture's PumpDialog, which offers each message to
// IsDialogMessageW before dispatching it, and checks where the key ended up. A key can move the
// focus, become a WM_COMMAND for the dialog, or reach the focused control because that control
// asked for it through WM_GETDLGCODE. The results are read from the focus, from the fixture's
// record and, for the test's own control class, from a list that its window procedure fills. The
// starting focus matters, so several tests assert it first.
constexpr int kFirst = 101, kSecond = 102, kThird = 103;

// Three controls can take the focus by Tab. Between the first two sit one that is disabled (90),
// one that is not visible (91) and one that is no tab stop (92), so a single Tab has to jump over
// three.
Dialog TabDialog()
{
    Dialog dialog;
    dialog.style = WS_POPUP | WS_VISIBLE | DS_SHELLFONT;
    dialog.items = {
        Item().Id(kFirst).Style(WS_VISIBLE | WS_TABSTOP),
        Item().Id(90).Style(WS_VISIBLE | WS_TABSTOP | WS_DISABLED),
        Item().Id(91).Style(WS_TABSTOP),
        Item().Id(92).Style(WS_VISIBLE),
        Item().Id(kSecond).Style(WS_VISIBLE | WS_TABSTOP),
        Item().Id(kThird).Style(WS_VISIBLE | WS_TABSTOP),
    };
    return dialog;
}

TEST_F(DialogTest, TabVisitsEnabledVisibleTabStopsInOrderAndShiftTabGoesBack)
{
    HWND hDlg = Create(TabDialog());
    ASSERT_NE(hDlg, nullptr);
    ASSERT_EQ(GetFocus(), GetDlgItem(hDlg, kFirst));

    // The last entry is the wrap from the end of the dialog back to its first tab stop.
    const int forward[] = {kSecond, kThird, kFirst};
    for (int id : forward) {
        m_world.KeyPress(VK_TAB);
        PumpDialog(hDlg);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
    }
    const int backward[] = {kThird, kSecond, kFirst};
    for (int id : backward) {
        // Shift has to be held until the Tab has been pumped, since it decides the direction at
        // the moment the Tab is handled. It is released and pumped before the next round.
        m_world.KeyDown(VK_SHIFT);
        m_world.KeyPress(VK_TAB);
        PumpDialog(hDlg);
        m_world.KeyUp(VK_SHIFT);
        PumpDialog(hDlg);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
    }
}

// Presses Enter and then Esc in each dialog, clearing the record in between so that the two
// commands are told apart.
TEST_F(DialogTest, EnterClicksTheDefaultButtonAndEscapeCancels)
{
    struct Case {
        const char* what;
        std::vector<Item> items;
        int expectedId;  // 0: no command
        // Whether the command names a control. IDOK sent without such a control carries a null
        // handle.
        bool withHandle;
    };
    // In the first case the focus is on IDOK, the sole tab stop, and Enter still chooses 7. In the
    // last the default button is disabled, and there is no falling back to IDOK.
    const Case cases[] = {
        {"the BS_DEFPUSHBUTTON",
         {Item().Id(IDOK).Style(WS_VISIBLE | WS_TABSTOP), Item().Id(7).Style(WS_VISIBLE | BS_DEFPUSHBUTTON)},
         7,
         true},
        {"no default push button: IDOK",
         {Item().Id(IDOK).Style(WS_VISIBLE | WS_TABSTOP), Item().Id(8).Style(WS_VISIBLE)},
         IDOK,
         true},
        {"IDOK even without such a control", {Item().Id(8).Style(WS_VISIBLE | WS_TABSTOP)}, IDOK, false},
        {"a disabled default button is not clicked",
         {Item().Id(8).Style(WS_VISIBLE | WS_TABSTOP), Item().Id(7).Style(WS_VISIBLE | WS_DISABLED | BS_DEFPUSHBUTTON)},
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dialog dialog;
        // The default style is hidden, so visibility has to be added here.
        dialog.style |= WS_VISIBLE;
        dialog.items = c.items;
        HWND hDlg = Create(dialog);
        ASSERT_NE(hDlg, nullptr);
        m_seen.clear();
        m_world.KeyPress(VK_RETURN);
        PumpDialog(hDlg);
        auto commands = SeenOf(WM_COMMAND);
        if (c.expectedId == 0) {
            EXPECT_TRUE(commands.empty());
        } else {
            ASSERT_EQ(commands.size(), 1u);
            EXPECT_EQ(commands[0].wParam, MAKEWPARAM(c.expectedId, BN_CLICKED));
            EXPECT_EQ(reinterpret_cast<HWND>(commands[0].lParam),
                      c.withHandle ? GetDlgItem(hDlg, c.expectedId) : nullptr);
        }

        m_seen.clear();
        m_world.KeyPress(VK_ESCAPE);
        PumpDialog(hDlg);
        // None of these dialogs has an IDCANCEL control; Esc sends the command all the same.
        EXPECT_EQ(Commands(), std::vector<int>{IDCANCEL});
        EXPECT_TRUE(SeenOf(WM_KEYDOWN).empty()) << "dialog keys are not dispatched";
        DestroyWindow(hDlg);
    }
}

// A control that asks for keys through WM_GETDLGCODE and keeps the keys it
// is given.
LRESULT g_dlgCode = 0;
// File-level state, because the window procedure is a plain function that is called by the system.
// The test empties it before each case.
std::vector<WPARAM> g_keysReceived;

// Returning 0 for a key ends its handling here, so the record holds what was dispatched to the
// control and nothing else acts on it.
LRESULT CALLBACK KeyTakerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETDLGCODE)
        return g_dlgCode;
    if (message == WM_KEYDOWN) {
        g_keysReceived.push_back(wParam);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(DialogTest, ControlThatAsksForKeysGetsThemDispatched)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = KeyTakerProc;
    wc.lpszClassName = u"KeyTaker";
    // Has to come before Create, as a template that names an unregistered class is refused.
    ASSERT_NE(RegisterClassExW(&wc), 0);

    struct Case {
        LRESULT code;
        int key;
        bool reachesControl;
    };
    // Each code covers its own keys: DLGC_WANTTAB brings the Tab to the control but leaves Enter
    // to the dialog. The last row asks for nothing, so Tab moves on.
    const Case cases[] = {
        {DLGC_WANTALLKEYS, VK_RETURN, true},
        {DLGC_WANTALLKEYS, VK_ESCAPE, true},
        {DLGC_WANTTAB, VK_TAB, true},
        {DLGC_WANTTAB, VK_RETURN, false},
        {0, VK_TAB, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " key " << c.key);
        Dialog dialog;
        dialog.style |= WS_VISIBLE;
        // The button behind the key taker gives Tab somewhere to go; with a single tab stop the
        // focus could not move.
        dialog.items = {Item().Id(5).Class(u"KeyTaker").Style(WS_VISIBLE | WS_TABSTOP),
                        Item().Id(6).Style(WS_VISIBLE | WS_TABSTOP)};
        HWND hDlg = Create(dialog);
        ASSERT_NE(hDlg, nullptr);
        ASSERT_EQ(GetDlgCtrlID(GetFocus()), 5);
        // Set after creation, as the dialog manager asks for the code again when the key is
        // pumped.
        g_dlgCode = c.code;
        g_keysReceived.clear();
        m_seen.clear();
        m_world.KeyPress(c.key);
        PumpDialog(hDlg);
        // Both sides are truth values: the control holds exactly this one key, or it was not meant
        // to get it.
        EXPECT_EQ(g_keysReceived == std::vector<WPARAM>{static_cast<WPARAM>(c.key)}, c.reachesControl);
        // For DLGC_WANTTAB with Enter the right side is false, so a command must have come. Tab
        // gives no command whether or not the control takes it.
        EXPECT_EQ(Commands().empty(), c.reachesControl || c.key == VK_TAB)
            << "Enter and Esc left to the dialog command";
        // The condition covers the whole "and": the focus moves to 6 only for a Tab the control
        // did not ask for, and stays on 5 otherwise.
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.key == VK_TAB && !c.reachesControl ? 6 : 5);
        DestroyWindow(hDlg);
    }
}

TEST_F(DialogTest, OnlyMessagesOfTheDialogAndItsControlsAreTaken)
{
    HWND hDlg = Create(TabDialog());
    HWND hOther = Create(TabDialog());
    ASSERT_NE(hDlg, nullptr);
    ASSERT_NE(hOther, nullptr);

    // Both dialogs come from the same description and use the same ids, so the message has to be
    // told apart by its window.
    MSG foreign{GetDlgItem(hOther, kFirst), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    EXPECT_FALSE(IsDialogMessageW(hDlg, &foreign));
    EXPECT_FALSE(IsDialogMessageW(nullptr, &foreign));
    // Both dialogs write to the same record, so this covers a command sent to either one.
    EXPECT_TRUE(SeenOf(WM_COMMAND).empty());

    // Anything else addressed to the dialog is dispatched by it.
    m_seen.clear();
    MSG own{hDlg, WM_USER + 9, 3, 4, 0, {0, 0}};
    EXPECT_TRUE(IsDialogMessageW(hDlg, &own));
    auto seen = SeenOf(WM_USER + 9);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].wParam, 3u);
}

TEST_F(DialogTest, ArrowKeysMoveWithinAGroup)
{
    Dialog dialog;
    dialog.style |= WS_VISIBLE;
    // WS_GROUP on 1 and 5 makes 1 to 4 one group and 5 another. Apart from 1 no control is a tab
    // stop, which the arrow keys must not mind.
    dialog.items = {
        Item().Id(1).Style(WS_VISIBLE | WS_TABSTOP | WS_GROUP),
        Item().Id(2).Style(WS_VISIBLE),
        Item().Id(3).Style(WS_VISIBLE | WS_DISABLED),
        Item().Id(4).Style(WS_VISIBLE),
        Item().Id(5).Style(WS_VISIBLE | WS_GROUP),
    };
    HWND hDlg = Create(dialog);
    ASSERT_NE(hDlg, nullptr);
    ASSERT_EQ(GetDlgCtrlID(GetFocus()), 1);
    struct Step {
        int key;
        int focusAfter;
    };
    // The steps build on one another: from 1 to 2, over the disabled 3 to 4, round to 1, back to
    // 4, and over 3 again to 2. The focus does not reach 5, which lies outside the group.
    const Step steps[] = {{VK_DOWN, 2}, {VK_RIGHT, 4}, {VK_DOWN, 1}, {VK_UP, 4}, {VK_LEFT, 2}};
    for (const Step& step : steps) {
        m_world.KeyPress(step.key);
        PumpDialog(hDlg);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), step.focusAfter) << "after key " << step.key;
    }
    EXPECT_EQ(GetNextDlgGroupItem(hDlg, GetDlgItem(hDlg, 5), FALSE), GetDlgItem(hDlg, 5)) << "a group of one";
}

}  // namespace
}  // namespace dlgtest
