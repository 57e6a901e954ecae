#include "platform/win32/web/BrowserControlEngine.h"

#include "platform/win32/web/Variants.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class RecordingHost final : public web::EngineHost {
public:
    web::NavigationVerdict BeforeNavigate(const web::NavigationRequest& request) override
    {
        m_urls.emplace_back(web::FromEngineText(request.url));
        m_frames.emplace_back(web::FromEngineText(request.targetFrame));
        return m_cancel ? web::NavigationVerdict::Cancel : web::NavigationVerdict::Proceed;
    }
    void DocumentComplete(web::EngineText url) override { m_completed.emplace_back(web::FromEngineText(url)); }
    HRESULT GetHostInfo(DOCHOSTUIINFO*) override { return S_OK; }
    HRESULT ShowContextMenu(DWORD, POINT) override { return S_FALSE; }

    bool m_cancel = false;
    std::vector<std::wstring> m_urls;
    std::vector<std::wstring> m_frames;
    std::vector<std::wstring> m_completed;
};

// Runs the thread's messages until `done`, for at most a minute (the
// control answers on the UI thread, through its messages).
bool PumpUntil(const std::function<bool()>& done)
{
    const ULONGLONG deadline = GetTickCount64() + 60000;
    while (!done()) {
        if (GetTickCount64() > deadline)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return true;
}

struct Search {
    const wchar_t* className;
    HWND found;
};

BOOL CALLBACK MatchClass(HWND hwnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<Search*>(lParam);
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    if (std::wstring_view(name) == search->className) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindDescendant(HWND parent, const wchar_t* className)
{
    Search search{className, nullptr};
    EnumChildWindows(parent, MatchClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

SIZE ClientSize(HWND hwnd)
{
    RECT rect{};
    GetClientRect(hwnd, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

class BrowserControlEngineTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(web::PrepareBrowserControl());
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VarnekEngineTestView";
        RegisterClassExW(&wc);
    }

    void SetUp() override
    {
        m_view = CreateWindowExW(0, L"VarnekEngineTestView", L"view", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 640,
                                 420, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(m_view, nullptr);
        m_engine = web::CreateBrowserControlEngine(m_view, m_host);
        ASSERT_NE(m_engine, nullptr);
    }

    void TearDown() override
    {
        m_engine.reset();
        if (m_view)
            DestroyWindow(m_view);
    }

    void Navigate(const std::wstring& url)
    {
        web::NavigationRequest request;
        request.url = web::ToEngineText(url);
        m_engine->Navigate(request);
    }

    RecordingHost m_host;
    HWND m_view = nullptr;
    std::unique_ptr<web::Engine> m_engine;
};

TEST_F(BrowserControlEngineTest, TheControlLivesInTheInnerWindowAtTheViewsSize)
{
    const HWND inner = m_engine->Window();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(GetParent(inner), m_view);
    const LONG style = GetWindowLongW(inner, GWL_STYLE);
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
    const SIZE view = ClientSize(m_view);
    const SIZE innerSize = ClientSize(inner);
    EXPECT_EQ(innerSize.cx, view.cx);
    EXPECT_EQ(innerSize.cy, view.cy);
    // In-place active: the control's own window is inside the inner one.
    const HWND control = FindDescendant(inner, L"Shell Embedding");
    ASSERT_NE(control, nullptr);

    m_engine->SetBounds(RECT{10, 20, 310, 220});
    RECT placed{};
    GetWindowRect(inner, &placed);
    MapWindowPoints(nullptr, m_view, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, 10);
    EXPECT_EQ(placed.top, 20);
    EXPECT_TRUE(PumpUntil([&] {
        const SIZE size = ClientSize(control);
        return size.cx == 300 && size.cy == 200;
    })) << "the control follows its window's size";
}

TEST_F(BrowserControlEngineTest, AHostStartedNavigationReachesTheHookWithItsAddressExactly)
{
    const std::wstring url = L"http://127.0.0.1:9/serverlist.html?user=%E7%99%BB&v=1";
    Navigate(url);
    ASSERT_TRUE(PumpUntil([&] { return !m_host.m_urls.empty(); }));
    EXPECT_EQ(m_host.m_urls[0], url);
    EXPECT_EQ(m_host.m_frames[0], L"");
}

TEST_F(BrowserControlEngineTest, ACancelledNavigationLeavesTheControlReadyForTheNext)
{
    m_host.m_cancel = true;
    Navigate(L"http://127.0.0.1:9/refused.html");
    ASSERT_TRUE(PumpUntil([&] { return !m_host.m_urls.empty(); }));
    EXPECT_EQ(m_host.m_urls.back(), L"http://127.0.0.1:9/refused.html");
    EXPECT_EQ(m_engine->GetDocument(), nullptr) << "no document came of it";

    m_host.m_cancel = false;
    Navigate(L"http://127.0.0.1:9/next.html");
    ASSERT_TRUE(PumpUntil([&] { return m_host.m_urls.size() >= 2; }));
    EXPECT_EQ(m_host.m_urls.back(), L"http://127.0.0.1:9/next.html");
}

TEST_F(BrowserControlEngineTest, KeysAloneAreOfferedToTheControl)
{
    MSG msg{};
    msg.hwnd = m_engine->Window();
    msg.message = WM_LBUTTONDOWN;
    EXPECT_EQ(m_engine->TranslateAccelerator(msg), web::AcceleratorResult::NotTranslated);
}

TEST_F(BrowserControlEngineTest, TheViewMayGoFirst)
{
    const HWND inner = m_engine->Window();
    ASSERT_TRUE(DestroyWindow(m_view));
    m_view = nullptr;
    EXPECT_FALSE(IsWindow(inner));
    EXPECT_EQ(m_engine->Window(), nullptr);
    EXPECT_EQ(m_engine->GetDocument(), nullptr);
    // Calls after the window went do nothing, and the engine ends quietly.
    Navigate(L"http://127.0.0.1:9/late.html");
    m_engine->SetBounds(RECT{0, 0, 10, 10});
    EXPECT_TRUE(m_host.m_urls.empty());
}

TEST(BrowserControlEngineCreation, NoViewNoEngine)
{
    ASSERT_TRUE(web::PrepareBrowserControl());
    RecordingHost host;
    EXPECT_EQ(web::CreateBrowserControlEngine(nullptr, host), nullptr);
}

}  // namespace
