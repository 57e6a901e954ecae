// CHtmlView over the scripted engine: creation and its failures, sizing,
// the hooks it turns the engine's reports into, and its end.
#include "platform/afx/Afx.h"
#include "platform/afx/HtmlView.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/ScriptedWeb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Counts destructor runs of CCountedView. It keeps its value between tests, so each user sets it
// to zero first.
int g_nViewsDeleted = 0;

// Leaves PostNcDestroy to the base class, which deletes the object when its window is destroyed.
// Create it with new, and do not touch the pointer after DestroyWindow.
class CCountedView : public CHtmlView {
public:
    ~CCountedView() override { ++g_nViewsDeleted; }
};

// A view held by the test, recording its hooks.
class CRecordingView : public CHtmlView {
public:
    // Empty so that destroying the window does not delete the object. Most tests keep this view on
    // the stack, where the base class's delete would be an error.
    void PostNcDestroy() override {}

    void OnBeforeNavigate2(LPCTSTR lpszURL, DWORD nFlags, LPCTSTR lpszTargetFrameName, CByteArray& baPostedData,
                           LPCTSTR lpszHeaders, BOOL* pbCancel) override
    {
        m_strUrl = lpszURL;
        m_nFlags = nFlags;
        m_strFrame = lpszTargetFrameName;
        m_strHeaders = lpszHeaders;
        // The bytes are copied by length, so zeros inside the posted data survive and the test can
        // read them after the hook has returned.
        m_posted.assign(baPostedData.GetData(), baPostedData.GetData() + baPostedData.GetSize());
        *pbCancel = TRUE;
        // The flag is TRUE before this call, so a Proceed verdict later proves that the base hook
        // stored FALSE. The test's own wish to cancel has to be applied afterwards, or the base
        // would overwrite it.
        CHtmlView::OnBeforeNavigate2(lpszURL, nFlags, lpszTargetFrameName, baPostedData, lpszHeaders, pbCancel);
        if (m_bCancel)
            *pbCancel = TRUE;
    }
    void OnDocumentComplete(LPCTSTR lpszURL) override { m_completed.push_back(lpszURL); }

    std::u16string m_strUrl, m_strFrame, m_strHeaders;
    DWORD m_nFlags = 0;
    std::vector<BYTE> m_posted;
    std::vector<std::u16string> m_completed;
    bool m_bCancel = false;
};

// Members are destroyed in reverse order, so the host goes before the scripted web, and that
// before the world. Views local to a test body are gone even earlier, before TearDown runs.
class HtmlViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without this, creating a view fails, as the first test below checks. Nothing here turns
        // it off again, so it stays on for later tests in the process.
        AfxEnableControlContainer();
        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                    nullptr));
    }
    // The host window is destroyed while the world and the scripted web still exist. One test has
    // already destroyed it by then, so this call must also cope with a window that is gone.
    void TearDown() override { m_host.DestroyWindow(); }

    test::HeadlessWorld m_world;
    test::ScriptedWeb m_web;
    CWnd m_host;
    const CRect m_rcView{20, 30, 420, 330};  // 400 x 300
};

// A plain TEST with its own world, because the fixture's SetUp would enable the container. It can
// only run before the first fixture test in a process, and is skipped otherwise.
TEST(HtmlViewWithoutContainer, CreateFailsBeforeTheControlContainerIsEnabled)
{
    if (AfxIsControlContainerEnabled())
        GTEST_SKIP() << "needs a process where no test enabled the container yet";
    test::HeadlessWorld world;
    test::ScriptedWeb web;
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CRecordingView view;
    EXPECT_FALSE(view.Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &host, 1));
    EXPECT_EQ(view.m_hWnd, nullptr);
    // Neither a leftover child window nor an engine may exist, so the failed Create has to undo or
    // avoid both.
    EXPECT_EQ(GetWindow(host.m_hWnd, GW_CHILD), nullptr);
    EXPECT_TRUE(web.Engines().empty());
    host.DestroyWindow();
}

TEST_F(HtmlViewTest, CreateFailureLeavesNoWindowAndKeepsTheObject)
{
    struct Case {
        const char* what;
        bool uninstallFactory;
    };
    // The two cases fail at different points: in the first there is no factory to call, in the
    // second the factory is called and returns null. The view must clean up the same way in both.
    for (const Case c : {Case{"no engine factory", true}, Case{"engine creation fails", false}}) {
        if (c.uninstallFactory)
            web::SetEngineFactory({});
        else
            m_web.SetCreationFails(true);
        g_nViewsDeleted = 0;
        auto* pView = new CCountedView;
        EXPECT_FALSE(pView->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, m_rcView, &m_host, 7)) << c.what;
        EXPECT_EQ(pView->m_hWnd, nullptr) << c.what;
        EXPECT_EQ(pView->m_pBrowserApp, nullptr) << c.what;
        EXPECT_EQ(GetWindow(m_host.m_hWnd, GW_CHILD), nullptr) << c.what;
        // Destroying a window normally deletes such a view through PostNcDestroy. A failed Create
        // must not do that, or the delete below would free the object a second time.
        EXPECT_EQ(g_nViewsDeleted, 0) << c.what << ": the caller still owns the object";
        delete pView;
        EXPECT_EQ(g_nViewsDeleted, 1) << c.what;
        // Both settings are restored whichever case ran, so the next round starts from a working
        // factory.
        web::SetEngineFactory(m_web.Factory());
        m_web.SetCreationFails(false);
    }
}

TEST_F(HtmlViewTest, EngineFillsTheClippingViewAndFollowsItsSize)
{
    CRecordingView view;
    ASSERT_TRUE(view.Create(NULL, NULL, WS_CHILD | WS_VISIBLE, m_rcView, &m_host, 0xFFFFFFFF));
    // The style passed to Create does not contain this bit, so the view has to add it itself.
    EXPECT_TRUE(view.GetStyle() & WS_CLIPCHILDREN);
    ASSERT_NE(view.m_pBrowserApp, nullptr);
    web::ScriptedEngine* pEngine = m_web.EngineIn(view.m_hWnd);
    ASSERT_NE(pEngine, nullptr);
    EXPECT_EQ(GetParent(pEngine->Window()), view.m_hWnd);

    // Takes the engine window's screen rectangle and maps both corners into the view's client
    // coordinates, so the expected values do not depend on where the view stands.
    auto engineRect = [&] {
        CRect rc;
        ::GetWindowRect(pEngine->Window(), &rc);
        ::MapWindowPoints(nullptr, view.m_hWnd, reinterpret_cast<LPPOINT>(&rc), 2);
        return rc;
    };
    EXPECT_EQ(engineRect(), CRect(0, 0, 400, 300));
    view.MoveWindow(0, 0, 1044, 780);
    EXPECT_EQ(engineRect(), CRect(0, 0, 1044, 780));
    view.MoveWindow(0, 0, 10, 5);
    EXPECT_EQ(engineRect(), CRect(0, 0, 10, 5));
}

TEST_F(HtmlViewTest, RequestedSizeIsGrantedAtTheOriginAndClippedToTheView)
{
    CRecordingView view;
    ASSERT_TRUE(view.Create(NULL, NULL, WS_CHILD | WS_VISIBLE, m_rcView, &m_host, 1));
    IWebBrowser2* pBrowser = view.m_pBrowserApp;
    struct Step {
        const char* what;
        bool width;
        LONG request;
        HRESULT hr;
        LONG expectedWidth, expectedHeight;
    };
    // The steps run in order on one browser, and each starts from the size the previous one left.
    // Asking for height 400 after width 100 gives 100 x 300, as the view is 300 high. The refused
    // width of -1 leaves the 0 set just before it.
    const Step steps[] = {
        {"wider than the view", true, 800, S_OK, 400, 300},
        {"narrower", true, 100, S_OK, 100, 300},
        {"taller than the view", false, 400, S_OK, 100, 300},
        {"lower", false, 50, S_OK, 100, 50},
        {"zero", true, 0, S_OK, 0, 50},
        {"negative", true, -1, E_INVALIDARG, 0, 50},
        {"exactly the view", true, 400, S_OK, 400, 50},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(s.width ? pBrowser->put_Width(s.request) : pBrowser->put_Height(s.request), s.hr) << s.what;
        // Starts at -1, a value no step expects, so a getter that stores nothing is noticed.
        LONG cx = -1, cy = -1;
        EXPECT_EQ(pBrowser->get_Width(&cx), S_OK);
        EXPECT_EQ(pBrowser->get_Height(&cy), S_OK);
        EXPECT_EQ(cx, s.expectedWidth) << s.what;
        EXPECT_EQ(cy, s.expectedHeight) << s.what;
    }

    // From an origin inside the view only the rest of the view is granted.
    m_web.EngineIn(view.m_hWnd)->SetBounds(CRect(10, 20, 60, 70));
    // The view is 400 x 300 and the engine's origin is (10, 20), so at most 400 - 10 = 390 by 300
    // - 20 = 280 is left to grant.
    EXPECT_EQ(pBrowser->put_Width(1000), S_OK);
    EXPECT_EQ(pBrowser->put_Height(1000), S_OK);
    LONG cx = 0, cy = 0;
    pBrowser->get_Width(&cx);
    pBrowser->get_Height(&cy);
    EXPECT_EQ(cx, 390);
    EXPECT_EQ(cy, 280);
}

TEST_F(HtmlViewTest, NavigationReachesTheHooksWithEverythingTheEngineReported)
{
    CRecordingView view;
    ASSERT_TRUE(view.Create(NULL, NULL, WS_CHILD | WS_VISIBLE, m_rcView, &m_host, 1));
    web::ScriptedEngine* pEngine = m_web.EngineIn(view.m_hWnd);
    // The zero in the middle shows that the data travels by its length and is not cut off like a
    // string.
    const BYTE posted[] = {1, 0, 2};

    view.Navigate2(u"http://h/a", 2, u"main", u"X-A: 1", const_cast<BYTE*>(posted), sizeof(posted));
    EXPECT_EQ(view.m_strUrl, u"http://h/a");
    EXPECT_EQ(view.m_nFlags, 2u);
    EXPECT_EQ(view.m_strFrame, u"main");
    EXPECT_EQ(view.m_strHeaders, u"X-A: 1");
    EXPECT_EQ(view.m_posted, std::vector<BYTE>(posted, posted + 3));
    EXPECT_EQ(pEngine->Navigations().back().verdict, web::NavigationVerdict::Proceed) << "the base stores FALSE";

    pEngine->FinishLoading();
    EXPECT_EQ(view.m_completed, (std::vector<std::u16string>{u"http://h/a"}));

    view.Navigate2(NULL);
    EXPECT_EQ(view.m_strUrl, u"") << "a null address is reported as empty text";
    EXPECT_EQ(view.m_strFrame, u"") << "the top level has an empty frame name";

    // Makes the hook set the flag after the base has cleared it, so the same path now ends in a
    // Cancel verdict.
    view.m_bCancel = true;
    view.Navigate2(u"http://h/b");
    EXPECT_EQ(pEngine->Navigations().back().verdict, web::NavigationVerdict::Cancel);
}

TEST_F(HtmlViewTest, BaseHooksFillNoHostInformationAndLeaveTheContextMenuToTheEngine)
{
    CRecordingView view;
    ASSERT_TRUE(view.Create(NULL, NULL, WS_CHILD | WS_VISIBLE, m_rcView, &m_host, 1));
    web::ScriptedEngine* pEngine = m_web.EngineIn(view.m_hWnd);
    view.Navigate2(u"http://h/");
    pEngine->FinishLoading();
    ASSERT_EQ(pEngine->HostInfos().size(), 1u);
    const web::HostInfoRecord& info = pEngine->HostInfos()[0];
    EXPECT_EQ(info.result, S_OK);
    // The base hook reports success without filling anything in, so size and flags read zero and
    // both strings are missing.
    EXPECT_EQ(info.cbSize, 0u);
    EXPECT_EQ(info.dwFlags, 0u);
    EXPECT_EQ(info.hostCss, std::nullopt);
    EXPECT_EQ(info.hostNamespace, std::nullopt);

    ::SendMessageW(pEngine->Window(), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(pEngine->ContextMenusShown(), 1);
}

TEST_F(HtmlViewTest, DocumentIsHandedOutWithAReference)
{
    CRecordingView view;
    ASSERT_TRUE(view.Create(NULL, NULL, WS_CHILD | WS_VISIBLE, m_rcView, &m_host, 1));
    EXPECT_EQ(view.GetHtmlDocument(), nullptr);
    view.Navigate2(u"http://h/");
    m_web.EngineIn(view.m_hWnd)->FinishLoading();
    LPDISPATCH pDisp = view.GetHtmlDocument();
    ASSERT_NE(pDisp, nullptr);
    // The caller receives one counted reference of its own and must release it; the ledger falls
    // back to zero only then.
    EXPECT_EQ(m_web.Ledger().Outstanding(), 1);
    pDisp->Release();
    EXPECT_EQ(m_web.Ledger().Outstanding(), 0);
}

TEST_F(HtmlViewTest, PreTranslateMessageIsTheEngineAcceleratorHandling)
{
    CRecordingView view;
    ASSERT_TRUE(view.Create(NULL, NULL, WS_CHILD | WS_VISIBLE, m_rcView, &m_host, 1));
    web::ScriptedEngine* pEngine = m_web.EngineIn(view.m_hWnd);
    // Both keys are offered to the engine, and the return value is its answer: F1 is consumed and
    // gives TRUE, F5 is not translated and gives FALSE.
    MSG f1{pEngine->Window(), WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
    MSG f5{pEngine->Window(), WM_KEYDOWN, VK_F5, 0, 0, {0, 0}};
    EXPECT_TRUE(view.PreTranslateMessage(&f1));
    EXPECT_FALSE(view.PreTranslateMessage(&f5));
    EXPECT_EQ(pEngine->OfferedAccelerators().size(), 2u);
}

TEST_F(HtmlViewTest, DestroyingTheWindowDeletesABaseViewAndItsEngine)
{
    g_nViewsDeleted = 0;
    auto* pView = new CCountedView;
    ASSERT_TRUE(pView->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, m_rcView, &m_host, 1));
    // The handle is copied first because the view object is deleted inside DestroyWindow.
    const HWND hView = pView->m_hWnd;
    pView->DestroyWindow();
    EXPECT_FALSE(IsWindow(hView));
    EXPECT_EQ(g_nViewsDeleted, 1);
    EXPECT_TRUE(m_web.Engines().empty());
}

TEST_F(HtmlViewTest, ViewWithoutWindowReleasedItsBrowserAndDoesNothing)
{
    CRecordingView view;
    ASSERT_TRUE(view.Create(NULL, NULL, WS_CHILD | WS_VISIBLE, m_rcView, &m_host, 1));
    IWebBrowser2* pKept = view.m_pBrowserApp;
    // The extra reference keeps the browser object valid after the view has dropped its own, so
    // its behaviour without an engine can be checked at the end.
    pKept->AddRef();
    m_host.DestroyWindow();  // the view goes with its parent

    EXPECT_EQ(view.m_hWnd, nullptr);
    EXPECT_EQ(view.m_pBrowserApp, nullptr);
    EXPECT_TRUE(m_web.Engines().empty());
    // With no window there is no browser to pass the call to, so it has to return without effect.
    view.Navigate2(u"http://h/");
    EXPECT_EQ(view.GetHtmlDocument(), nullptr);
    MSG msg{nullptr, WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
    EXPECT_FALSE(view.PreTranslateMessage(&msg));

    LONG cx = 0;
    EXPECT_EQ(pKept->put_Width(10), E_FAIL) << "a reference kept past the view fails safely";
    EXPECT_EQ(pKept->get_Width(&cx), E_FAIL);
    pKept->Release();
}

TEST_F(HtmlViewTest, DeletingTheObjectEndsWindowEngineAndReferences)
{
    auto* pView = new CRecordingView;
    ASSERT_TRUE(pView->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, m_rcView, &m_host, 1));
    const HWND hView = pView->m_hWnd;
    pView->Navigate2(u"http://h/");
    // A finished load makes the deletion below cover an engine that holds a document, not just an
    // idle one.
    m_web.EngineIn(hView)->FinishLoading();
    // The destructor has to destroy the window itself. The empty PostNcDestroy keeps that from
    // deleting the object again.
    delete pView;
    EXPECT_FALSE(IsWindow(hView));
    EXPECT_TRUE(m_web.Engines().empty());
    EXPECT_EQ(m_web.Ledger().Outstanding(), 0);
}

}  // namespace
