// The pre-translate walk: a queued message goes to the filter of its
// window's object, then of each parent or owner up to the main window; the
// first that consumes it ends its way, else it is dispatched.
#include "tests/afx/AfxWorld.h"

#include "platform/win/user/WindowSystem.h"

namespace {

using afxtest::AfxWorld;
using afxtest::IDD_TWO_BUTTONS;
using afxtest::Log;

constexpr UINT WM_PROBE = WM_APP + 7;

struct Walk {
    Log log;
    std::string consumer;  // the filter that answers TRUE
};

class CFilterDlg : public CDialog {
public:
    CFilterDlg(Walk& walk, std::string name) : CDialog(IDD_TWO_BUTTONS), m_walk(walk), m_name(std::move(name)) {}
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message != WM_PROBE)
            return CDialog::PreTranslateMessage(pMsg);
        m_walk.log.push_back(m_name);
        return m_name == m_walk.consumer;
    }

private:
    Walk& m_walk;
    std::string m_name;
};

class CFilterWnd : public CWnd {
public:
    CFilterWnd(Walk& walk, std::string name) : m_walk(walk), m_name(std::move(name)) {}
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message != WM_PROBE)
            return FALSE;
        m_walk.log.push_back(m_name);
        return m_name == m_walk.consumer;
    }
    afx_msg LRESULT OnProbe(WPARAM, LPARAM)
    {
        m_walk.log.push_back(m_name + " dispatched");
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    Walk& m_walk;
    std::string m_name;
};

BEGIN_MESSAGE_MAP(CFilterWnd, CWnd)
    ON_MESSAGE(WM_PROBE, &CFilterWnd::OnProbe)
END_MESSAGE_MAP()

// above (owner of main) -> main -> serverList -> game -> child; game also
// holds a plain child without an object.
class PreTranslateWalkTest : public AfxWorld {
protected:
    PreTranslateWalkTest()
    {
        EXPECT_TRUE(m_above.CreateEx(0, nullptr, u"above", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
        EXPECT_TRUE(m_main.Create(IDD_TWO_BUTTONS, &m_above));
        EXPECT_TRUE(m_serverList.Create(IDD_TWO_BUTTONS, &m_main));
        EXPECT_TRUE(m_game.Create(IDD_TWO_BUTTONS, &m_serverList));
        EXPECT_TRUE(m_child.Create(nullptr, u"child", WS_VISIBLE, CRect(0, 0, 20, 20), &m_game, 50));
        m_hPlain = ::CreateWindowExW(0, u"Static", u"plain", WS_CHILD | WS_VISIBLE, 0, 30, 20, 20, m_game, nullptr,
                                     nullptr, nullptr);
        m_app.m_pMainWnd = &m_main;
    }

    Walk m_walk;
    CWinApp m_app;
    CFilterWnd m_above{m_walk, "above"};
    CFilterDlg m_main{m_walk, "main"};
    CFilterDlg m_serverList{m_walk, "serverList"};
    CFilterDlg m_game{m_walk, "game"};
    CFilterWnd m_child{m_walk, "child"};
    HWND m_hPlain = nullptr;
};

TEST_F(PreTranslateWalkTest, FiltersRunFromTheWindowUpToTheMainWindowAndTheFirstTrueConsumes)
{
    struct Case {
        std::string consumer;
        Log expected;
    };
    const Case cases[] = {
        // Nobody consumes: every filter up to and including the main window, never the main
        // window's own owner, then the message is dispatched.
        {"", {"child", "game", "serverList", "main", "child dispatched"}},
        {"child", {"child"}},
        {"game", {"child", "game"}},
        {"main", {"child", "game", "serverList", "main"}},
        {"above", {"child", "game", "serverList", "main", "child dispatched"}},
    };
    for (const Case& c : cases) {
        m_walk.log.clear();
        m_walk.consumer = c.consumer;
        ASSERT_TRUE(::PostMessageW(m_child, WM_PROBE, 0, 0));
        AfxPumpMessagesUntilIdle();
        EXPECT_EQ(m_walk.log, c.expected) << "consumer '" << c.consumer << "'";
    }
}

TEST_F(PreTranslateWalkTest, WindowsWithoutAnObjectAreSkipped)
{
    ::PostMessageW(m_hPlain, WM_PROBE, 0, 0);
    AfxPumpMessagesUntilIdle();
    EXPECT_EQ(m_walk.log, (Log{"game", "serverList", "main"}));
}

TEST_F(PreTranslateWalkTest, TheWindowSystemsFilterRunsTheSameWalk)
{
    // Installed by the framework when it attached the fixture's windows.
    m_walk.consumer = "serverList";
    MSG msg{};
    msg.hwnd = m_child.m_hWnd;
    msg.message = WM_PROBE;
    EXPECT_TRUE(win::RunMessageFilter(msg));
    EXPECT_EQ(m_walk.log, (Log{"child", "game", "serverList"}));
}

TEST_F(PreTranslateWalkTest, PumpStopsAtQuitAndLeavesItPosted)
{
    ::PostMessageW(m_child, WM_PROBE, 0, 0);
    ::PostQuitMessage(5);
    AfxPumpMessagesUntilIdle();
    AfxPumpMessagesUntilIdle();
    EXPECT_EQ(m_walk.log, (Log{"child", "game", "serverList", "main", "child dispatched"}));
    m_world.Pump();
    EXPECT_EQ(m_world.QuitCode(), 5);
}

}  // namespace
