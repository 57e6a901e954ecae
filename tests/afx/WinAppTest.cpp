// The application object and AfxWinMain: one registered object, the
// restart registration, and the start-up result.
#include "tests/afx/AfxWorld.h"

#include "platform/win/base/StartupServices.h"

#include <regex>

namespace {

using afxtest::AfxWorld;
using afxtest::Log;

// Drives AfxWinMain from its arguments to its exit code in a headless world and reads the outcome
// from a shared log. The fixture registers one CRunApp simply by owning it and points it at the
// log; Main then passes chosen arguments to the entry point, and the application writes "init" and
// "exit" around whatever the message loop dispatches. The restart tests also read the startup
// records, which the fixture resets before each of its tests. The other tests cover help command
// routing, the main window pointer and the module handles, some of them without the fixture.
class CRunApp : public CWinApp {
public:
    Log* m_pLog = nullptr;
    BOOL m_bContinue = FALSE;  // what InitInstance answers
    // Called inside InitInstance, before the answer is returned, so a test can queue messages that
    // the loop then finds waiting. An empty one is skipped, since calling an empty std::function
    // throws.
    std::function<void()> m_onInit;

    BOOL InitInstance() override
    {
        CWinApp::InitInstance();
        m_pLog->push_back("init");
        if (m_onInit)
            m_onInit();
        return m_bContinue;
    }
    int ExitInstance() override
    {
        m_pLog->push_back("exit");
        return CWinApp::ExitInstance();
    }
};

// Its log entry, placed before or after "exit", shows whether a loop inside AfxWinMain handled
// WM_APP. Set m_pLog before the message can be dispatched; the handler does not check it.
class CPostedWnd : public CWnd {
public:
    Log* m_pLog = nullptr;
    afx_msg LRESULT OnApp(WPARAM, LPARAM)
    {
        m_pLog->push_back("dispatched");
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPostedWnd, CWnd)
    ON_MESSAGE(WM_APP, &CPostedWnd::OnApp)
END_MESSAGE_MAP()

class WinAppTest : public AfxWorld {
protected:
    WinAppTest()
    {
        win::ResetStartupRecords();
        m_app.m_pLog = &m_log;
    }

    // The cast only satisfies the char* element type: the arguments are string literals, so
    // nothing may write through them. The array holds exactly argc entries, with no null pointer
    // after the last.
    int Main(const std::vector<const char*>& args)
    {
        std::vector<char*> argv;
        argv.reserve(args.size());
        for (const char* arg : args)
            argv.push_back(const_cast<char*>(arg));
        return AfxWinMain(static_cast<int>(argv.size()), argv.data());
    }

    Log m_log;
    // Declared after m_log so that it is destroyed first and its log pointer never dangles.
    CRunApp m_app;
};

TEST_F(WinAppTest, TheConstructorRegistersTheOneApplicationObject) { EXPECT_EQ(AfxGetApp(), &m_app); }

// A plain TEST on purpose, because the fixture would construct an application object.
TEST(WinApp, WithoutAnApplicationObjectAfxWinMainFails)
{
    char name[] = "varnek";
    char* argv[] = {name};
    ASSERT_EQ(AfxGetApp(), nullptr);
    EXPECT_EQ(AfxWinMain(1, argv), -1);
}

TEST_F(WinAppTest, InitInstanceFalseEndsAfxWinMainWithoutALoop)
{
    CPostedWnd wnd;
    wnd.m_pLog = &m_log;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"w", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // Queued before the start, so any loop would have logged it between "init" and "exit".
    wnd.PostMessage(WM_APP);
    EXPECT_EQ(Main({"varnek"}), 0);
    EXPECT_EQ(m_log, (Log{"init", "exit"}));
    m_world.Pump();
    EXPECT_EQ(m_log, (Log{"init", "exit", "dispatched"})) << "the posted message waited: no loop ran";
}

TEST_F(WinAppTest, InitInstanceTrueRunsTheLoopUntilQuit)
{
    CPostedWnd wnd;
    wnd.m_pLog = &m_log;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"w", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    m_app.m_bContinue = TRUE;
    m_app.m_onInit = [&] { wnd.PostMessage(WM_APP); };
    // The quit code 3 travels through WM_QUIT and comes back as AfxWinMain's result.
    m_world.AddIdleStep([] { ::PostQuitMessage(3); });
    EXPECT_EQ(Main({"varnek"}), 3);
    EXPECT_EQ(m_log, (Log{"init", "dispatched", "exit"}));
}

TEST_F(WinAppTest, RestartRegistrationFollowsTheRestartFlag)
{
    struct Case {
        DWORD flags;
        bool registers;
    };
    const Case cases[] = {
        {0, false},
        {AFX_RESTART_MANAGER_SUPPORT_RECOVERY, false},
        {AFX_RESTART_MANAGER_SUPPORT_RESTART, true},
        {AFX_RESTART_MANAGER_SUPPORT_ALL_ASPECTS, true},
    };
    for (const Case& c : cases) {
        // Without this reset the record left by the third case would also satisfy the fourth.
        win::ResetStartupRecords();
        m_app.m_dwRestartManagerSupportFlags = c.flags;
        Main({"varnek"});
        EXPECT_EQ(win::RegisteredRestart().has_value(), c.registers) << "flags " << c.flags;
    }
}

TEST_F(WinAppTest, RestartCommandLineIsTheArgumentsPlusTheSwitchAndAFreshGuid)
{
    const std::regex guid(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\})");
    // Narrows each UTF-16 unit to one char, which is right only for ASCII text such as this.
    auto utf8 = [](const std::u16string& text) { return std::string(text.begin(), text.end()); };
    m_app.m_dwRestartManagerSupportFlags = AFX_RESTART_MANAGER_SUPPORT_RESTART;

    Main({"varnek", "-x", "two words"});
    ASSERT_TRUE(win::RegisteredRestart());
    const std::string first = utf8(win::RegisteredRestart()->commandLine);
    const std::string prefix = "-x \"two words\" /RestartByRestartManager:";
    ASSERT_EQ(first.substr(0, prefix.size()), prefix);
    EXPECT_TRUE(std::regex_match(first.substr(prefix.size()), guid)) << first;
    EXPECT_EQ(utf8(m_app.m_strRestartIdentifier), first.substr(prefix.size()));
    EXPECT_EQ(std::u16string(m_app.m_lpCmdLine), u"-x \"two words\"");

    Main({"varnek"});
    const std::string second = utf8(win::RegisteredRestart()->commandLine);
    const std::string bare = "/RestartByRestartManager:";
    ASSERT_EQ(second.substr(0, bare.size()), bare) << "no leading space without arguments";
    EXPECT_TRUE(std::regex_match(second.substr(bare.size()), guid)) << second;
    EXPECT_NE(second.substr(bare.size()), first.substr(prefix.size())) << "each start gets a fresh identifier";
}

TEST_F(WinAppTest, CommandLineArgumentsAreDecodedFromUtf8)
{
    // E7 99 BB decodes to U+767B and the four-byte sequence to U+1F3AE. FF can never occur in
    // UTF-8, so it alone becomes U+FFFD and the text on either side survives.
    Main({"varnek", "\xE7\x99\xBB", "bad\xFFz", "\xF0\x9F\x8E\xAE"});
    EXPECT_EQ(std::u16string(m_app.m_lpCmdLine), u"\u767B bad\uFFFDz \U0001F3AE");
}

class CHelpApp : public CWinApp {
public:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHelpApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

TEST(WinApp, TheFrameworksHelpHandlerTakesTheHelpCommand)
{
    CHelpApp app;
    EXPECT_TRUE(app.OnCmdMsg(ID_HELP, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(app.OnCmdMsg(ID_HELP + 1, CN_COMMAND, nullptr, nullptr));
    CWinApp* pBase = &app;
    // The qualified call skips any override, and code 5 instead of CN_COMMAND matches no map
    // entry.
    EXPECT_FALSE(pBase->CWinApp::OnCmdMsg(ID_HELP, 5, nullptr, nullptr)) << "only the plain command";
}

TEST_F(WinAppTest, MainWindowPointerIsClearedWhenItsObjectGoes)
{
    {
        // Never created as a window, so only the destructor can clear the pointer; the second half
        // destroys the window while its object lives on.
        CDialog dlg(afxtest::IDD_TWO_BUTTONS);
        m_app.m_pMainWnd = &dlg;
    }
    EXPECT_EQ(m_app.m_pMainWnd, nullptr);
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"w", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    m_app.m_pMainWnd = &wnd;
    wnd.DestroyWindow();
    EXPECT_EQ(m_app.m_pMainWnd, nullptr);
}

TEST(AfxGlobals, ResourceHandleDefaultsToTheExecutablesModule)
{
    test::HeadlessWorld world;
    EXPECT_EQ(AfxGetResourceHandle(), ::GetModuleHandleW(nullptr));
    EXPECT_EQ(AfxGetInstanceHandle(), ::GetModuleHandleW(nullptr));
}

}  // namespace
