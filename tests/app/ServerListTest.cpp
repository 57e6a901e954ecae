// The server-list window: the game-address rule, the game windows it opens
// and owns, its close button and system Close, and the reload request.
#include "tests/app/LauncherWorld.h"

#include "platform/afx/MessageMap.h"
#include "platform/win/user/WindowSystem.h"

#include <string>
#include <vector>

namespace apptest {
namespace {

using web::NavigationVerdict;

// The rule is a plain case-sensitive substring search for all four keys, with no URL parsing.
// Order and place do not matter, so "xseqidxopenidxopenkeyxplatformx" passes, while a single
// missing or differently cased key fails the address. Empty and null pointers are valid input and
// give false.
TEST(GameAddress, TheFourKeysEachCaseSensitiveAnywhere)
{
    struct Case {
        const char16_t* pszAddress;
        bool bGame;
        const char* pszWhy;
    };
    const Case cases[] = {
        {u"http://g/?seqid=1&openid=2&openkey=3&platform=4", true, "all four"},
        {u"http://g/?platform=4&openkey=3&openid=2&seqid=1", true, "any order"},
        {u"http://seqid.g/openid/x#openkeyplatform", true, "host, path and fragment count"},
        {u"xseqidxopenidxopenkeyxplatformx", true, "inside longer words, no parsing"},
        {u"http://g/?seqid=1", false, "one key alone"},
        {u"http://g/?openid=2&openkey=3&platform=4", false, "no seqid"},
        {u"http://g/?seqid=1&openkey=3&platform=4", false, "no openid: openkey does not contain it"},
        {u"http://g/?seqid=1&openid=2&platform=4", false, "no openkey"},
        {u"http://g/?seqid=1&openid=2&openkey=3", false, "no platform"},
        {u"http://g/?Seqid=1&openid=2&openkey=3&platform=4", false, "Seqid"},
        {u"http://g/?seqid=1&openID=2&openkey=3&platform=4", false, "openID"},
        {u"http://g/?seqid=1&openid=2&OPENKEY=3&platform=4", false, "OPENKEY"},
        {u"http://g/?seqid=1&openid=2&openkey=3&Platform=4", false, "Platform"},
        {u"", false, "empty"},
        {nullptr, false, "null"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsGameAddress(c.pszAddress), c.bGame) << c.pszWhy;
}

class ServerList : public LauncherWorld {
protected:
    // The main window has to exist and be settled first, because the list is reached through the
    // hand-over of its start page and is held by the main window afterwards.
    CVARNEKServicesDlg& Open()
    {
        OpenMain();
        CVARNEKServicesDlg* pServices = OpenServerList();
        EXPECT_NE(pServices, nullptr);
        return *pServices;
    }
    // The button itself: game windows are centred over the list and cover it.
    void PressCloseButton(CVARNEKServicesDlg& services) { PressButton(services, IDOK); }
};

TEST_F(ServerList, LoadsItsPageAndOpensAGameWindowForAGameAddress)
{
    CVARNEKServicesDlg& services = Open();
    // The first navigation and the current address are both checked, so a detour through some
    // other page before or after the list page would show up.
    EXPECT_EQ(EngineOf(services.m_browser)->Navigations().front().url, ServerListUrl());
    EXPECT_EQ(EngineOf(services.m_browser)->CurrentUrl(), ServerListUrl());
    EXPECT_EQ(services.m_browser.m_pHookContext, &services);
    EXPECT_EQ(BrowserRect(services), CRect(0, 113, 800, 510));
    // The engine gets the whole strip under the skin's top band: 510 - 113 = 397 rows at the full
    // width of 800.
    EXPECT_EQ(GrantedSize(services.m_browser), CSize(800, 397));

    // One key out of four is not a game address, so the list's own browser goes there and no
    // window opens.
    PageNavigates(services.m_browser, u"http://g/news?seqid=1");
    EXPECT_EQ(LastVerdict(services.m_browser), NavigationVerdict::Proceed);
    EXPECT_EQ(services.m_pGameDlg, nullptr);

    CVARNEKGameDlg* pGame = OpenGame();
    ASSERT_NE(pGame, nullptr);
    // The verdict is that of the list's engine. The navigation is cancelled there and the same
    // address is loaded by the new window's engine instead, which is why the list still shows its
    // news page.
    EXPECT_EQ(LastVerdict(services.m_browser), NavigationVerdict::Cancel);
    EXPECT_EQ(EngineOf(services.m_browser)->CurrentUrl(), u"http://g/news?seqid=1") << "the list page stays";
    EXPECT_TRUE(pGame->IsWindowVisible());
    EXPECT_EQ(pGame->GetParent(), &services);
    EXPECT_EQ(pGame->m_browser.m_strUrl, kGameUrl);
    // No before-navigate hook is set on the game window's browser, so the four-key rule of the
    // list is not applied through it to what the game page opens.
    EXPECT_EQ(pGame->m_browser.m_pfnBeforeNavigate, nullptr);
    EXPECT_EQ(EngineOf(pGame->m_browser)->CurrentUrl(), kGameUrl);
    EXPECT_EQ(services.m_hIcon, Main().m_hIcon);
}

// m_pGameDlg refers to the newest game window alone. Opening a second one replaces the pointer
// without closing the first, so the close button, which works through that pointer, leaves the
// older window running.
TEST_F(ServerList, ASecondGameWindowAndTheCloseButtonDestroyingOnlyTheNewest)
{
    CVARNEKServicesDlg& services = Open();
    CVARNEKGameDlg* pFirst = OpenGame();
    CVARNEKGameDlg* pSecond = OpenGame(kGameUrl + u"&n=2");
    ASSERT_NE(pFirst, pSecond);
    // The handles are taken before the close, so that IsWindow can be asked about a destroyed
    // window without going through its dialog object.
    const HWND hFirst = pFirst->GetSafeHwnd();
    const HWND hSecond = pSecond->GetSafeHwnd();
    EXPECT_TRUE(::IsWindowVisible(hFirst));
    EXPECT_EQ(::GetParent(hFirst), services.GetSafeHwnd());

    PressCloseButton(services);
    EXPECT_TRUE(::IsWindowVisible(hFirst));
    EXPECT_FALSE(::IsWindow(hSecond));
    // A null pointer here means that no newest window is tracked. It does not mean that no game
    // window is open, as the first one is still visible.
    EXPECT_EQ(services.m_pGameDlg, nullptr);
    EXPECT_TRUE(Main().IsWindowVisible());
    EXPECT_FALSE(Main().IsIconic());
    EXPECT_FALSE(services.IsWindowVisible());
    EXPECT_TRUE(::IsWindow(services.GetSafeHwnd())) << "hidden, not destroyed";
}

TEST_F(ServerList, CloseButtonWithNoGameWindowOnlySwitchesBack)
{
    CVARNEKServicesDlg& services = Open();
    // With no game window lying over the list, a real mouse click at the button's place gets
    // through, and the hit test is covered along with the command.
    ClickClient(services, 778, 63);
    EXPECT_TRUE(Main().IsWindowVisible());
    EXPECT_EQ(::GetActiveWindow(), Main().GetSafeHwnd()) << "shown, restored and active";
    EXPECT_FALSE(services.IsWindowVisible());
    EXPECT_TRUE(win::HasTaskbarButton(Main().GetSafeHwnd()));
    EXPECT_FALSE(win::HasTaskbarButton(services.GetSafeHwnd()));
}

// System Close differs from the close button in how the list ends up: minimized with a taskbar
// button instead of hidden without one. The main window is shown and the newest game window is
// destroyed in both cases.
TEST_F(ServerList, SystemCloseLeavesTheMainWindowShownAndTheListMinimized)
{
    CVARNEKServicesDlg& services = Open();
    const HWND hOlder = OpenGame()->GetSafeHwnd();
    const HWND hNewest = OpenGame(kGameUrl + u"&n=2")->GetSafeHwnd();
    m_world.ChooseSystemMenuItem(services.GetSafeHwnd(), SC_CLOSE);
    Pump();
    EXPECT_TRUE(Main().IsWindowVisible());
    EXPECT_FALSE(Main().IsIconic());
    EXPECT_TRUE(services.IsIconic());
    EXPECT_EQ(ShowStateOf(services.GetSafeHwnd()), display::ShowState::Minimized);
    EXPECT_TRUE(win::HasTaskbarButton(services.GetSafeHwnd()));
    EXPECT_FALSE(::IsWindow(hNewest));
    EXPECT_TRUE(::IsWindow(hOlder));
    EXPECT_EQ(services.m_pGameDlg, nullptr);
}

TEST_F(ServerList, MinimizeButtonAndGameWindowsFollowingTheirOwner)
{
    CVARNEKServicesDlg& services = Open();
    const HWND hGame = OpenGame()->GetSafeHwnd();
    // IDCANCEL is the ID of the minimize button in these windows, so its press must make the list
    // iconic and not dismiss the dialog.
    PressButton(services, IDCANCEL);
    EXPECT_TRUE(services.IsIconic());
    EXPECT_FALSE(::IsWindowVisible(hGame)) << "hidden with its minimized owner";

    services.ShowWindow(SW_RESTORE);
    Pump();
    EXPECT_FALSE(services.IsIconic());
    EXPECT_TRUE(::IsWindowVisible(hGame)) << "shown again on restore";
}

TEST_F(ServerList, ReopenGameOpensANewWindowOnTheHandedBackAddress)
{
    CVARNEKServicesDlg& services = Open();
    CVARNEKGameDlg* pOld = OpenGame();
    // The message carries no address, as both its parameters are 0. The address has to be in
    // m_strGameUrl before WM_REOPENGAME is sent, and the added "&reload" tells the new window's
    // page from the old one's.
    services.m_strGameUrl = kGameUrl + u"&reload";
    EXPECT_EQ(services.SendMessage(WM_REOPENGAME, 0, 0), 0);
    Pump();
    CVARNEKGameDlg* pNew = services.m_pGameDlg;
    ASSERT_NE(pNew, nullptr);
    EXPECT_NE(pNew, pOld);
    EXPECT_TRUE(pNew->IsWindowVisible());
    EXPECT_EQ(pNew->m_browser.m_strUrl, kGameUrl + u"&reload");
    EXPECT_EQ(EngineOf(pNew->m_browser)->CurrentUrl(), kGameUrl + u"&reload");
}

// The list's browser keeps handling navigations while its window is hidden. The game window shows
// although its owner does not, since only minimizing an owner hides the windows it owns.
TEST_F(ServerList, AHiddenListStillOpensGameWindows)
{
    CVARNEKServicesDlg& services = Open();
    PressCloseButton(services);
    ASSERT_FALSE(services.IsWindowVisible());
    CVARNEKGameDlg* pGame = OpenGame();
    ASSERT_NE(pGame, nullptr);
    EXPECT_TRUE(pGame->IsWindowVisible());
}

TEST_F(ServerList, EnterReachesThePageAndNeverClosesTheList)
{
    CVARNEKServicesDlg& services = Open();
    // This is the hard case for Enter: with the focus on the close button, a dialog's usual key
    // handling would turn it into a press of IDOK, hide the list and bring back the main window.
    ASSERT_EQ(::GetFocus(), services.GetDlgItem(IDOK)->GetSafeHwnd()) << "the close button is the first tab stop";
    KeyPress(VK_RETURN);
    KeyPress(VK_ESCAPE);
    EXPECT_TRUE(services.IsWindowVisible());
    EXPECT_FALSE(Main().IsWindowVisible());

    ClickClient(services, 400, 300);
    web::ScriptedEngine* pEngine = EngineOf(services.m_browser);
    // The click that moved the focus into the page has left records of its own, so they are
    // dropped before the keys are counted.
    pEngine->ClearRecords();
    KeyPress(VK_RETURN);
    KeyPress(VK_ESCAPE);
    int nEnters = 0;
    int nEscapes = 0;
    for (const web::ReceivedMessage& m : pEngine->Received()) {
        nEnters += m.message == WM_KEYDOWN && m.wParam == VK_RETURN;
        nEscapes += m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE;
    }
    EXPECT_EQ(nEnters, 1);
    // Escape is stopped before the page, and the checks below show that it does not become
    // IDCANCEL either, which would minimize the list.
    EXPECT_EQ(nEscapes, 0);
    EXPECT_TRUE(services.IsWindowVisible());
    EXPECT_FALSE(services.IsIconic());
}

TEST_F(ServerList, AboutCommandOpensTheAboutBoxOverTheList)
{
    CVARNEKServicesDlg& services = Open();
    // The item is there as in the main window, so choosing it sends the command.
    const HMENU hMenu = ::GetSystemMenu(services.GetSafeHwnd(), FALSE);
    ASSERT_NE(hMenu, nullptr);
    const int nCount = ::GetMenuItemCount(hMenu);
    ASSERT_GE(nCount, 2);
    EXPECT_EQ(::GetMenuItemID(hMenu, nCount - 1), static_cast<UINT>(IDM_ABOUT));
    // Menu positions count from zero, so the last item is nCount - 1 and the separator before it
    // nCount - 2.
    EXPECT_TRUE(::GetMenuState(hMenu, nCount - 2, MF_BYPOSITION) & MF_SEPARATOR);
    WCHAR szText[64] = {};
    ::GetMenuStringW(hMenu, IDM_ABOUT, szText, 64, MF_BYCOMMAND);
    EXPECT_EQ(std::u16string(szText), u"&About VARNEK...");

    HWND hAboutOwner = nullptr;
    // The step has to be queued before the command is chosen, because the About box runs its own
    // message loop and the call does not return until that ends. Once the loop is idle the box is
    // the active window, and the posted IDOK closes it.
    m_world.AddIdleStep([&] {
        const HWND hAbout = ::GetActiveWindow();
        hAboutOwner = ::GetWindow(hAbout, GW_OWNER);
        ::PostMessageW(hAbout, WM_COMMAND, IDOK, 0);
    });
    m_world.ChooseSystemMenuItem(services.GetSafeHwnd(), IDM_ABOUT);
    Pump();
    EXPECT_EQ(m_world.Presenter().PendingIdleSteps(), 0u) << "no modal loop ran";
    EXPECT_EQ(hAboutOwner, services.GetSafeHwnd());
    EXPECT_TRUE(services.IsWindowVisible());
    // A modal box disables its owner while it is open, so the list must be enabled again
    // afterwards or it would take no more input.
    EXPECT_TRUE(services.IsWindowEnabled());
}

TEST_F(ServerList, CarriesItsRunTimeClass)
{
    CVARNEKServicesDlg& services = Open();
    const CRuntimeClass* pClass = services.GetRuntimeClass();
    EXPECT_STREQ(pClass->m_lpszClassName, "CVARNEKServicesDlg");
    EXPECT_EQ(pClass->m_pBaseClass, RUNTIME_CLASS(CDialogEx));
    EXPECT_TRUE(services.IsKindOf(RUNTIME_CLASS(CDialogEx)));
    EXPECT_FALSE(Main().IsKindOf(RUNTIME_CLASS(CVARNEKServicesDlg)));
}

}  // namespace
}  // namespace apptest
