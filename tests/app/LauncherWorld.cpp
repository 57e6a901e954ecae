/*
 * Helpers that drive the launcher's windows from a test and read back what its scripted browser
 * engines recorded. OpenMain comes first, since Main, OpenServerList and OpenGame all go through
 * the dialog it creates; OpenGame also needs the list window that OpenServerList leads to. The
 * actions among them end in Pump, so a test sees the state after the queued messages have been
 * handled. Failures inside a helper are reported to the running test.
 */
#include "tests/app/LauncherWorld.h"

#include "platform/win/user/WindowSystem.h"

namespace apptest {

LauncherWorld::LauncherWorld()
{
    // Children re-run the test from the start instead of inheriting this
    // process's windows.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // What the application's start-up does before any window hosts a page.
    AfxEnableControlContainer();
}

LauncherWorld::~LauncherWorld()
{
    // theApp outlives each test, so its pointer is cleared before the dialog it may point to is
    // destroyed.
    theApp.m_pMainWnd = nullptr;
    m_pMain.reset();
}

CVARNEKDlg& LauncherWorld::OpenMain()
{
    m_pMain = std::make_unique<CVARNEKDlg>();
    EXPECT_TRUE(m_pMain->Create(IDD_LAUNCHER, nullptr));
    theApp.m_pMainWnd = m_pMain.get();
    Pump();
    return *m_pMain;
}

void LauncherWorld::PageNavigates(const CHtmlCtrl& browser, const std::u16string& url, const std::u16string& frame)
{
    web::ScriptedEngine* pEngine = EngineOf(browser);
    ASSERT_NE(pEngine, nullptr) << "no engine in that browser control";
    pEngine->StartNavigation(url, frame);
    Pump();
}

web::NavigationVerdict LauncherWorld::LastVerdict(const CHtmlCtrl& browser) const
{
    web::ScriptedEngine* pEngine = EngineOf(browser);
    // A value must be returned even here, so the test is marked failed first and Proceed is only a
    // filler.
    if (pEngine == nullptr || pEngine->Navigations().empty()) {
        ADD_FAILURE() << "no navigation reported";
        return web::NavigationVerdict::Proceed;
    }
    return pEngine->Navigations().back().verdict;
}

CVARNEKServicesDlg* LauncherWorld::OpenServerList()
{
    PageNavigates(Main().m_browser, ServerListUrl());
    return Main().m_pServerListDlg;
}

CVARNEKGameDlg* LauncherWorld::OpenGame(const std::u16string& url)
{
    CVARNEKServicesDlg* pServices = Main().m_pServerListDlg;
    if (pServices == nullptr) {
        ADD_FAILURE() << "no server-list window";
        return nullptr;
    }
    PageNavigates(pServices->m_browser, url);
    return pServices->m_pGameDlg;
}

POINT LauncherWorld::ScreenPoint(const CWnd& wnd, int x, int y) const
{
    POINT pt{x, y};
    ::ClientToScreen(wnd.GetSafeHwnd(), &pt);
    return pt;
}

void LauncherWorld::ClickClient(const CWnd& wnd, int x, int y)
{
    const POINT pt = ScreenPoint(wnd, x, y);
    m_world.Click(pt.x, pt.y);
    Pump();
}

void LauncherWorld::PressButton(const CWnd& dlg, int nID)
{
    const HWND hButton = ::GetDlgItem(dlg.GetSafeHwnd(), nID);
    ASSERT_NE(hButton, nullptr) << "no button " << nID;
    ::SendMessageW(hButton, BM_CLICK, 0, 0);
    Pump();
}

CRect LauncherWorld::BrowserRect(const CWnd& dlg)
{
    CRect rect;
    if (CWnd* pBrowser = dlg.GetDlgItem(-1)) {
        pBrowser->GetWindowRect(&rect);
        dlg.ScreenToClient(&rect);
    }
    return rect;
}

CSize LauncherWorld::GrantedSize(const CHtmlCtrl& browser)
{
    // The size stays -1 by -1 when the control has no browser object, which no granted size can be
    // mistaken for.
    LONG cx = -1;
    LONG cy = -1;
    if (browser.m_pBrowserApp != nullptr) {
        browser.m_pBrowserApp->get_Width(&cx);
        browser.m_pBrowserApp->get_Height(&cy);
    }
    return CSize(cx, cy);
}

display::ShowState LauncherWorld::ShowStateOf(HWND hwnd)
{
    const display::PresentedWindow* pWindow = m_world.Presenter().Find(win::WindowIdOf(hwnd));
    // A window the presenter does not know counts as Hidden, the same as one it knows to be
    // hidden.
    return pWindow != nullptr ? pWindow->state : display::ShowState::Hidden;
}

}  // namespace apptest
