// Where the keyboard goes when the user comes back to a launcher window: the
// skinned windows hand their activation and focus messages to the dialog's
// default processing, which remembers the control that had the focus when
// the window was left and gives it back on return. A player working in a
// page finds the page still taking the keys.
#include "tests/app/LauncherWorld.h"

#include <functional>

namespace apptest {
namespace {

class KeyboardFocus : public LauncherWorld {
protected:
    // Each key press the page has taken since the records were cleared.
    static int KeysDown(const web::ScriptedEngine& engine, WPARAM vk)
    {
        int n = 0;
        for (const web::ReceivedMessage& m : engine.Received())
            n += m.message == WM_KEYDOWN && m.wParam == vk;
        return n;
    }
};

TEST_F(KeyboardFocus, ThePageThatHadTheKeysHasThemAgainWhenItsWindowComesBack)
{
    CVARNEKDlg& main = OpenMain();
    struct Case {
        const char* pszWhat;
        std::function<CWnd*()> open;
        // Takes the user away from the window and back to it.
        std::function<void(CWnd&)> leaveAndReturn;
    };
    const Case cases[] = {
        {"main window, through the server list and its close button", [&]() -> CWnd* { return &main; },
         [&](CWnd&) {
             CVARNEKServicesDlg* pList = OpenServerList();
             ASSERT_NE(pList, nullptr);
             ASSERT_FALSE(main.IsWindowVisible());
             PressButton(*pList, IDOK);
             Pump();
         }},
        {"main window, minimized by its button and restored from the taskbar", [&]() -> CWnd* { return &main; },
         [&](CWnd& wnd) {
             PressButton(wnd, IDCANCEL);
             ASSERT_TRUE(wnd.IsIconic());
             wnd.PostMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
             Pump();
         }},
        {"server list, minimized by its button and restored from the taskbar",
         [&]() -> CWnd* { return OpenServerList(); },
         [&](CWnd& wnd) {
             PressButton(wnd, IDCANCEL);
             ASSERT_TRUE(wnd.IsIconic());
             wnd.PostMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
             Pump();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CWnd* pWnd = c.open();
        ASSERT_NE(pWnd, nullptr);
        CHtmlCtrl& browser = pWnd == &main ? main.m_browser : main.m_pServerListDlg->m_browser;
        web::ScriptedEngine* pEngine = EngineOf(browser);
        ASSERT_NE(pEngine, nullptr);
        ClickClient(*pWnd, 400, 300);
        ASSERT_EQ(::GetFocus(), pEngine->Window());

        c.leaveAndReturn(*pWnd);
        ASSERT_TRUE(pWnd->IsWindowVisible());
        ASSERT_FALSE(pWnd->IsIconic());
        EXPECT_EQ(::GetActiveWindow(), pWnd->GetSafeHwnd());
        EXPECT_EQ(::GetFocus(), pEngine->Window());
        pEngine->ClearRecords();
        KeyPress('A');
        EXPECT_EQ(KeysDown(*pEngine, 'A'), 1) << "the page takes the keys again";
    }
}

}  // namespace
}  // namespace apptest
