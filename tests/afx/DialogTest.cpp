// Dialogs: the default dialog processing, the modal run (owner disabled,
// nesting, WM_QUIT), and the dialog keys.
#include "tests/afx/AfxWorld.h"

namespace {

using afxtest::AfxWorld;
using afxtest::IDD_HIDDEN;
using afxtest::IDD_MISSING;
using afxtest::IDD_TWO_BUTTONS;
using afxtest::Log;

// Stands at the end of the command route: ID_HELP is mapped here and not in CTestDlg, so a log
// entry from this class shows that the dialog passed the command on.
class CTestApp : public CWinApp {
public:
    // Must point at a live log before ID_HELP arrives, because OnAppHelp uses it unchecked; the
    // fixture's constructor sets it.
    Log* m_pLog = nullptr;
    afx_msg void OnAppHelp() { m_pLog->push_back("app help"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_HELP, &CTestApp::OnAppHelp)
END_MESSAGE_MAP()

class CTestDlg : public CDialogEx {
public:
    explicit CTestDlg(UINT nIDTemplate = IDD_TWO_BUTTONS, CWnd* pParent = nullptr) : CDialogEx(nIDTemplate, pParent) {}

    // May stay null: Note then drops the entry, which keeps a dialog that is only scenery out of
    // the expected log.
    Log* m_pLog = nullptr;
    std::string m_name = "dlg";
    std::function<void()> m_onApp;  // runs on WM_APP
    // Sampled in OnShowWindow at each hide, so it holds the owner's state at that moment and not
    // after the run.
    BOOL m_bOwnerEnabledWhenHidden = FALSE;

    // Entries read as name, space, event, for example "main init", so several dialogs can share
    // one log and still be told apart.
    void Note(const std::string& what)
    {
        if (m_pLog)
            m_pLog->push_back(m_name + " " + what);
    }
    std::function<void()> m_onInit;  // runs inside OnInitDialog
    CRect m_rcAtInit;                // where the dialog manager put it

    // The rectangle is taken before m_onInit runs, so a move made by that hook does not show in
    // m_rcAtInit.
    BOOL OnInitDialog() override
    {
        Note("init");
        GetWindowRect(&m_rcAtInit);
        if (m_onInit)
            m_onInit();
        return CDialogEx::OnInitDialog();
    }
    void OnOK() override
    {
        Note("ok");
        CDialogEx::OnOK();
    }
    void OnCancel() override
    {
        Note("cancel");
        CDialogEx::OnCancel();
    }
    // The base handler is what leads on to OnCancel, so a close logs "close" and then "cancel".
    afx_msg void OnClose()
    {
        Note("close");
        CDialogEx::OnClose();
    }
    afx_msg LRESULT OnApp(WPARAM, LPARAM)
    {
        if (m_onApp)
            m_onApp();
        return 0;
    }
    // Looks at the owner while the hide is still under way. Once DoModal has returned, the owner
    // is enabled in any case and the order of the two steps could no longer be seen.
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus)
    {
        if (!bShow)
            m_bOwnerEnabledWhenHidden = ::IsWindowEnabled(::GetWindow(m_hWnd, GW_OWNER));
        CDialogEx::OnShowWindow(bShow, nStatus);
    }
    DECLARE_MESSAGE_MAP()
};

// These three handlers are reached only through the map. OnInitDialog, OnOK and OnCancel are
// virtual overrides and need no entry.
BEGIN_MESSAGE_MAP(CTestDlg, CDialogEx)
    ON_WM_CLOSE()
    ON_MESSAGE(WM_APP, &CTestDlg::OnApp)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

class DialogTest : public AfxWorld {
protected:
    // Both members are constructed before this body runs, so the application gets the address of a
    // live log.
    DialogTest() { m_app.m_pLog = &m_log; }

    CTestApp m_app;
    Log m_log;
};

// A modeless dialog is only hidden by the default cancel: the handle stays valid and still maps to
// the same object, which the last three checks pin down.
TEST_F(DialogTest, SystemCloseEndsAModelessDialogThroughCancelAndLeavesTheWindow)
{
    CTestDlg dlg;
    dlg.m_pLog = &m_log;
    ASSERT_TRUE(dlg.Create(IDD_TWO_BUTTONS));
    EXPECT_EQ(m_log, Log{"dlg init"});
    ASSERT_TRUE(dlg.IsWindowVisible());

    dlg.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    // Lets anything the close has queued run before the log and the window's state are checked.
    AfxPumpMessagesUntilIdle();
    EXPECT_EQ(m_log, (Log{"dlg init", "dlg close", "dlg cancel"}));
    EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_EQ(CWnd::FromHandlePermanent(dlg.m_hWnd), &dlg);
}

// The dialog gets no log of its own, so the single expected entry can only come from the
// application.
TEST_F(DialogTest, CommandsTheDialogLeavesReachTheApplication)
{
    CTestDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_TWO_BUTTONS));
    dlg.SendMessage(WM_COMMAND, ID_HELP, 0);
    EXPECT_EQ(m_log, Log{"app help"});
}

TEST_F(DialogTest, ModelessOwnerIsTheParentGiven)
{
    CTestDlg owner;
    ASSERT_TRUE(owner.Create(IDD_TWO_BUTTONS));
    CTestDlg owned;
    ASSERT_TRUE(owned.Create(IDD_TWO_BUTTONS, &owner));
    EXPECT_EQ(owned.GetParent(), &owner);
    EXPECT_EQ(::GetWindow(owned, GW_OWNER), owner.m_hWnd);
}

// No parent is passed to the missing dialog, so its modal run would take the application's main
// window as owner. That window must be enabled again, or left enabled, when creation fails.
TEST_F(DialogTest, MissingTemplateFailsWithoutLeavingTheOwnerDisabled)
{
    CTestDlg main;
    ASSERT_TRUE(main.Create(IDD_TWO_BUTTONS));
    m_app.m_pMainWnd = &main;
    CTestDlg missing(IDD_MISSING);
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_FALSE(missing.Create(IDD_MISSING));
    EXPECT_EQ(missing.m_hWnd, nullptr);
    EXPECT_TRUE(main.IsWindowEnabled());
}

// A template resource cut short inside its item list, followed in the file
// by a whole template: a reader that trusted the template's own counts would
// run on into the next resource's bytes and make a window from them.
TEST_F(DialogTest, TemplateCutShortInsideItsResourceFailsCleanly)
{
    const std::vector<BYTE> whole = dlgtest::Build(afxtest::TwoButtons(true));
    // One cut falls at half the template, the other takes off just the last two bytes, so that
    // nearly the whole template is still there.
    for (const std::size_t cut : {whole.size() / 2, whole.size() - 2}) {
        const std::vector<BYTE> shortened(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        // The map is ordered by id, so the shortened 202 is written directly before the whole 203.
        HMODULE hModule = win::LoadModuleFromResBytes(afxtest::DialogRes({{202, shortened}, {203, whole}}));
        ASSERT_NE(hModule, nullptr);
        AfxSetResourceHandle(hModule);

        CTestDlg main;
        ASSERT_TRUE(main.Create(203));
        m_app.m_pMainWnd = &main;
        CTestDlg cutShort(202);
        EXPECT_EQ(cutShort.DoModal(), -1) << "cut at " << cut;
        EXPECT_FALSE(cutShort.Create(202)) << "cut at " << cut;
        EXPECT_EQ(cutShort.m_hWnd, nullptr);
        // A new top-level window goes to the top of the z-order, so a leftover from the failed
        // creations would come first instead of main.
        EXPECT_EQ(::GetWindow(main.m_hWnd, GW_HWNDFIRST), main.m_hWnd) << "no other top-level window is left";
        EXPECT_TRUE(main.IsWindowEnabled());

        // main dies with this pass of the loop, so the application must drop its pointer first.
        // The fixture's module is made current again before the temporary one is unloaded.
        m_app.m_pMainWnd = nullptr;
        main.DestroyWindow();
        AfxSetResourceHandle(m_hModule);
        win::UnloadModule(hModule);
    }
}

TEST_F(DialogTest, DoModalDisablesTheOwnerUntilTheDialogEnds)
{
    CTestDlg main;
    main.m_name = "main";
    ASSERT_TRUE(main.Create(IDD_TWO_BUTTONS));
    m_app.m_pMainWnd = &main;

    CTestDlg modal(IDD_HIDDEN);
    modal.m_pLog = &m_log;
    // The step is queued before DoModal because that call does not return until the dialog ends;
    // it runs from inside the modal loop. The template is not visible, so "visible 1" shows that
    // the run itself displayed the dialog.
    m_world.AddIdleStep([&] {
        m_log.push_back(std::string("running: visible ") + (modal.IsWindowVisible() ? "1" : "0") + " owner enabled " +
                        (main.IsWindowEnabled() ? "1" : "0") + " owned by main " +
                        (modal.GetParent() == &main ? "1" : "0"));
        modal.PostMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(modal.DoModal(), IDOK);
    EXPECT_EQ(m_log, (Log{"dlg init", "running: visible 1 owner enabled 0 owned by main 1", "dlg ok"}));
    EXPECT_TRUE(modal.m_bOwnerEnabledWhenHidden) << "the owner takes the activation back as the dialog hides";
    EXPECT_TRUE(main.IsWindowEnabled());
    EXPECT_EQ(modal.m_hWnd, nullptr) << "the window is gone, the object stays";
    EXPECT_EQ(::GetActiveWindow(), main.m_hWnd);
}

// A template places a dialog at its owner's corner. A modal dialog that its
// initialisation did not place opens centred over its owner instead; one it
// placed stays there, and a modeless one, whose owner stays enabled, stays
// where the template put it.
TEST_F(DialogTest, AModalDialogNobodyPlacedOpensCentredOverItsOwner)
{
    CTestDlg main;
    ASSERT_TRUE(main.Create(IDD_TWO_BUTTONS));
    m_app.m_pMainWnd = &main;
    main.SetWindowPos(nullptr, 300, 200, 500, 400, SWP_NOZORDER);
    // The owner's rectangle starts at (300, 200) and measures 500 by 400, so its centre is 300 +
    // 250 = 550 and 200 + 200 = 400.
    const CPoint ownerCentre(550, 400);

    // Measures the dialog while it is running, since its window is gone after DoModal. The step
    // captures rect by reference, which holds because it runs before this lambda returns.
    auto runModal = [&](CTestDlg& modal) {
        CRect rect;
        m_world.AddIdleStep([&] {
            modal.GetWindowRect(&rect);
            modal.PostMessage(WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(modal.DoModal(), IDOK);
        return rect;
    };

    CTestDlg centred(IDD_HIDDEN);
    const CRect rcCentred = runModal(centred);
    EXPECT_NE(centred.m_rcAtInit.TopLeft(), rcCentred.TopLeft()) << "the template's place is not the centre";
    // One pixel of slack allows for the rounding when odd extents are halved.
    EXPECT_LE(std::abs(rcCentred.CenterPoint().x - ownerCentre.x), 1) << rcCentred.left;
    EXPECT_LE(std::abs(rcCentred.CenterPoint().y - ownerCentre.y), 1) << rcCentred.top;
    EXPECT_EQ(rcCentred.Size(), centred.m_rcAtInit.Size());

    CTestDlg placed(IDD_HIDDEN);
    // This runs inside OnInitDialog, which counts as placing the dialog, so the run must not
    // centre it afterwards.
    placed.m_onInit = [&] { placed.SetWindowPos(nullptr, 7, 9, 0, 0, SWP_NOSIZE | SWP_NOZORDER); };
    EXPECT_EQ(runModal(placed).TopLeft(), CPoint(7, 9));

    CTestDlg modeless(IDD_HIDDEN, &main);
    ASSERT_TRUE(modeless.Create(IDD_HIDDEN, &main));
    CRect rcModeless;
    modeless.GetWindowRect(&rcModeless);
    EXPECT_EQ(rcModeless, modeless.m_rcAtInit);
}

// The first idle step posts WM_APP, whose handler opens about inside main's loop. The second step
// therefore runs in the inner loop and the third in the outer one again. "about returned 2" is
// IDCANCEL, and main logs no "ok" because it is ended by EndDialog directly.
TEST_F(DialogTest, NestedModalRunsEndInnerFirst)
{
    CTestDlg main;
    main.m_name = "main";
    main.m_pLog = &m_log;
    m_app.m_pMainWnd = &main;
    CTestDlg about;
    about.m_name = "about";
    about.m_pLog = &m_log;
    main.m_onApp = [&] { m_log.push_back("about returned " + std::to_string(about.DoModal())); };

    m_world.AddIdleStep([&] {
        EXPECT_EQ(::GetWindow(main, GW_OWNER), nullptr) << "the main window is unowned";
        main.PostMessage(WM_APP);
    });
    m_world.AddIdleStep([&] {
        m_log.push_back(std::string("about open: main enabled ") + (main.IsWindowEnabled() ? "1" : "0"));
        EXPECT_EQ(about.GetParent(), &main);
        about.PostMessage(WM_COMMAND, IDCANCEL, 0);
    });
    m_world.AddIdleStep([&] {
        m_log.push_back(std::string("about closed: main enabled ") + (main.IsWindowEnabled() ? "1" : "0"));
        main.EndDialog(IDOK);
    });
    EXPECT_EQ(main.DoModal(), IDOK);
    EXPECT_EQ(m_log, (Log{"main init", "about init", "about open: main enabled 0", "about cancel", "about returned 2",
                          "about closed: main enabled 1"}));
}

// Only one idle step is queued, and it opens the inner dialog. With the script used up, the quit
// makes the inner DoModal return -1, WM_APP's handler logs that, and the outer run then ends with
// -1 too.
TEST_F(DialogTest, QuitFromTheExhaustedIdleScriptEndsEveryModalRun)
{
    CTestDlg main;
    main.m_name = "main";
    m_app.m_pMainWnd = &main;
    CTestDlg about;
    main.m_onApp = [&] { m_log.push_back("about returned " + std::to_string(about.DoModal())); };
    m_world.AddIdleStep([&] { main.PostMessage(WM_APP); });

    EXPECT_EQ(main.DoModal(), -1);
    EXPECT_EQ(m_log, Log{"about returned -1"});
    EXPECT_EQ(main.m_hWnd, nullptr);
    m_world.Pump();
    EXPECT_EQ(m_world.QuitCode(), 0) << "WM_QUIT stays posted for enclosing loops";
}

// No idle step is queued and no message posted, so the 42 can only come from the call inside
// OnInitDialog. The result must survive although the loop has not begun.
TEST_F(DialogTest, EndDialogDuringInitialisationEndsTheRunBeforeItStarts)
{
    class CEndsAtInit : public CDialog {
    public:
        CEndsAtInit() : CDialog(IDD_TWO_BUTTONS) {}
        BOOL OnInitDialog() override
        {
            EndDialog(42);
            return TRUE;
        }
    } dlg;
    EXPECT_EQ(dlg.DoModal(), 42);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(DialogTest, DialogKeysActOnTheDialogThatHoldsTheFocus)
{
    CTestDlg dlg;
    dlg.m_pLog = &m_log;
    ASSERT_TRUE(dlg.Create(IDD_TWO_BUTTONS));
    m_app.m_pMainWnd = &dlg;
    ::SetActiveWindow(dlg);
    HWND hOk = ::GetDlgItem(dlg, IDOK);
    HWND hCancel = ::GetDlgItem(dlg, IDCANCEL);

    struct Case {
        int key;
        HWND focusBefore;
        // Compared with the whole log after the key, so an extra entry fails the case as well.
        const char* logged;  // null: nothing logged
        HWND focusAfter;     // null: not looked at (the dialog has ended and hidden)
    };
    const Case cases[] = {
        {VK_TAB, hOk, nullptr, hCancel},          // Tab moves to the next tab stop
        {VK_RETURN, hCancel, "dlg ok", nullptr},  // Enter presses the default button, wherever the focus is
        {VK_ESCAPE, hOk, "dlg cancel", nullptr},
    };
    for (const Case& c : cases) {
        // Enter and Escape hide the dialog but keep its window, so each case shows and activates
        // it again before setting the focus.
        dlg.ShowWindow(SW_SHOW);
        ::SetActiveWindow(dlg);
        ::SetFocus(c.focusBefore);
        // Drops "dlg init" on the first pass and the previous key's entry on later ones.
        m_log.clear();
        m_world.KeyPress(c.key);
        AfxPumpMessagesUntilIdle();
        EXPECT_EQ(m_log, c.logged ? Log{c.logged} : Log{}) << "key " << c.key;
        if (c.focusAfter) {
            EXPECT_EQ(::GetFocus(), c.focusAfter) << "key " << c.key;
        }
    }
}

// Switches off the dialog's own key handling, so that a key pressed in it travels on to the
// owner's filter.
class CNoDialogKeysDlg : public CTestDlg {
public:
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }
};

// Escape is pressed with the focus in the owned dialog, whose filter lets it pass. If the owner's
// filter then acted on it, "owner cancel" would be logged and the owner hidden; the empty log and
// the visibility check rule out both.
TEST_F(DialogTest, AnOwnersDialogKeysLeaveTheOwnedWindowsKeysAlone)
{
    CTestDlg owner;
    owner.m_name = "owner";
    owner.m_pLog = &m_log;
    ASSERT_TRUE(owner.Create(IDD_TWO_BUTTONS));
    m_app.m_pMainWnd = &owner;
    CNoDialogKeysDlg owned;
    owned.m_name = "owned";
    owned.m_pLog = &m_log;
    ASSERT_TRUE(owned.Create(IDD_TWO_BUTTONS, &owner));
    ::SetActiveWindow(owned);
    ::SetFocus(::GetDlgItem(owned, IDCANCEL));
    // Removes the two "init" entries, so that only what the key causes is compared.
    m_log.clear();

    m_world.KeyPress(VK_ESCAPE);
    AfxPumpMessagesUntilIdle();
    EXPECT_EQ(m_log, Log{});
    EXPECT_TRUE(owner.IsWindowVisible());
}

}  // namespace
