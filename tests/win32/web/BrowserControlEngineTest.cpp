// Sockets before the SDK's windows.h, which would bring the old ones.
#include <winsock2.h>

#include "platform/win32/web/BrowserControlEngine.h"

#include "platform/win32/web/Variants.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Keeps what the engine reports as owned strings, so a test can look at it after the messages have
// run. m_cancel is read during each BeforeNavigate call, so a test may change the verdict between
// two navigations on the same engine.
class RecordingHost final : public web::EngineHost {
public:
    web::NavigationVerdict BeforeNavigate(const web::NavigationRequest& request) override
    {
        // Recorded before the verdict is chosen, so a cancelled navigation is listed too. The
        // address and the frame are pushed together and share an index.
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
    // The 64-bit tick count does not wrap in practice, so the comparison with the deadline stays a
    // plain one.
    const ULONGLONG deadline = GetTickCount64() + 60000;
    while (!done()) {
        if (GetTickCount64() > deadline)
            return false;
        // Wakes for new input or after 50 ms. The timeout matters for conditions that change
        // without a message, such as a connection reaching RequestLog: they are still tested about
        // twenty times a second.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG msg;
        // Empties the queue before the next wait, which would not wake for messages that an
        // earlier look had already seen.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return true;
}

// Carries the wanted class into the enumeration callback and the result out of it, through the
// LPARAM.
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
        // Ends the enumeration, so the first match is the one kept.
        return FALSE;
    }
    return TRUE;
}

// EnumChildWindows also visits children of children, so the class is found at any depth below the
// parent. The result is null when nothing matches, because found starts that way.
HWND FindDescendant(HWND parent, const wchar_t* className)
{
    Search search{className, nullptr};
    EnumChildWindows(parent, MatchClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A server on a free port of the loopback address that records the request
// line of each connection; it answers none, the control gets no page.
class RequestLog {
public:
    // Leaves the port at 0 when a step fails, which is how a test learns that there is no server.
    // The destructor copes with a half-finished setup.
    RequestLog()
    {
        WSADATA data;
        m_started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
        m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        // The port stays 0 here, which lets the system choose a free one in bind.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int length = sizeof(address);
        u_long nonBlocking = 1;
        // The steps run left to right and stop at the first failure. getsockname has to follow
        // bind, because only then is the chosen port known. The non-blocking mode lets accept in
        // Poll return at once when nobody waits, and on Winsock accepted sockets take that mode
        // over, so recv does not wait either.
        if (m_listener == INVALID_SOCKET || bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(m_listener, 8) != 0 || ioctlsocket(m_listener, FIONBIO, &nonBlocking) != 0 ||
            getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    // The sockets are closed before WSACleanup, which is called only to match a WSAStartup that
    // succeeded.
    ~RequestLog()
    {
        for (const SOCKET client : m_clients)
            closesocket(client);
        if (m_listener != INVALID_SOCKET)
            closesocket(m_listener);
        if (m_started)
            WSACleanup();
    }

    [[nodiscard]] int Port() const { return m_port; }

    // Takes what has arrived so far; the request lines complete until now.
    const std::vector<std::string>& Poll()
    {
        // Takes all waiting connections. m_clients and m_pending grow together, so index i means
        // the same connection in both.
        for (SOCKET client; (client = accept(m_listener, nullptr, nullptr)) != INVALID_SOCKET;) {
            m_clients.push_back(client);
            m_pending.emplace_back();
        }
        for (std::size_t i = 0; i < m_clients.size(); ++i) {
            char buffer[512];
            const int got = recv(m_clients[i], buffer, sizeof(buffer), 0);
            // Zero means the peer has closed, and a negative result is an error or simply no data
            // yet. Once a connection's request line is complete, its further bytes are read and
            // dropped, so a connection gives at most one line.
            if (got <= 0 || m_pending[i].find("\r\n") != std::string::npos)
                continue;
            // The line may come in pieces: "GET /ne" is only kept, and "xt.html HTTP/1.1\r\n" on a
            // later call completes it. The entry is then stored without the line end.
            m_pending[i].append(buffer, static_cast<std::size_t>(got));
            const std::size_t end = m_pending[i].find("\r\n");
            if (end != std::string::npos)
                m_lines.push_back(m_pending[i].substr(0, end));
        }
        // The list is never emptied, so a later call returns the earlier lines again, in front of
        // the new ones.
        return m_lines;
    }

private:
    bool m_started = false;
    SOCKET m_listener = INVALID_SOCKET;
    int m_port = 0;
    std::vector<SOCKET> m_clients;
    std::vector<std::string> m_pending;
    std::vector<std::string> m_lines;
};

SIZE ClientSize(HWND hwnd)
{
    RECT rect{};
    GetClientRect(hwnd, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

class BrowserControlEngineTest : public testing::Test {
protected:
    // Runs once before the tests of this fixture: the control is prepared before an engine is
    // created, and the class is registered before SetUp makes a view of it.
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
        m_view = CreateWindowExW(0, L"VarnekEngineTestView", L"view", WS_OVERLAPPEDWINDOW, 40, 40, 640, 420, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(m_view, nullptr);
        m_engine = web::CreateBrowserControlEngine(m_view, m_host);
        ASSERT_NE(m_engine, nullptr);
    }

    // The engine ends first, while the view around its window still exists. m_view is null when a
    // test has destroyed the view itself.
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

    // Declared before m_engine and so destroyed after it: the engine is created with this host and
    // must not outlive it.
    RecordingHost m_host;
    HWND m_view = nullptr;
    std::unique_ptr<web::Engine> m_engine;
};

TEST_F(BrowserControlEngineTest, TheControlLivesInTheInnerWindowAtTheViewsSize)
{
    const HWND inner = m_engine->Window();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(GetParent(inner), m_view);
    // The view is created without WS_VISIBLE, and IsWindowVisible also looks at the parents, so
    // the inner window's own style bits are tested instead.
    const LONG style = GetWindowLongW(inner, GWL_STYLE);
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
    const SIZE view = ClientSize(m_view);
    const SIZE innerSize = ClientSize(inner);
    EXPECT_EQ(innerSize.cx, view.cx);
    EXPECT_EQ(innerSize.cy, view.cy);
    // In-place active: the control's own window is inside the inner one.
    const HWND control = FindDescendant(inner, L"Shell Embedding");
    ASSERT_NE(control, nullptr);

    // A rectangle by its edges, not its size: 310 - 10 and 220 - 20 give the 300 by 200 expected
    // of the control below.
    m_engine->SetBounds(RECT{10, 20, 310, 220});
    RECT placed{};
    GetWindowRect(inner, &placed);
    // GetWindowRect gives screen coordinates. Mapping the two corners into the view's client area
    // makes them comparable with the bounds that were set.
    MapWindowPoints(nullptr, m_view, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, 10);
    EXPECT_EQ(placed.top, 20);
    // The inner window's place is checked at once, but the control may resize only through later
    // messages, so its size is waited for.
    EXPECT_TRUE(PumpUntil([&] {
        const SIZE size = ClientSize(control);
        return size.cx == 300 && size.cy == 200;
    })) << "the control follows its window's size";
}

TEST_F(BrowserControlEngineTest, AHostStartedNavigationReachesTheHookWithItsAddressExactly)
{
    // No server has to answer here, as the hook is asked before the load. The percent-encoded
    // bytes and the ampersand would show any decoding or escaping on the way.
    const std::wstring url = L"http://127.0.0.1:9/serverlist.html?user=%E7%99%BB&v=1";
    Navigate(url);
    ASSERT_TRUE(PumpUntil([&] { return !m_host.m_urls.empty(); }));
    EXPECT_EQ(m_host.m_urls[0], url);
    EXPECT_EQ(m_host.m_frames[0], L"");
}

TEST_F(BrowserControlEngineTest, ACancelledNavigationNeverReachesTheServerAndTheNextOneDoes)
{
    // One server sees both navigations, so a request that slipped out for the cancelled one would
    // be the first line in its log.
    RequestLog server;
    ASSERT_NE(server.Port(), 0);
    const std::wstring origin = L"http://127.0.0.1:" + std::to_wstring(server.Port());

    m_host.m_cancel = true;
    Navigate(origin + L"/refused.html");
    ASSERT_TRUE(PumpUntil([&] { return !m_host.m_urls.empty(); }));
    EXPECT_EQ(m_host.m_urls.back(), origin + L"/refused.html");
    EXPECT_EQ(m_engine->GetDocument(), nullptr) << "no document came of it";

    m_host.m_cancel = false;
    Navigate(origin + L"/next.html");
    // Polling inside the condition keeps the control's messages running while the server waits for
    // its connection and request line.
    ASSERT_TRUE(PumpUntil([&] { return !server.Poll().empty(); }));
    EXPECT_EQ(m_host.m_urls.back(), origin + L"/next.html");
    // The first request the server ever saw is the one that proceeded.
    EXPECT_EQ(server.Poll().front(), "GET /next.html HTTP/1.1");
}

TEST_F(BrowserControlEngineTest, KeysAloneAreOfferedToTheControl)
{
    MSG msg{};
    // The message is addressed to the engine's own window, so its being a mouse message is what
    // must get it turned down.
    msg.hwnd = m_engine->Window();
    msg.message = WM_LBUTTONDOWN;
    EXPECT_EQ(m_engine->TranslateAccelerator(msg), web::AcceleratorResult::NotTranslated);
}

TEST_F(BrowserControlEngineTest, TheViewMayGoFirst)
{
    const HWND inner = m_engine->Window();
    // Windows destroys child windows with their parent, so the inner window goes too while the
    // engine object still lives. m_view is cleared next, so that TearDown does not destroy the
    // view a second time.
    ASSERT_TRUE(DestroyWindow(m_view));
    m_view = nullptr;
    EXPECT_FALSE(IsWindow(inner));
    EXPECT_EQ(m_engine->Window(), nullptr);
    EXPECT_EQ(m_engine->GetDocument(), nullptr);
    // Calls after the window went do nothing, and the engine ends quietly.
    Navigate(L"http://127.0.0.1:9/late.html");
    m_engine->SetBounds(RECT{0, 0, 10, 10});
    // Nothing was navigated earlier in this test, so an entry could only come from the late call.
    EXPECT_TRUE(m_host.m_urls.empty());
}

// Needs no view and so does not use the fixture, which is why it prepares the control itself.
TEST(BrowserControlEngineCreation, NoViewNoEngine)
{
    ASSERT_TRUE(web::PrepareBrowserControl());
    RecordingHost host;
    EXPECT_EQ(web::CreateBrowserControlEngine(nullptr, host), nullptr);
}

}  // namespace
