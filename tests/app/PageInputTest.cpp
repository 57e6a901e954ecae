// Mouse input on the pages of the three launcher windows, through the
// message loop's pre-translate walk: right-button presses are taken by the
// browser control before anything sees them, releases go on to the page.
#include "tests/app/LauncherWorld.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace apptest {
namespace {

class PageInput : public LauncherWorld {
protected:
    static int Count(const web::ScriptedEngine& engine, UINT message)
    {
        const std::vector<web::ReceivedMessage>& received = engine.Received();
        return static_cast<int>(std::count_if(received.begin(), received.end(),
                                              [&](const web::ReceivedMessage& m) { return m.message == message; }));
    }
};

TEST_F(PageInput, RightButtonPressesNeverReachThePageOfAnyWindow)
{
    CVARNEKDlg& main = OpenMain();
    struct Page {
        const char* pszWhat;
        std::function<CWnd*()> open;
        std::function<CHtmlCtrl&()> browser;
    };
    const Page pages[] = {
        {"main window", [&]() -> CWnd* { return &main; }, [&]() -> CHtmlCtrl& { return main.m_browser; }},
        {"server list", [&]() -> CWnd* { return OpenServerList(); },
         [&]() -> CHtmlCtrl& { return main.m_pServerListDlg->m_browser; }},
        {"game window", [&]() -> CWnd* { return OpenGame(); },
         [&]() -> CHtmlCtrl& { return main.m_pServerListDlg->m_pGameDlg->m_browser; }},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.pszWhat);
        CWnd* pWnd = page.open();
        ASSERT_NE(pWnd, nullptr);
        web::ScriptedEngine* pEngine = EngineOf(page.browser());
        ASSERT_NE(pEngine, nullptr);
        // The page has the focus, as when the user works in it.
        ClickClient(*pWnd, 400, 300);
        ASSERT_EQ(::GetFocus(), pEngine->Window());
        pEngine->ClearRecords();

        const POINT pt = ScreenPoint(*pWnd, 400, 300);
        m_world.Click(pt.x, pt.y, display::MouseButton::Right);
        Pump();
        m_world.DoubleClick(pt.x, pt.y, display::MouseButton::Right);
        Pump();
        EXPECT_EQ(Count(*pEngine, WM_RBUTTONDOWN), 0);
        EXPECT_EQ(Count(*pEngine, WM_RBUTTONDBLCLK), 0);
        EXPECT_GE(Count(*pEngine, WM_RBUTTONUP), 2) << "releases reach the page";
        EXPECT_TRUE(pWnd->IsWindowVisible());
    }
}

}  // namespace
}  // namespace apptest
