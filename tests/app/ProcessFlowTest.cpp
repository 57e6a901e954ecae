// The whole road of one run, started the way the process starts: the
// application object's start-up runs the main window modally while an idle
// script plays the user and the operator's pages.
#include "tests/app/LauncherWorld.h"

#include "platform/win/base/StartupServices.h"
#include "platform/win/base/WinBase.h"

#include <cstdlib>
#include <functional>

namespace apptest {
namespace {

// The script is queued before InitInstance is called, because that call does not return until the
// modal run is over. Each step acts and leaves the settling to the modal loop, so the effect of
// one step is checked at the start of the next.
class ProcessFlow : public LauncherWorld {
protected:
    // Main() cannot be used in these tests: OpenMain is not called, so m_pMain is empty, and
    // start-up sets the main window itself. The pointer is good only while InitInstance runs.
    CVARNEKDlg& RunningMain() { return *static_cast<CVARNEKDlg*>(theApp.m_pMainWnd); }

    // Start page -> server list -> game -> F5 -> the list's close button,
    // each step checking what the previous one led to.
    void ScriptTheRoad()
    {
        m_world.AddIdleStep([this] {
            ++m_nSteps;
            CVARNEKDlg& main = RunningMain();
            EXPECT_TRUE(main.IsWindowVisible());
            EXPECT_EQ(EngineOf(main.m_browser)->CurrentUrl(), StartPageUrl());
            // The engine is told directly instead of through PageNavigates, whose Pump would
            // handle messages inside the step rather than in the modal loop.
            EngineOf(main.m_browser)->StartNavigation(ServerListUrl());
        });
        m_world.AddIdleStep([this] {
            ++m_nSteps;
            CVARNEKServicesDlg* pServices = RunningMain().m_pServerListDlg;
            ASSERT_NE(pServices, nullptr);
            EXPECT_FALSE(RunningMain().IsWindowVisible());
            EXPECT_TRUE(pServices->IsWindowVisible());
            EXPECT_EQ(EngineOf(pServices->m_browser)->CurrentUrl(), ServerListUrl());
            EngineOf(pServices->m_browser)->StartNavigation(kGameUrl);
        });
        m_world.AddIdleStep([this] {
            ++m_nSteps;
            CVARNEKGameDlg* pGame = RunningMain().m_pServerListDlg->m_pGameDlg;
            ASSERT_NE(pGame, nullptr);
            EXPECT_TRUE(pGame->IsWindowVisible());
            EXPECT_EQ(EngineOf(pGame->m_browser)->CurrentUrl(), kGameUrl);
            // The handle is kept because the next step asks whether this window still exists,
            // which IsWindow can answer after the dialog is gone.
            m_hFirstGame = pGame->GetSafeHwnd();
            const POINT pt = ScreenPoint(*pGame, 300, 300);
            // Keys go to the window with the focus, so the click into the game page has to come
            // before F5.
            m_world.Click(pt.x, pt.y);
            m_world.KeyPress(VK_F5);
        });
        m_world.AddIdleStep([this] {
            ++m_nSteps;
            CVARNEKServicesDlg* pServices = RunningMain().m_pServerListDlg;
            // F5 replaces the game window instead of reloading in place: the old handle is dead,
            // and the list holds another dialog on the same address.
            EXPECT_FALSE(::IsWindow(m_hFirstGame));
            ASSERT_NE(pServices->m_pGameDlg, nullptr);
            EXPECT_EQ(pServices->m_pGameDlg->m_browser.m_strUrl, kGameUrl);
            m_hSecondGame = pServices->m_pGameDlg->GetSafeHwnd();
            // The game window lies over the list's close button; move it off first.
            pServices->m_pGameDlg->SetWindowPos(nullptr, 0, 700, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            const POINT pt = ScreenPoint(*pServices, 778, 63);
            m_world.Click(pt.x, pt.y);
        });
        m_world.AddIdleStep([this] {
            ++m_nSteps;
            EXPECT_TRUE(RunningMain().IsWindowVisible());
            EXPECT_FALSE(RunningMain().m_pServerListDlg->IsWindowVisible());
            EXPECT_FALSE(::IsWindow(m_hSecondGame));
        });
    }

    int m_nSteps = 0;
    HWND m_hFirstGame = nullptr;
    HWND m_hSecondGame = nullptr;
};

TEST_F(ProcessFlow, StartUpRunsTheMainWindowModallyThroughTheWholeRoad)
{
    ScriptTheRoad();
    // Steps run in the order they were added, so this click comes after the list has handed back
    // to the main window. It hits the minimize button, as the next step's IsIconic shows.
    m_world.AddIdleStep([this] {
        ++m_nSteps;
        const POINT pt = ScreenPoint(RunningMain(), 739, 44);
        m_world.Click(pt.x, pt.y);
    });
    m_world.AddIdleStep([this] {
        ++m_nSteps;
        EXPECT_TRUE(RunningMain().IsIconic());
        // With nothing more to come, the wait ends the modal run.
    });

    // Start-up records are cleared first, so the checks after the run see only what this
    // InitInstance registered.
    win::ResetStartupRecords();
    // False is the normal result here: the whole run takes place inside start-up, and no main
    // message loop is wanted afterwards.
    EXPECT_FALSE(theApp.InitInstance());
    // Five steps from ScriptTheRoad plus the two added here; a lower count means the run ended
    // before the script did.
    EXPECT_EQ(m_nSteps, 7);
    EXPECT_EQ(win::CommonControlsInitialized(), static_cast<DWORD>(ICC_WIN95_CLASSES));
    ASSERT_TRUE(win::RegisteredRestart().has_value());
    EXPECT_NE(win::RegisteredRestart()->commandLine.find(u"RestartByRestartManager"), std::u16string::npos);
    EXPECT_EQ(theApp.m_dwRestartManagerSupportFlags, static_cast<DWORD>(AFX_RESTART_MANAGER_SUPPORT_RESTART));
    EXPECT_FALSE(theApp.m_strRestartIdentifier.empty()) << "registered for restart";
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_EQ(m_web.Engines().size(), 0u) << "every window and its browser gone with the main window object";
}

TEST_F(ProcessFlow, TheRoadEndsWithTheCloseButtonAndStatusZero)
{
    // The close button ends the process, so the road runs in a child process. Status 5 is reached
    // only if InitInstance returns, which keeps a plain return apart from the expected exit with
    // 0.
    EXPECT_EXIT(
        {
            ScriptTheRoad();
            m_world.AddIdleStep([this] {
                const POINT pt = ScreenPoint(RunningMain(), 778, 63);
                m_world.Click(pt.x, pt.y);
            });
            theApp.InitInstance();
            std::exit(5);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace apptest
