// The main launcher window: its start page, the one navigation rule, the
// close and minimize buttons, the system Close, the About command and the
// dialog keys it refuses.
#include "tests/app/LauncherWorld.h"

#include "platform/win/user/WindowSystem.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace apptest {
namespace {

using web::NavigationVerdict;

// Opens the main launcher window in a simulated desktop and works it through page navigations,
// clicks, keys and system commands. A navigation passes a hook that either lets it load or cancels
// it, and for the server-list address hides this window and opens the list. Modal boxes hold up
// the pump, so tests plant an idle step beforehand that runs inside the box's loop, looks around
// and dismisses it. A step still pending afterwards proves that no such loop ran.
class LauncherWindow : public LauncherWorld {};

TEST_F(LauncherWindow, StartPageIsTheFirstNavigationAndPassesTheHook)
{
    CVARNEKDlg& main = OpenMain();
    web::ScriptedEngine* pEngine = EngineOf(main.m_browser);
    ASSERT_NE(pEngine, nullptr);
    ASSERT_FALSE(pEngine->Navigations().empty());
    // The first record has to be the start page itself, so nothing else may be loaded before it.
    // Its verdict shows that the hook was already in place and let it through.
    EXPECT_EQ(pEngine->Navigations().front().url, StartPageUrl());
    EXPECT_EQ(pEngine->Navigations().front().verdict, NavigationVerdict::Proceed);
    EXPECT_EQ(pEngine->CurrentUrl(), StartPageUrl());
    EXPECT_EQ(main.m_browser.m_strUrl, StartPageUrl());
    EXPECT_EQ(main.m_browser.m_pHookContext, &main);
    // The view reaches 10 rows below the window; the page asked for 800 x 400
    // gets what the view holds.
    EXPECT_EQ(BrowserRect(main), CRect(0, 130, 800, 520));
    // Rows 130 to 520 make 390, which is why the requested height of 400 is not granted in full.
    EXPECT_EQ(GrantedSize(main.m_browser), CSize(800, 390));
    EXPECT_TRUE(main.IsWindowVisible());
    EXPECT_EQ(main.m_pServerListDlg, nullptr);
}

TEST_F(LauncherWindow, OnlyTheExactServerListAddressIsIntercepted)
{
    CVARNEKDlg& main = OpenMain();
    const std::u16string strList = ServerListUrl();
    std::u16string strUpper = strList;
    // Swaps in the same word with a capital S, so the address differs by the case of one letter
    // only.
    strUpper.replace(strUpper.find(u"services"), 8, u"Services");
    // Each entry is one small change away from the real address, so any trimming, case folding or
    // prefix comparison in the rule would show up here. The last one cuts off "http" and puts
    // "https" in its place.
    const std::u16string near[] = {
        strUpper,                               // letter case
        strList + u"?server=1",                 // an added query
        strList + u"#top",                      // a fragment
        strList + u"/",                         // a trailing character
        strList + u" ",                         // even a blank
        u" " + strList,                         // or a leading one
        strList.substr(0, strList.size() - 1),  // one short
        u"https" + strList.substr(4),           // another scheme
    };
    // The near misses come first, because the exact address hides the main window and would spoil
    // the checks for those after it.
    for (const std::u16string& strAddress : near) {
        PageNavigates(main.m_browser, strAddress);
        EXPECT_EQ(LastVerdict(main.m_browser), NavigationVerdict::Proceed);
        EXPECT_EQ(EngineOf(main.m_browser)->CurrentUrl(), strAddress) << "loads inside the main window";
        EXPECT_TRUE(main.IsWindowVisible());
        EXPECT_EQ(main.m_pServerListDlg, nullptr);
    }

    PageNavigates(main.m_browser, strList);
    EXPECT_EQ(LastVerdict(main.m_browser), NavigationVerdict::Cancel);
    // A cancelled navigation leaves the page alone, so the last near miss is still the current
    // address.
    EXPECT_EQ(EngineOf(main.m_browser)->CurrentUrl(), near[std::size(near) - 1]) << "the page it had stays";
    EXPECT_FALSE(main.IsWindowVisible());
    ASSERT_NE(main.m_pServerListDlg, nullptr);
    EXPECT_TRUE(main.m_pServerListDlg->IsWindowVisible());
    EXPECT_EQ(main.m_pServerListDlg->GetParent(), &main);
}

TEST_F(LauncherWindow, AFrameReachingTheServerListIsInterceptedToo)
{
    web::ScriptedPage frameset;
    frameset.kind = web::PageKind::Frameset;
    frameset.frames = {{u"news", u"http://news.example/"}};
    // Has to be served before the window opens, since opening it loads the start page at once.
    m_web.Serve(StartPageUrl(), frameset);
    CVARNEKDlg& main = OpenMain();

    // The third argument sends the navigation to the frame and not to the whole page; the record
    // must carry that frame's name.
    PageNavigates(main.m_browser, ServerListUrl(), u"news");
    const web::NavigationRecord& last = EngineOf(main.m_browser)->Navigations().back();
    EXPECT_EQ(last.targetFrame, u"news");
    EXPECT_EQ(last.verdict, NavigationVerdict::Cancel);
    EXPECT_NE(main.m_pServerListDlg, nullptr);
    EXPECT_FALSE(main.IsWindowVisible());
}

TEST_F(LauncherWindow, WithoutABrowserTheSkinAndButtonsStay)
{
    // Set before the window is opened, because its browser is made during initialisation.
    m_web.SetCreationFails(true);
    CVARNEKDlg& main = OpenMain();
    EXPECT_TRUE(m_web.Engines().empty());
    EXPECT_EQ(main.GetDlgItem(-1), nullptr);
    EXPECT_TRUE(main.m_browser.m_strUrl.empty()) << "nothing to load";
    EXPECT_TRUE(main.IsWindowVisible());
    EXPECT_NE(main.GetDlgItem(IDOK), nullptr);
    EXPECT_NE(main.GetDlgItem(IDCANCEL), nullptr);
    CRect rect;
    main.GetWindowRect(&rect);
    EXPECT_EQ(rect.Size(), CSize(800, 510));
}

TEST_F(LauncherWindow, NullOrEmptyAddressNeverCancels)
{
    CVARNEKDlg& main = OpenMain();
    // The hook is called directly here; false means that the navigation may go on.
    EXPECT_FALSE(LauncherBeforeNavigate(nullptr, &main));
    EXPECT_FALSE(LauncherBeforeNavigate(u"", &main));
    EXPECT_EQ(main.m_pServerListDlg, nullptr);
    EXPECT_TRUE(main.IsWindowVisible());
}

TEST_F(LauncherWindow, CloseButtonEndsTheProcessWithStatusZeroWhateverElseIsOpen)
{
    // The block runs in a child process. Status 3 means that the list's close button left the
    // wrong window showing, and 4 that the main window's button returned instead of ending the
    // process. Only 0 passes.
    EXPECT_EXIT(
        {
            CVARNEKDlg& main = OpenMain();
            CVARNEKServicesDlg* pServices = OpenServerList();
            OpenGame();
            OpenGame(kGameUrl + u"&second");
            // The server-list close button brings the main window back and
            // leaves the older game window open and the list hidden.
            PressButton(*pServices, IDOK);
            if (!main.IsWindowVisible() || pServices->IsWindowVisible())
                std::exit(3);
            PressButton(main, IDOK);
            std::exit(4);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(LauncherWindow, MinimizeButtonAltF4AndEveryCloseMinimize)
{
    CVARNEKDlg& main = OpenMain();
    const HWND hMain = main.GetSafeHwnd();
    struct Action {
        const char* pszName;
        std::function<void()> run;
    };
    const Action actions[] = {
        {"minimize button", [&] { ClickClient(main, 739, 44); }},
        {"Alt+F4", [&] { KeyPress(VK_F4, display::Alt); }},
        {"system menu Close",
         [&] {
             m_world.ChooseSystemMenuItem(hMain, SC_CLOSE);
             Pump();
         }},
        {"taskbar Close",
         [&] {
             // Goes in through the presenter's sink, the way a close request from the desktop
             // arrives, and not as a message posted by the test.
             m_world.Presenter().Sink()->UserClosedWindow(win::WindowIdOf(hMain));
             Pump();
         }},
        {"WM_CLOSE",
         [&] {
             main.PostMessage(WM_CLOSE);
             Pump();
         }},
    };
    for (const Action& action : actions) {
        action.run();
        EXPECT_TRUE(::IsWindow(hMain)) << action.pszName;
        EXPECT_TRUE(main.IsIconic()) << action.pszName;
        // Without this the next action would find the window already minimized and pass without
        // having done anything.
        main.ShowWindow(SW_RESTORE);
        main.SetActiveWindow();
        Pump();
        ASSERT_FALSE(main.IsIconic());
    }
}

TEST_F(LauncherWindow, EnterAndEscNeitherCloseNorMinimize)
{
    CVARNEKDlg& main = OpenMain();
    // The close button has the focus after initialisation: Enter must not press it.
    ASSERT_EQ(::GetFocus(), main.GetDlgItem(IDOK)->GetSafeHwnd());
    KeyPress(VK_RETURN);
    KeyPress(VK_ESCAPE);
    EXPECT_FALSE(main.IsIconic());
    EXPECT_TRUE(main.IsWindowVisible());

    // Typed in the page, Enter reaches the page and Esc does not.
    ClickClient(main, 400, 300);
    web::ScriptedEngine* pEngine = EngineOf(main.m_browser);
    // Forgets the click that gave the page its focus, leaving only the two keys to be looked at.
    pEngine->ClearRecords();
    KeyPress(VK_RETURN);
    KeyPress(VK_ESCAPE);
    std::vector<WPARAM> keysDown;
    for (const web::ReceivedMessage& m : pEngine->Received())
        if (m.message == WM_KEYDOWN)
            keysDown.push_back(m.wParam);
    EXPECT_EQ(keysDown, std::vector<WPARAM>{VK_RETURN});
    EXPECT_FALSE(main.IsIconic());
    EXPECT_TRUE(main.IsWindowVisible());
}

// What the About box looked like from inside its own modal loop.
struct AboutSeen {
    int nOpened = 0;
    bool bMainDisabled = false;
    bool bOwnedByMain = false;
    std::u16string strCaption;
};

TEST_F(LauncherWindow, SystemCommands16To31OpenTheModalAboutBoxAnd32DoesNot)
{
    CVARNEKDlg& main = OpenMain();
    const HWND hMain = main.GetSafeHwnd();
    // 16 is the menu's own About item; the rest arrive as the commands they are.
    for (UINT nCommand : {16u, 17u, 24u, 31u}) {
        AboutSeen seen;
        // Planted before the command, since the pump does not return until the box is closed. The
        // step runs inside the box's own loop and ends by posting IDOK; without that the loop
        // would go on waiting. It holds seen by reference, which works because it runs within the
        // same round.
        m_world.AddIdleStep([&] {
            const HWND hAbout = ::GetActiveWindow();
            ++seen.nOpened;
            // A modal box disables its owner while it is open; the check after the pump makes sure
            // that the owner is enabled again.
            seen.bMainDisabled = !::IsWindowEnabled(hMain);
            seen.bOwnedByMain = ::GetWindow(hAbout, GW_OWNER) == hMain;
            WCHAR szCaption[64] = {};
            ::GetWindowTextW(hAbout, szCaption, 64);
            seen.strCaption = szCaption;
            ::PostMessageW(hAbout, WM_COMMAND, IDOK, 0);
        });
        if (nCommand == IDM_ABOUT)
            m_world.ChooseSystemMenuItem(hMain, nCommand);
        else
            ::PostMessageW(hMain, WM_SYSCOMMAND, nCommand, 0);
        Pump();
        // Exactly one opening per command: 0 would mean that no box came up.
        EXPECT_EQ(seen.nOpened, 1) << nCommand;
        EXPECT_TRUE(seen.bMainDisabled) << nCommand;
        EXPECT_TRUE(seen.bOwnedByMain) << nCommand;
        EXPECT_EQ(seen.strCaption, u"About VARNEK") << nCommand;
        EXPECT_TRUE(::IsWindowEnabled(hMain)) << nCommand;
    }

    // 32 is no About command: no modal loop waits, so the step stays.
    m_world.AddIdleStep([] { ADD_FAILURE() << "a modal loop ran for command 32"; });
    ::PostMessageW(hMain, WM_SYSCOMMAND, 32, 0);
    Pump();
    // The step is still waiting, so command 32 started no modal loop.
    EXPECT_EQ(m_world.Presenter().PendingIdleSteps(), 1u);
    EXPECT_TRUE(::IsWindowEnabled(hMain));
}

TEST_F(LauncherWindow, SystemMenuCarriesTheAboutItem)
{
    CVARNEKDlg& main = OpenMain();
    const HMENU hMenu = ::GetSystemMenu(main.GetSafeHwnd(), FALSE);
    ASSERT_NE(hMenu, nullptr);
    const int nCount = ::GetMenuItemCount(hMenu);
    ASSERT_GE(nCount, 2);
    // The item is the last in the menu, and the check below expects a separator directly before
    // it. That is why the menu must have at least two entries.
    EXPECT_EQ(::GetMenuItemID(hMenu, nCount - 1), static_cast<UINT>(IDM_ABOUT));
    WCHAR szText[64] = {};
    ::GetMenuStringW(hMenu, IDM_ABOUT, szText, 64, MF_BYCOMMAND);
    EXPECT_EQ(std::u16string(szText), u"&About VARNEK...");
    EXPECT_TRUE(::GetMenuState(hMenu, nCount - 2, MF_BYPOSITION) & MF_SEPARATOR);
}

// Where the desktop keeps Alt+Space for itself, a right-button press on the
// skin's band opens the window's own system menu, and its About item the
// About box; a right-button press in the page opens nothing.
TEST_F(LauncherWindow, ARightClickOnTheBandOpensTheSystemMenuWithItsAboutItem)
{
    CVARNEKDlg& main = OpenMain();
    const HWND hMain = main.GetSafeHwnd();
    // Held by reference, so the same name shows what the presenter has recorded after each later
    // click.
    const auto& shown = m_world.Presenter().SystemMenuShown();
    const POINT page = ScreenPoint(main, 400, 300);
    // The page is tried first, while no menu has been shown yet; after the click on the band an
    // empty record could no longer be expected.
    m_world.Click(page.x, page.y, display::MouseButton::Right);
    Pump();
    EXPECT_FALSE(shown.has_value()) << "a right-click in the page";

    const POINT band = ScreenPoint(main, 300, 60);
    m_world.Click(band.x, band.y, display::MouseButton::Right);
    Pump();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->window, win::WindowIdOf(hMain));
    EXPECT_EQ(shown->at, (display::Point{band.x, band.y}));
    ASSERT_FALSE(shown->entries.empty());
    const display::MenuEntry& about = shown->entries.back();
    EXPECT_EQ(about.commandId, static_cast<unsigned>(IDM_ABOUT));
    EXPECT_EQ(about.text, u"&About VARNEK...");
    EXPECT_TRUE(about.enabled);
    // The window has a fixed size and is not minimized, so these three commands have nothing to do
    // and must be greyed.
    for (const display::MenuEntry& entry : shown->entries) {
        if (entry.commandId == SC_MAXIMIZE || entry.commandId == SC_SIZE || entry.commandId == SC_RESTORE) {
            EXPECT_FALSE(entry.enabled) << "greyed for a shown fixed window without a maximize box: "
                                        << entry.commandId;
        }
    }
    // Copied because about points into the shown menu, which may be replaced once an item is
    // chosen.
    const unsigned nAbout = about.commandId;

    bool bAboutOpened = false;
    // Reads the caption from inside the box's loop and then closes the box, so that the pump below
    // can return.
    m_world.AddIdleStep([&] {
        WCHAR szCaption[64] = {};
        ::GetWindowTextW(::GetActiveWindow(), szCaption, 64);
        bAboutOpened = std::u16string(szCaption) == u"About VARNEK";
        ::PostMessageW(::GetActiveWindow(), WM_COMMAND, IDOK, 0);
    });
    m_world.ChooseSystemMenuItem(hMain, nAbout);
    Pump();
    EXPECT_TRUE(bAboutOpened);

    // Shift+F10 opens it from the keyboard, at the window's corner.
    ::SetFocus(hMain);
    KeyPress(VK_F10, display::Shift);
    ASSERT_TRUE(shown.has_value());
    RECT r{};
    ::GetWindowRect(hMain, &r);
    // The corner differs from the point of the earlier right-click, so a match proves that the key
    // opened the menu anew.
    EXPECT_EQ(shown->at, (display::Point{r.left, r.top}));
}

TEST_F(LauncherWindow, ReachingTheServerListAgainReplacesTheServerListWindow)
{
    CVARNEKDlg& main = OpenMain();
    CVARNEKServicesDlg* pFirst = OpenServerList();
    ASSERT_NE(pFirst, nullptr);
    // Handles are kept instead of pointers, because the dialogs behind them are destroyed later
    // and only IsWindow may still be asked about them.
    const HWND hFirst = pFirst->GetSafeHwnd();
    const HWND hOlderGame = OpenGame()->GetSafeHwnd();
    const HWND hNewerGame = OpenGame(kGameUrl + u"&again")->GetSafeHwnd();
    PressButton(*pFirst, IDOK);  // back to the main window
    ASSERT_TRUE(main.IsWindowVisible());
    ASSERT_TRUE(::IsWindow(hOlderGame));
    // The list refers only to the newest game window, so its close button destroys that one and
    // leaves the older one open.
    EXPECT_FALSE(::IsWindow(hNewerGame)) << "the close button destroyed the newest";

    CVARNEKServicesDlg* pSecond = OpenServerList();
    ASSERT_NE(pSecond, nullptr);
    // Reaching the list again destroys the hidden first list, and the older game window it owned
    // goes with it.
    EXPECT_FALSE(::IsWindow(hFirst));
    EXPECT_FALSE(::IsWindow(hOlderGame)) << "a game window no longer referred to goes with its owner";
    EXPECT_TRUE(pSecond->IsWindowVisible());
    EXPECT_EQ(pSecond->m_pGameDlg, nullptr);
    EXPECT_EQ(EngineOf(pSecond->m_browser)->CurrentUrl(), ServerListUrl());
    // Two engines left means that those of the first list and of both game windows were released
    // along with their windows.
    EXPECT_EQ(m_web.Engines().size(), 2u) << "the main window's and the new list's";
}

}  // namespace
}  // namespace apptest
