// The road of a long session, over and over: start page, server list, game,
// F5, the game window closed by the user, the server list's close button,
// back on the start page, and a new server list on the next round.
//
// What the windows keep alive between rounds is fixed: the main window and
// its page; the server list, hidden by its close button, with the game
// window the user closed, which is only hidden and stays until its owner
// goes, its page unloaded; the game window F5 left behind is destroyed and
// its object released when the next one opens; the next server list
// replaces the old one with every game window it owns. So after every round
// the window system holds exactly 11 windows, 3 of them top-level (each
// skinned window with its two picture buttons, its browser view and the
// page inside that; the closed game window alone), and 2 engines; GDI holds
// the two button pictures and the shape of each skinned window, 4 bitmaps
// and 2 regions, and the memory services no block. No step of a round holds
// more than that with one open game window (its browser view and page, and
// their engine).
//
// The number of rounds is VARNEK_SOAK_CYCLES (500 by default); the full soak
// is 10,000 (see docs/reliability.md). In the sanitizer build LeakSanitizer checks
// the process at its end.
#include "tests/app/LauncherWorld.h"

#include "tests/support/WindowCensus.h"

#include <cstdlib>
#include <string>

namespace apptest {
namespace {

test::WindowCensus KeptAlive()
{
    test::WindowCensus kept;
    kept.windows = 11;
    kept.topLevel = 3;
    kept.gdi.bitmaps = 4;
    kept.gdi.regions = 2;
    return kept;
}

// What a step may hold: what is kept alive, and the game window open with
// its browser view and page.
test::WindowCensus StepBound()
{
    test::WindowCensus bound = KeptAlive();
    bound.windows += 2;
    return bound;
}

constexpr std::size_t kKeptEngines = 2;

int Cycles()
{
    const char* value = std::getenv("VARNEK_SOAK_CYCLES");
    return value != nullptr && *value != '\0' ? std::atoi(value) : 500;
}

bool AtMost(const test::WindowCensus& now, const test::WindowCensus& bound)
{
    const win::GdiLiveCounts& a = now.gdi;
    const win::GdiLiveCounts& b = bound.gdi;
    return now.windows <= bound.windows && now.topLevel <= bound.topLevel && a.bitmaps <= b.bitmaps && a.dcs <= b.dcs &&
           a.regions <= b.regions && a.brushes <= b.brushes && a.fonts <= b.fonts && a.icons <= b.icons &&
           a.globalBlocks <= b.globalBlocks && a.taskBlocks <= b.taskBlocks;
}

bool Same(const test::WindowCensus& a, const test::WindowCensus& b)
{
    return a.windows == b.windows && a.topLevel == b.topLevel && a.gdi == b.gdi;
}

class Soak : public LauncherWorld {
protected:
    // One round; false (with the failure reported) when a step went wrong.
    bool Round(int round)
    {
        CVARNEKDlg& main = Main();
        if (!main.IsWindowVisible() || EngineOf(main.m_browser)->CurrentUrl() != StartPageUrl())
            return Fail(round, "the start page is not showing");
        CVARNEKServicesDlg* pList = OpenServerList();
        if (pList == nullptr || !pList->IsWindowVisible() || main.IsWindowVisible())
            return Fail(round, "the server list did not take over");
        if (!StepWithin(round, "server list"))
            return false;

        CVARNEKGameDlg* pGame = OpenGame();
        if (pGame == nullptr || !pGame->IsWindowVisible())
            return Fail(round, "no game window");
        const HWND hFirst = pGame->GetSafeHwnd();
        if (!StepWithin(round, "game"))
            return false;

        ClickClient(*pGame, 300, 300);
        KeyPress(VK_F5);
        CVARNEKGameDlg* pReopened = pList->m_pGameDlg;
        if (::IsWindow(hFirst) || pReopened == nullptr || !pReopened->IsWindowVisible())
            return Fail(round, "F5 did not reopen the game");
        if (!StepWithin(round, "F5"))
            return false;

        const HWND hReopened = pReopened->GetSafeHwnd();
        m_world.ChooseSystemMenuItem(hReopened, SC_CLOSE);
        Pump();
        if (!::IsWindow(hReopened) || ::IsWindowVisible(hReopened) || pList->m_pGameDlg != nullptr)
            return Fail(round, "closing the game window did not hide it");
        if (m_web.Engines().size() != kKeptEngines)
            return Fail(round, "the closed game window's page is still loaded");
        if (!StepWithin(round, "game closed"))
            return false;

        ClickClient(*pList, 778, 63);
        if (!main.IsWindowVisible() || pList->IsWindowVisible() || !::IsWindow(hReopened))
            return Fail(round, "the server list's close button did not bring the main window back");
        return true;
    }

    bool StepWithin(int round, const char* step)
    {
        const test::WindowCensus now = test::TakeWindowCensus();
        if (AtMost(now, m_stepBound) && m_web.Engines().size() <= kKeptEngines + 1)
            return true;
        ADD_FAILURE() << "round " << round << ", " << step << ": " << now << " and " << m_web.Engines().size()
                      << " engines; the bound is " << m_stepBound << " and " << kKeptEngines + 1 << " engines";
        return false;
    }

    static bool Fail(int round, const std::string& what)
    {
        ADD_FAILURE() << "round " << round << ": " << what;
        return false;
    }

    const test::WindowCensus m_bound = KeptAlive();
    const test::WindowCensus m_stepBound = StepBound();
};

TEST_F(Soak, EveryRoundLeavesExactlyWhatTheWindowsKeepAlive)
{
    OpenMain();
    const int cycles = Cycles();
    ASSERT_GT(cycles, 0);
    for (int round = 1; round <= cycles; ++round) {
        ASSERT_TRUE(Round(round));
        const test::WindowCensus now = test::TakeWindowCensus();
        ASSERT_TRUE(Same(now, m_bound)) << "round " << round << ": " << now << "; kept alive should be " << m_bound;
        ASSERT_EQ(m_web.Engines().size(), kKeptEngines) << "round " << round;
    }
}

}  // namespace
}  // namespace apptest
