// The game window: its geometry and the browser kept larger than it, its
// keys, the reload through the owner and closing by the user.
#include "tests/app/LauncherWorld.h"

#include "platform/win/user/WindowSystem.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace apptest {
namespace {

// Exercises the game window through clicks, keys, system commands and page requests, then reads
// back its geometry, its browser and the server list's reference to it. Open builds the chain the
// tests rest on: main window, server list, then a game window that the list holds in m_pGameDlg.
// Input queued through the world takes effect only when pumped, so a test acts, pumps and then
// measures. Layouts are judged against GameBrowserSize, often both for the browser's window and
// for its engine. GameFullScreen extends the fixture by recording the window before a request and
// comparing it after the exit.
class GameWindow : public LauncherWorld {
protected:
    // Usable only once the server list is open, since the pointer is followed unchecked.
    CVARNEKServicesDlg& Services() { return *Main().m_pServerListDlg; }
    // Main window, server list and one game window.
    CVARNEKGameDlg& Open()
    {
        OpenMain();
        OpenServerList();
        CVARNEKGameDlg* pGame = OpenGame();
        EXPECT_NE(pGame, nullptr);
        return *pGame;
    }
    // Looks the browser up as the child with ID -1. Without one it answers (-1, -1), which no real
    // window size equals, so a comparison fails instead of following a null pointer.
    static CSize BrowserWindowSize(CVARNEKGameDlg& game)
    {
        CWnd* pBrowser = game.GetDlgItem(-1);
        if (pBrowser == nullptr)
            return CSize(-1, -1);
        CRect rect;
        pBrowser->GetWindowRect(&rect);
        return rect.Size();
    }
    static CSize EngineSize(CVARNEKGameDlg& game) { return GrantedSize(game.m_browser); }
    static CSize OuterSize(const CWnd& wnd)
    {
        CRect rect;
        wnd.GetWindowRect(&rect);
        return rect.Size();
    }
    // A screen whose full-screen client area is cx x cy.
    void SetFullScreenClient(int cx, int cy)
    {
        // The full-screen client height is the work area less one caption, so the caption is added
        // back here. For cy = 570 the work area is 570 plus a caption, and the screen reaches 40
        // pixels further down, outside the work area.
        const int cyWork = cy + ::GetSystemMetrics(SM_CYCAPTION);
        m_world.SetScreen(cx, cyWork + 40, RECT{0, 0, cx, cyWork});
        ASSERT_EQ(::GetSystemMetrics(SM_CXFULLSCREEN), cx);
        ASSERT_EQ(::GetSystemMetrics(SM_CYFULLSCREEN), cy);
    }
};

TEST_F(GameWindow, BrowserSizeRule)
{
    struct Case {
        int cx, cy, bw, bh;
    };
    // The width is the larger of cx and 1024, plus 20; the height is the larger of cy and 780. So
    // 1025 x 781 gives 1045 x 781, while 600 x 400 falls back to 1044 x 780 on both axes.
    const Case cases[] = {
        {1024, 780, 1044, 780}, {1025, 781, 1045, 781}, {1024, 400, 1044, 780},
        {1300, 900, 1320, 900}, {600, 400, 1044, 780},  {0, 0, 1044, 780},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameBrowserSize(c.cx, c.cy), CSize(c.bw, c.bh)) << c.cx << " x " << c.cy;
}

TEST_F(GameWindow, OnALargeScreenStartsAt1024x780CentredOverTheList)
{
    SetFullScreenClient(1280, 984);
    CVARNEKGameDlg& game = Open();
    CRect rcGame;
    game.GetWindowRect(&rcGame);
    CRect rcList;
    Services().GetWindowRect(&rcList);
    EXPECT_EQ(rcGame.Size(), CSize(1024, 780));
    EXPECT_EQ(rcGame.left, (rcList.left + rcList.right) / 2 - 1024 / 2);
    // Centring a 780-pixel window over the shorter list can put its top above the screen, so the
    // expected top stops at 0 to keep the caption reachable.
    EXPECT_EQ(rcGame.top, std::max<LONG>(0, (rcList.top + rcList.bottom) / 2 - 780 / 2));
    EXPECT_EQ(BrowserWindowSize(game), CSize(1044, 780));
    EXPECT_EQ(EngineSize(game), CSize(1044, 780));
    EXPECT_TRUE(game.m_bLaidOut);
    EXPECT_EQ(EngineOf(game.m_browser)->CurrentUrl(), kGameUrl);
}

TEST_F(GameWindow, OnASmallScreenTakesItAndTheBrowserIsClipped)
{
    // Smaller than 1024 x 780 on both axes: the window shrinks to fit, but the browser keeps its
    // minimum of 1044 x 780 and reaches past the client area.
    SetFullScreenClient(800, 570);
    CVARNEKGameDlg& game = Open();
    EXPECT_EQ(OuterSize(game), CSize(800, 570));
    EXPECT_EQ(BrowserWindowSize(game), CSize(1044, 780));
    CRect rcClient;
    game.GetClientRect(&rcClient);
    EXPECT_LT(rcClient.Width(), 1044);
    EXPECT_LT(rcClient.Height(), 780);
}

TEST_F(GameWindow, ResizingLaysTheBrowserOutFromTheOuterSize)
{
    CVARNEKGameDlg& game = Open();
    struct Case {
        int cx, cy, bw, bh;
    };
    // These are outer sizes, frame included. An outer width of 1025 must give 1045; a layout
    // worked out from the narrower client area would miss that step.
    const Case cases[] = {
        {1024, 780, 1044, 780}, {1025, 781, 1045, 781}, {1024, 400, 1044, 780},
        {1288, 900, 1308, 900}, {600, 400, 1044, 780},
    };
    for (const Case& c : cases) {
        game.SetWindowPos(nullptr, 0, 0, c.cx, c.cy, SWP_NOMOVE | SWP_NOZORDER);
        Pump();
        EXPECT_EQ(BrowserWindowSize(game), CSize(c.bw, c.bh)) << c.cx << " x " << c.cy;
        EXPECT_EQ(EngineSize(game), CSize(c.bw, c.bh)) << c.cx << " x " << c.cy;
    }
}

TEST_F(GameWindow, DraggingTheFrameLaysOutAsTheWindowGrows)
{
    CVARNEKGameDlg& game = Open();
    CRect rect;
    game.GetWindowRect(&rect);
    // The sizing frame of the bottom-right corner.
    const POINT corner{rect.right - 2, rect.bottom - 2};
    // Press, move and release are pumped one by one, so the window has entered the drag before the
    // mouse moves and has taken the new size before the button comes up.
    m_world.Press(corner.x, corner.y);
    Pump();
    m_world.MoveMouse(corner.x + 150, corner.y + 60);
    Pump();
    m_world.Release(corner.x + 150, corner.y + 60);
    Pump();
    const CSize outer = OuterSize(game);
    ASSERT_EQ(outer, CSize(rect.Width() + 150, rect.Height() + 60)) << "the frame drag resized the window";
    EXPECT_EQ(BrowserWindowSize(game), GameBrowserSize(outer.cx, outer.cy));
}

TEST_F(GameWindow, MaximizingLaysOutFromTheMaximizedRectangle)
{
    CVARNEKGameDlg& game = Open();
    m_world.ChooseSystemMenuItem(game.GetSafeHwnd(), SC_MAXIMIZE);
    Pump();
    ASSERT_TRUE(game.IsZoomed());
    const CSize outer = OuterSize(game);
    // Spelled out rather than taken from GameBrowserSize: a maximized window here is at least 1024
    // wide, so only the added 20 matters, while the height may still need the minimum of 780.
    EXPECT_EQ(BrowserWindowSize(game), CSize(outer.cx + 20, std::max<LONG>(outer.cy, 780)));
}

TEST_F(GameWindow, ActivationLaysTheBrowserOutAgain)
{
    CVARNEKGameDlg& game = Open();
    // Spoils the layout first, so that only a new layout can bring back 1044 x 780. The list is
    // then activated in between, because a window that is already active would get no activation
    // message.
    game.GetDlgItem(-1)->MoveWindow(0, 0, 10, 10, TRUE);
    Services().SetActiveWindow();
    Pump();
    game.SetActiveWindow();
    Pump();
    EXPECT_EQ(BrowserWindowSize(game), CSize(1044, 780));
}

TEST_F(GameWindow, WithoutABrowserTheWindowCarriesOn)
{
    OpenMain();
    CVARNEKServicesDlg* pServices = OpenServerList();
    ASSERT_NE(pServices, nullptr);
    // Switched on only now because the main window and the server list have browsers of their own,
    // which must be created normally.
    m_web.SetCreationFails(true);
    pServices->OpenGameWindow(kGameUrl.c_str());
    CVARNEKGameDlg* pGame = pServices->m_pGameDlg;
    ASSERT_NE(pGame, nullptr);
    EXPECT_TRUE(pGame->IsWindowVisible());
    EXPECT_EQ(pGame->GetDlgItem(-1), nullptr) << "the placeholder is gone and nothing took its place";
    // Resizing runs the layout code again, this time with no browser child to place.
    pGame->SetWindowPos(nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    EXPECT_EQ(OuterSize(*pGame), CSize(700, 500));
    EXPECT_EQ(pGame->m_browser.m_strUrl, kGameUrl);
}

TEST_F(GameWindow, EscIsSwallowedAndEnterReachesThePage)
{
    CVARNEKGameDlg& game = Open();
    ClickClient(game, 300, 300);
    web::ScriptedEngine* pEngine = EngineOf(game.m_browser);
    // Drops what the click and the loading left behind, so the list below holds nothing but the
    // two keys.
    pEngine->ClearRecords();
    KeyPress(VK_ESCAPE);
    KeyPress(VK_RETURN);
    std::vector<WPARAM> keysDown;
    for (const web::ReceivedMessage& m : pEngine->Received())
        if (m.message == WM_KEYDOWN)
            keysDown.push_back(m.wParam);
    EXPECT_EQ(keysDown, std::vector<WPARAM>{VK_RETURN});
    EXPECT_TRUE(game.IsWindowVisible());
    EXPECT_EQ(Services().m_pGameDlg, &game);

    // Addressed to the window itself, Esc still does nothing and Enter
    // closes nothing.
    game.SetFocus();
    ASSERT_EQ(::GetFocus(), game.GetSafeHwnd());
    KeyPress(VK_ESCAPE);
    KeyPress(VK_RETURN);
    EXPECT_TRUE(game.IsWindowVisible());
    EXPECT_EQ(Services().m_pGameDlg, &game);
    EXPECT_TRUE(Services().IsWindowVisible());
}

// Records the order in which windows are created and destroyed.
struct WindowEvents {
    // Static because a hook procedure is a plain function with no context argument. For that
    // reason only one recorder may exist at a time.
    static inline std::vector<std::pair<int, HWND>> s_events;
    static inline HHOOK s_hHook = nullptr;
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        if (nCode == HCBT_CREATEWND || nCode == HCBT_DESTROYWND)
            s_events.emplace_back(nCode, reinterpret_cast<HWND>(wParam));
        // The result has to be passed on: a nonzero answer to either of these two codes would stop
        // the window from being created or destroyed.
        return ::CallNextHookEx(s_hHook, nCode, wParam, lParam);
    }
    WindowEvents()
    {
        // The list outlives each recorder, so events from an earlier one would otherwise be found
        // first.
        s_events.clear();
        s_hHook = ::SetWindowsHookExW(WH_CBT, &Hook, nullptr, ::GetCurrentThreadId());
    }
    ~WindowEvents() { ::UnhookWindowsHookEx(s_hHook); }
};

TEST_F(GameWindow, F5ReopensTheOpeningAddressInAFreshWindowAfterTheOldIsGone)
{
    CVARNEKGameDlg& game = Open();
    const HWND hOld = game.GetSafeHwnd();
    // Moves the page away from its opening address. Otherwise a reload of the current page could
    // not be told from a return to the opening one.
    PageNavigates(game.m_browser, u"http://game.example/lobby");
    ASSERT_EQ(EngineOf(game.m_browser)->CurrentUrl(), u"http://game.example/lobby");
    ClickClient(game, 300, 300);

    // Started right before the key, so the list begins with what F5 causes and leaves out the
    // windows opened by the setup.
    WindowEvents events;
    KeyPress(VK_F5);
    // From here on the old window is known only by the handle copied earlier; the reference to its
    // object is not used again.
    EXPECT_FALSE(::IsWindow(hOld));
    CVARNEKGameDlg* pNew = Services().m_pGameDlg;
    ASSERT_NE(pNew, nullptr);
    ASSERT_TRUE(::IsWindow(pNew->GetSafeHwnd()));
    EXPECT_NE(pNew->GetSafeHwnd(), hOld);
    EXPECT_EQ(Services().m_strGameUrl, kGameUrl);
    EXPECT_EQ(pNew->m_browser.m_strUrl, kGameUrl);
    EXPECT_EQ(EngineOf(pNew->m_browser)->CurrentUrl(), kGameUrl);
    EXPECT_TRUE(pNew->IsWindowVisible());

    const auto destroyed =
        std::find(WindowEvents::s_events.begin(), WindowEvents::s_events.end(), std::pair{HCBT_DESTROYWND, hOld});
    const auto created = std::find(WindowEvents::s_events.begin(), WindowEvents::s_events.end(),
                                   std::pair{HCBT_CREATEWND, pNew->GetSafeHwnd()});
    ASSERT_NE(destroyed, WindowEvents::s_events.end());
    ASSERT_NE(created, WindowEvents::s_events.end());
    // Both iterators point into the same vector, so comparing them compares the order of the
    // events.
    EXPECT_LT(destroyed, created) << "the old window is gone before the new one is made";
}

TEST_F(GameWindow, F5AddressedToTheWindowItselfReloadsToo)
{
    CVARNEKGameDlg& game = Open();
    const HWND hOld = game.GetSafeHwnd();
    // Puts the focus on the frame instead of the page, so the key arrives without passing through
    // the browser.
    game.SetFocus();
    ASSERT_EQ(::GetFocus(), hOld);
    KeyPress(VK_F5);
    EXPECT_FALSE(::IsWindow(hOld));
    ASSERT_NE(Services().m_pGameDlg, nullptr);
    EXPECT_TRUE(Services().m_pGameDlg->IsWindowVisible());
}

TEST_F(GameWindow, F5InAnOlderWindowLeavesTheNewerOneOpen)
{
    CVARNEKGameDlg& older = Open();
    // The list now refers to this second window, so F5 in the first has to work from that window's
    // own address, not from the list's reference.
    CVARNEKGameDlg* pNewer = OpenGame(kGameUrl + u"&n=2");
    const HWND hOlder = older.GetSafeHwnd();
    const HWND hNewer = pNewer->GetSafeHwnd();
    // Uncover the older window and type F5 into its page.
    pNewer->ShowWindow(SW_MINIMIZE);
    Pump();
    ClickClient(older, 300, 300);
    KeyPress(VK_F5);
    EXPECT_FALSE(::IsWindow(hOlder));
    EXPECT_TRUE(::IsWindow(hNewer));
    EXPECT_EQ(pNewer->m_browser.m_strUrl, kGameUrl + u"&n=2");
    ASSERT_NE(Services().m_pGameDlg, nullptr);
    // The replacement for the older window takes over the list's reference, although the newer
    // window is still open.
    EXPECT_NE(Services().m_pGameDlg, pNewer);
    EXPECT_EQ(Services().m_pGameDlg->m_browser.m_strUrl, kGameUrl) << "the older window's own address";
}

TEST_F(GameWindow, F5WithInputStillQueuedTouchesNothingReleased)
{
    CVARNEKGameDlg& game = Open();
    ClickClient(game, 300, 300);
    const HWND hOld = game.GetSafeHwnd();
    // F5 and more input for the old window all queued before any is handled.
    m_world.KeyPress(VK_F5);
    // The world's KeyPress only queues, unlike the fixture's, which has taken effect by the time
    // it returns. The second F5, the Esc and the click are therefore still waiting when the first
    // F5 destroys their target.
    m_world.KeyPress(VK_F5);
    m_world.KeyPress(VK_ESCAPE);
    m_world.Click(400, 400);
    Pump();
    EXPECT_FALSE(::IsWindow(hOld));
    ASSERT_NE(Services().m_pGameDlg, nullptr);
    EXPECT_TRUE(Services().m_pGameDlg->IsWindowVisible());
    // Another round on the new window, then the close steps.
    ClickClient(*Services().m_pGameDlg, 300, 300);
    KeyPress(VK_F5);
    PressButton(Services(), IDOK);
    EXPECT_EQ(Services().m_pGameDlg, nullptr);
}

TEST_F(GameWindow, ClosingHidesTheWindowAndClearsTheReferenceEvenForAnOlderOne)
{
    CVARNEKGameDlg& first = Open();
    CVARNEKGameDlg* pSecond = OpenGame(kGameUrl + u"&n=2");
    ASSERT_EQ(Services().m_pGameDlg, pSecond);
    const HWND hFirst = first.GetSafeHwnd();
    const HWND hSecond = pSecond->GetSafeHwnd();
    const HWND hFirstBrowser = first.m_browser.GetSafeHwnd();
    web::ScriptedEngine* pFirstEngine = EngineOf(first.m_browser);
    web::ScriptedEngine* pSecondEngine = EngineOf(pSecond->m_browser);
    ASSERT_NE(pFirstEngine, nullptr);
    // Taken before the close, together with the handles and engine pointers above. Afterwards the
    // first engine's pointer is only compared with the list and never followed.
    const std::vector<web::ScriptedEngine*> before = m_web.Engines();

    m_world.ChooseSystemMenuItem(hFirst, SC_CLOSE);
    Pump();
    EXPECT_TRUE(::IsWindow(hFirst)) << "hidden, not destroyed";
    EXPECT_FALSE(::IsWindowVisible(hFirst));
    // Its page is unloaded: the browser's window and engine are gone, the
    // other game's stay.
    EXPECT_FALSE(::IsWindow(hFirstBrowser));
    const std::vector<web::ScriptedEngine*> after = m_web.Engines();
    // Exactly one engine fewer: the main window, the server list and the second game keep theirs.
    EXPECT_EQ(after.size() + 1, before.size());
    EXPECT_EQ(std::find(after.begin(), after.end(), pFirstEngine), after.end());
    EXPECT_EQ(EngineOf(pSecond->m_browser), pSecondEngine);
    EXPECT_EQ(Services().m_pGameDlg, nullptr);
    EXPECT_TRUE(::IsWindowVisible(hSecond));

    // Nothing is referred to now, so the close button destroys no game window.
    PressButton(Services(), IDOK);
    EXPECT_TRUE(::IsWindow(hFirst));
    EXPECT_TRUE(::IsWindowVisible(hSecond));
}

TEST_F(GameWindow, AltF4ClosesByHiding)
{
    CVARNEKGameDlg& game = Open();
    ClickClient(game, 300, 300);
    KeyPress(VK_F4, display::Alt);
    EXPECT_TRUE(::IsWindow(game.GetSafeHwnd()));
    EXPECT_FALSE(game.IsWindowVisible());
    EXPECT_EQ(Services().m_pGameDlg, nullptr);
    EXPECT_EQ(game.m_browser.GetSafeHwnd(), nullptr) << "its page is unloaded";
}

TEST_F(GameWindow, AboutRangeOfSystemCommandsIsIgnored)
{
    CVARNEKGameDlg& game = Open();
    const HMENU hMenu = ::GetSystemMenu(game.GetSafeHwnd(), FALSE);
    ASSERT_NE(hMenu, nullptr);
    // GetMenuState answers -1 when the menu has no such item.
    EXPECT_EQ(::GetMenuState(hMenu, IDM_ABOUT, MF_BYCOMMAND), static_cast<UINT>(-1)) << "no About item";
    const CSize before = OuterSize(game);
    // A trap: the step would run, and fail the test, as soon as a modal loop went idle. Pump
    // leaves it alone, so it must still be pending at the end.
    m_world.AddIdleStep([] { ADD_FAILURE() << "a modal loop ran"; });
    // Windows uses the low four bits of a system command itself, so the values 0x10 to 0x1F all
    // stand for the same command, 0x10.
    for (UINT nCommand = 0x10; nCommand <= 0x1F; ++nCommand) {
        // The game window's menu has no such item; the commands come all the same.
        game.PostMessage(WM_SYSCOMMAND, nCommand, 0);
        Pump();
    }
    EXPECT_EQ(m_world.Presenter().PendingIdleSteps(), 1u);
    EXPECT_TRUE(game.IsWindowVisible());
    EXPECT_EQ(OuterSize(game), before);

    // The rest get the default processing.
    m_world.ChooseSystemMenuItem(game.GetSafeHwnd(), SC_MINIMIZE);
    Pump();
    EXPECT_TRUE(game.IsIconic());
}

// Full screen: a page's request makes the window cover the screen through
// the window system, the browser exactly over it; every way out gives back
// the rectangle, the style and the layout from before.
class GameFullScreen : public GameWindow {
protected:
    struct Before {
        CRect rect;
        DWORD style;
    };
    // Records rectangle and style before asking, so call it only while the window is not yet in
    // full screen; otherwise ExpectBack would compare with the covering state.
    Before Enter(CVARNEKGameDlg& game)
    {
        Before before;
        game.GetWindowRect(&before.rect);
        before.style = game.GetStyle();
        EXPECT_EQ(EngineOf(game.m_browser)->RequestFullScreen(), web::FullScreenVerdict::Granted);
        Pump();
        return before;
    }
    void ExpectCoversTheScreen(CVARNEKGameDlg& game)
    {
        CRect rect;
        game.GetWindowRect(&rect);
        // Relies on the world's default screen, so a test that calls SetFullScreenClient first
        // cannot use this check.
        EXPECT_EQ(rect, CRect(0, 0, 1280, 1024)) << "the whole screen, the taskbar's strip included";
        EXPECT_EQ(game.GetStyle() & (WS_CAPTION | WS_THICKFRAME), 0u);
        CRect client;
        game.GetClientRect(&client);
        EXPECT_EQ(client.Size(), CSize(1280, 1024));
        // The usual layout rule is suspended here: GameBrowserSize(1280, 1024) would be 1300 x
        // 1024, which would push the page's right edge off the screen.
        EXPECT_EQ(BrowserWindowSize(game), CSize(1280, 1024));
        EXPECT_EQ(EngineSize(game), CSize(1280, 1024)) << "the page at the monitor's size";
    }
    // The expected browser size is worked out from the restored rectangle, so the check also holds
    // for a window that was maximized or resized before.
    void ExpectBack(CVARNEKGameDlg& game, const Before& before)
    {
        CRect rect;
        game.GetWindowRect(&rect);
        EXPECT_EQ(rect, before.rect);
        EXPECT_EQ(game.GetStyle(), before.style);
        EXPECT_EQ(BrowserWindowSize(game), GameBrowserSize(rect.Width(), rect.Height()));
        EXPECT_EQ(EngineSize(game), GameBrowserSize(rect.Width(), rect.Height()));
        EXPECT_FALSE(EngineOf(game.m_browser)->IsFullScreen()) << "the page stayed in full screen";
    }
};

TEST_F(GameFullScreen, APageRequestCoversTheScreenAndItsExitRestores)
{
    CVARNEKGameDlg& game = Open();
    ASSERT_TRUE(EngineOf(game.m_browser)->AllowsFullScreen());
    const Before before = Enter(game);
    ExpectCoversTheScreen(game);
    // Activation and size messages keep the full-screen layout.
    Services().SetActiveWindow();
    game.SetActiveWindow();
    Pump();
    ExpectCoversTheScreen(game);

    // Here the page ends full screen by itself and the window has to follow; in the next test the
    // window leaves and the page has to follow.
    EngineOf(game.m_browser)->PageLeavesFullScreen();
    Pump();
    ExpectBack(game, before);
    EXPECT_EQ(BrowserWindowSize(game), CSize(1044, 780));
}

TEST_F(GameFullScreen, EveryWayOutRestoresTheWindowAndEndsThePageFullScreen)
{
    struct Way {
        const char* what;
        std::function<void(test::HeadlessWorld&, CVARNEKGameDlg&)> leave;
    };
    // The last entry's 900 x 700 is not kept: being resized only ends full screen, and ExpectBack
    // still demands the rectangle from before.
    const Way ways[] = {
        {"F11", [](test::HeadlessWorld& w, CVARNEKGameDlg&) { w.KeyPress(VK_F11); }},
        {"Esc", [](test::HeadlessWorld& w, CVARNEKGameDlg&) { w.KeyPress(VK_ESCAPE); }},
        {"the desktop's restore",
         [](test::HeadlessWorld& w, CVARNEKGameDlg& g) { w.ChooseSystemMenuItem(g.GetSafeHwnd(), SC_RESTORE); }},
        {"the desktop giving it another size",
         [](test::HeadlessWorld&, CVARNEKGameDlg& g) { g.SetWindowPos(nullptr, 0, 0, 900, 700, SWP_NOZORDER); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        CVARNEKGameDlg& game = Open();
        // Gives the page the focus, so that F11 and Esc take the route they take during play.
        ClickClient(game, 300, 300);
        const Before before = Enter(game);
        ExpectCoversTheScreen(game);
        way.leave(m_world, game);
        Pump();
        ExpectBack(game, before);
        EXPECT_TRUE(game.IsWindowVisible());
        // Takes down the main window and what hangs on it, so that the next round's Open starts
        // afresh.
        m_pMain.reset();
    }
}

TEST_F(GameFullScreen, MaximizeFromFullScreenStartsFromTheWindowsOwnRectangle)
{
    CVARNEKGameDlg& game = Open();
    Enter(game);
    m_world.ChooseSystemMenuItem(game.GetSafeHwnd(), SC_MAXIMIZE);
    Pump();
    EXPECT_TRUE(game.IsZoomed());
    // The caption must be back before maximizing, or the window would stay a bare full-screen
    // surface under another name.
    EXPECT_NE(game.GetStyle() & WS_CAPTION, 0u);
    EXPECT_FALSE(EngineOf(game.m_browser)->IsFullScreen());
    const CSize outer = OuterSize(game);
    EXPECT_EQ(BrowserWindowSize(game), GameBrowserSize(outer.cx, outer.cy));
}

TEST_F(GameFullScreen, AMaximizedWindowComesBackMaximized)
{
    CVARNEKGameDlg& game = Open();
    m_world.ChooseSystemMenuItem(game.GetSafeHwnd(), SC_MAXIMIZE);
    Pump();
    ASSERT_TRUE(game.IsZoomed());
    // Taken while maximized, so the recorded style includes WS_MAXIMIZE and the rectangle is the
    // maximized one.
    const Before before = Enter(game);
    ExpectCoversTheScreen(game);
    m_world.KeyPress(VK_F11);
    Pump();
    ExpectBack(game, before);
    EXPECT_TRUE(game.IsZoomed());
}

TEST_F(GameFullScreen, AMinimizedWindowRefusesAndASecondRequestChangesNothing)
{
    CVARNEKGameDlg& game = Open();
    m_world.ChooseSystemMenuItem(game.GetSafeHwnd(), SC_MINIMIZE);
    Pump();
    ASSERT_TRUE(game.IsIconic());
    EXPECT_EQ(EngineOf(game.m_browser)->RequestFullScreen(), web::FullScreenVerdict::Refused);
    m_world.ChooseSystemMenuItem(game.GetSafeHwnd(), SC_RESTORE);
    Pump();
    const Before before = Enter(game);
    // Had this second call saved the window again, leaving would give back 1280 x 1024 instead of
    // the earlier rectangle.
    EXPECT_FALSE(game.EnterFullScreen()) << "already covering the screen";
    game.LeaveFullScreen();
    Pump();
    CRect rect;
    game.GetWindowRect(&rect);
    EXPECT_EQ(rect, before.rect) << "the rectangle from before the first request";
}

TEST_F(GameFullScreen, TheSkinnedWindowsAllowNone)
{
    OpenMain();
    CVARNEKServicesDlg* pList = OpenServerList();
    ASSERT_NE(pList, nullptr);
    for (CHtmlCtrl* pBrowser : {&Main().m_browser, &pList->m_browser}) {
        web::ScriptedEngine* pEngine = EngineOf(*pBrowser);
        ASSERT_NE(pEngine, nullptr);
        EXPECT_FALSE(pEngine->AllowsFullScreen());
        // Asks despite the engine's answer above, so the refusal itself is tested as well as the
        // setting.
        EXPECT_EQ(pEngine->RequestFullScreen(), web::FullScreenVerdict::Refused);
    }
    EXPECT_EQ(OuterSize(*pList), CSize(800, 510));
}

}  // namespace
}  // namespace apptest
