// What the launcher's windows rely on from the window system, seen through
// the real launcher classes: taskbar buttons in each state, where a new
// window centres itself, and owned windows following their owner through
// minimize and restore.
#include "tests/app/LauncherWorld.h"

#include "platform/win/user/WindowSystem.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace apptest {
namespace {

// Adds the measuring helpers to the launcher world: the presenter's taskbar buttons, a window's
// rectangle, and a second calculation of the centred position, so that where a launcher window
// lands is compared with arithmetic done here.
class WindowStates : public LauncherWorld {
protected:
    // Follows the main dialog's list pointer without a check, so a test has to call OpenServerList
    // before it comes here.
    CVARNEKServicesDlg& Services() { return *Main().m_pServerListDlg; }

    // Whether the presenter's taskbar shows a button for the window.
    bool OnTaskbar(HWND hwnd)
    {
        // The state table asks about the list and the game window from its first step, before
        // either handle is set. A null handle counts as having no button.
        if (hwnd == nullptr)
            return false;
        const std::vector<display::WindowId> buttons = m_world.Presenter().TaskbarButtons();
        return std::find(buttons.begin(), buttons.end(), win::WindowIdOf(hwnd)) != buttons.end();
    }
    static CRect WindowRect(const CWnd& wnd)
    {
        CRect rect;
        wnd.GetWindowRect(&rect);
        return rect;
    }
    // Where a cx x cy window centred over `over` lands, kept in the work area.
    static CPoint CentredOver(const RECT& over, int cx, int cy)
    {
        RECT work{};
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        // For a list at (300, 150) sized 800 x 510 the middle is (700, 405), so a 1024 x 780
        // window goes to (188, 15) before clamping.
        int x = (over.left + over.right) / 2 - cx / 2;
        int y = (over.top + over.bottom) / 2 - cy / 2;
        // std::clamp needs a lower bound that is not above the upper one. For a window wider than
        // the work area, work.right - cx falls below work.left, so std::max raises it and the
        // window starts at the left edge. The next line does the same for the height.
        x = std::clamp<int>(x, work.left, std::max<int>(work.left, work.right - cx));
        y = std::clamp<int>(y, work.top, std::max<int>(work.top, work.bottom - cy));
        return CPoint(x, y);
    }
    static RECT WorkArea()
    {
        RECT work{};
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        return work;
    }
};

TEST_F(WindowStates, TaskbarButtonsOfTheThreeWindowsInEachState)
{
    CVARNEKDlg& main = OpenMain();
    const HWND hMain = main.GetSafeHwnd();
    HWND hList = nullptr;
    HWND hGame = nullptr;
    struct Step {
        const char* pszWhat;
        std::function<void()> run;
        // Which of main, list and game have a button afterwards.
        bool bMain, bList, bGame;
    };
    // The steps run in order in one world, each starting from the state the previous one left, so
    // they can't be reordered freely. The lambdas capture by reference because some steps fill in
    // hList and hGame and later ones read them.
    const Step steps[] = {
        {"main shown", [] {}, true, false, false},
        {"main minimized", [&] { PressButton(main, IDCANCEL); }, true, false, false},
        {"main restored",
         [&] {
             main.ShowWindow(SW_RESTORE);
             Pump();
         },
         true, false, false},
        {"main hidden, list shown", [&] { hList = OpenServerList()->GetSafeHwnd(); }, false, true, false},
        {"game shown", [&] { hGame = OpenGame()->GetSafeHwnd(); }, false, true, false},
        {"game minimized",
         [&] {
             ::ShowWindow(hGame, SW_MINIMIZE);
             Pump();
         },
         false, true, false},
        {"game maximized",
         [&] {
             ::ShowWindow(hGame, SW_MAXIMIZE);
             Pump();
         },
         false, true, false},
        {"list minimized", [&] { PressButton(Services(), IDCANCEL); }, false, true, false},
        {"list restored",
         [&] {
             Services().ShowWindow(SW_RESTORE);
             Pump();
         },
         false, true, false},
        {"game closed by the user",
         [&] {
             // Goes through the system menu as a user would. hGame keeps its value, so this step
             // and the ones after it still check the handle of the closed window.
             m_world.ChooseSystemMenuItem(hGame, SC_CLOSE);
             Pump();
         },
         false, true, false},
        {"list hidden by its close button, main back", [&] { PressButton(Services(), IDOK); }, true, false, false},
        {"list's system Close: main shown, list minimized",
         [&] {
             OpenServerList();
             // The handle is read again after reopening, so the check below follows whichever
             // window the list has now.
             hList = Services().GetSafeHwnd();
             m_world.ChooseSystemMenuItem(hList, SC_CLOSE);
             Pump();
         },
         true, true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.pszWhat);
        step.run();
        // These are expectations, not assertions, so a wrong button in one state is reported under
        // that step's name and the remaining steps still run.
        EXPECT_EQ(OnTaskbar(hMain), step.bMain);
        EXPECT_EQ(OnTaskbar(hList), step.bList);
        EXPECT_EQ(OnTaskbar(hGame), step.bGame);
        // Asks the window system as well as the presenter, so the two views of the main window's
        // button have to agree.
        EXPECT_EQ(win::HasTaskbarButton(hMain), step.bMain);
    }
}

TEST_F(WindowStates, TheListCentresOnTheWorkAreaEvenWhenTheMainWindowWasMoved)
{
    CVARNEKDlg& main = OpenMain();
    // Centring over the main window would now land near the corner.
    main.SetWindowPos(nullptr, 20, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Pump();
    CVARNEKServicesDlg* pServices = OpenServerList();
    ASSERT_NE(pServices, nullptr);
    // The expected corner is worked out for 800 x 510, and the next line checks that size
    // separately, so a wrong size can be told from a wrong position.
    EXPECT_EQ(WindowRect(*pServices).TopLeft(), CentredOver(WorkArea(), 800, 510));
    EXPECT_EQ(WindowRect(*pServices).Size(), CSize(800, 510));
}

TEST_F(WindowStates, AGameWindowCentresOverAVisibleListElseOnTheWorkArea)
{
    OpenMain();
    OpenServerList();
    CVARNEKServicesDlg& services = Services();
    struct Case {
        const char* pszWhat;
        std::function<void()> arrange;
        bool bOverList;
    };
    // The cases share one list window and run in order, each opening a further game window. With
    // the list at the corner its middle is (400, 255), which would put the game window at (-112,
    // -135); clamping brings that back to the work area.
    const Case cases[] = {
        {"list shown away from the centre",
         [&] { services.SetWindowPos(nullptr, 300, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }, true},
        {"list at the corner: kept inside the work area",
         [&] { services.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }, true},
        {"list minimized", [&] { services.ShowWindow(SW_SHOWMINIMIZED); }, false},
        {"list hidden by its close button",
         [&] {
             // Restored and moved off centre before it is hidden, so that being hidden is the one
             // reason left for centring on the work area: the list is no longer minimized, and its
             // own middle would give another position.
             services.ShowWindow(SW_RESTORE);
             services.SetWindowPos(nullptr, 300, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
             PressButton(services, IDOK);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        c.arrange();
        Pump();
        // Taken before the game window exists: what it centres against.
        const CRect rcList = WindowRect(services);
        CVARNEKGameDlg* pGame = OpenGame();
        ASSERT_NE(pGame, nullptr);
        const CRect rcGame = WindowRect(*pGame);
        // An assertion, because the expected corner below is computed for exactly this size.
        ASSERT_EQ(rcGame.Size(), CSize(1024, 780));
        EXPECT_EQ(rcGame.TopLeft(), CentredOver(c.bOverList ? static_cast<RECT>(rcList) : WorkArea(), 1024, 780));
    }
}

TEST_F(WindowStates, GameWindowsFollowTheirListThroughMinimizeAndRestoreButAClosedOneStaysHidden)
{
    OpenMain();
    OpenServerList();
    CVARNEKServicesDlg& services = Services();
    // Three game windows under one list, told apart by their addresses. The first is closed before
    // the list is minimized, the other two stay open.
    const HWND hClosed = OpenGame()->GetSafeHwnd();
    const HWND hOlder = OpenGame(kGameUrl + u"&n=2")->GetSafeHwnd();
    const HWND hNewest = OpenGame(kGameUrl + u"&n=3")->GetSafeHwnd();
    m_world.ChooseSystemMenuItem(hClosed, SC_CLOSE);
    Pump();
    ASSERT_FALSE(::IsWindowVisible(hClosed));

    PressButton(services, IDCANCEL);
    ASSERT_TRUE(services.IsIconic());
    // The closed window is checked with the others: it was hidden already and has to stay so while
    // the list is minimized.
    for (HWND h : {hClosed, hOlder, hNewest}) {
        EXPECT_FALSE(::IsWindowVisible(h));
        EXPECT_EQ(ShowStateOf(h), display::ShowState::Hidden);
    }

    services.ShowWindow(SW_RESTORE);
    Pump();
    // Restoring the list brings back the windows that were hidden along with it, not those hidden
    // before. That difference is what keeps the closed one away.
    EXPECT_TRUE(::IsWindowVisible(hOlder));
    EXPECT_TRUE(::IsWindowVisible(hNewest));
    EXPECT_FALSE(::IsWindowVisible(hClosed)) << "nothing shows a closed game window again";
    EXPECT_EQ(ShowStateOf(hClosed), display::ShowState::Hidden);

    // Closing a game window left nothing referred to; the list's system
    // Close destroys the one opened next and leaves the list minimized: the
    // others are hidden with it and back on restore.
    const HWND hLatest = OpenGame(kGameUrl + u"&n=4")->GetSafeHwnd();
    m_world.ChooseSystemMenuItem(services.GetSafeHwnd(), SC_CLOSE);
    Pump();
    ASSERT_TRUE(services.IsIconic());
    // IsWindow tells a destroyed window from a hidden one. The latest is gone for good, while the
    // two below still exist and merely can't be seen.
    EXPECT_FALSE(::IsWindow(hLatest));
    EXPECT_FALSE(::IsWindowVisible(hOlder));
    EXPECT_FALSE(::IsWindowVisible(hNewest));
    services.ShowWindow(SW_RESTORE);
    Pump();
    EXPECT_TRUE(::IsWindowVisible(hOlder));
    EXPECT_TRUE(::IsWindowVisible(hNewest));
    EXPECT_FALSE(::IsWindowVisible(hClosed));
}

TEST_F(WindowStates, AMinimizedListGoesAndComesBackWithTheMainWindow)
{
    CVARNEKDlg& main = OpenMain();
    OpenServerList();
    CVARNEKServicesDlg& services = Services();
    const HWND hList = services.GetSafeHwnd();
    // The list's system Close: main shown, the list minimized beside it.
    m_world.ChooseSystemMenuItem(hList, SC_CLOSE);
    Pump();
    ASSERT_TRUE(main.IsWindowVisible());
    // The starting point matters: the list is minimized but still visible to the window system, so
    // its disappearance below comes from the main window being minimized.
    ASSERT_EQ(ShowStateOf(hList), display::ShowState::Minimized);

    PressButton(main, IDCANCEL);
    ASSERT_TRUE(main.IsIconic());
    EXPECT_FALSE(services.IsWindowVisible()) << "hidden with its minimized owner";
    EXPECT_EQ(ShowStateOf(hList), display::ShowState::Hidden);
    EXPECT_FALSE(OnTaskbar(hList));

    main.ShowWindow(SW_RESTORE);
    Pump();
    EXPECT_TRUE(services.IsWindowVisible());
    // Hiding with the owner must not lose the minimized state. A plain show of the list at its
    // normal size would pass the visibility check above and fail here.
    EXPECT_TRUE(services.IsIconic()) << "back as it was: minimized";
    EXPECT_EQ(ShowStateOf(hList), display::ShowState::Minimized);
    EXPECT_TRUE(OnTaskbar(hList));
}

}  // namespace
}  // namespace apptest
