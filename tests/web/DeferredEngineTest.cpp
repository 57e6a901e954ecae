// Views made before the engine comes: they hold their inner windows, keep
// what the host asks, and get their real engines over the same windows.
#include "platform/web/DeferredEngine.h"

#include "platform/afx/ViewSiteWindow.h"
#include "platform/win/base/WinBase.h"
#include "platform/win/user/WinUser.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// A host whose style gives the page a colour, as the launcher's does.
class NullHost final : public web::EngineHost {
public:
    // Lets every navigation through, so that what the engine records depends on the deferral alone
    // and not on a host's veto.
    web::NavigationVerdict BeforeNavigate(const web::NavigationRequest&) override
    {
        return web::NavigationVerdict::Proceed;
    }
    void DocumentComplete(WStringView) override {}
    // Hands the style sheet over in a block of its own, taken from the COM task allocator because
    // whoever asked for the host information has to release it with CoTaskMemFree.
    HRESULT GetHostInfo(DOCHOSTUIINFO* pInfo) override
    {
        constexpr WCHAR kCss[] = WTEXT("BODY {background-color:#ffcc99}");
        // The size is that of the whole array in bytes, terminator included, and the copy below
        // runs to the array's end, so the text arrives terminated.
        pInfo->pchHostCss = static_cast<OLECHAR*>(CoTaskMemAlloc(sizeof kCss));
        std::copy(std::begin(kCss), std::end(kCss), pInfo->pchHostCss);
        return S_OK;
    }
    HRESULT ShowContextMenu(DWORD, POINT) override { return S_FALSE; }
};

// One request with its text and data copied into owned storage, as the request itself only refers
// to them. The defaulted comparison lets a test check a whole list of requests at once, posted
// bytes included.
struct Navigation {
    WString url;
    WString frame;
    DWORD flags = 0;
    WString headers;
    std::vector<BYTE> posted;
    bool operator==(const Navigation&) const = default;
};

// What the real engines did, kept past their end.
struct Record {
    // The fixture owns this record and the engines only refer to it, so the counts can still be
    // read after an engine has been reset.
    std::vector<HWND> windows;
    std::vector<Navigation> navigations;
    std::vector<RECT> bounds;
    int gone = 0;
};

// An engine as a real backend's is: its inner window comes from the site.
class SiteEngine final : public web::Engine, private web::ViewEvents {
public:
    SiteEngine(Record& record) : m_record(record) {}
    // Building is a step apart from construction because the site factory needs a finished object
    // to send its events to, and because it can give null. Every other method that uses the site
    // relies on this having returned true.
    [[nodiscard]] bool Build(const web::ViewSiteFactory& makeSite, HWND view)
    {
        m_site = makeSite(view, *this);
        if (m_site)
            m_record.windows.push_back(m_site->Window());
        return m_site != nullptr;
    }

    HWND Window() const override { return m_site->Window(); }
    void Navigate(const web::NavigationRequest& request) override
    {
        // Each view in the request is turned into an owned string or vector here, while the
        // caller's buffers still exist.
        m_record.navigations.push_back({WString(request.url),
                                        WString(request.targetFrame),
                                        request.flags,
                                        WString(request.headers),
                                        {request.postData.begin(), request.postData.end()}});
    }
    void SetBounds(const RECT& rect) override
    {
        // The rectangle is noted and then passed on, since the site is what sizes the window.
        m_record.bounds.push_back(rect);
        m_site->SetBounds(rect);
    }
    // A waiting view answers NotTranslated, so a constant Consumed shows that the call reached
    // this engine.
    web::AcceleratorResult TranslateAccelerator(const MSG&) override { return web::AcceleratorResult::Consumed; }
    IDispatch* GetDocument() override { return nullptr; }

private:
    void ViewPlaced() override {}
    void ViewFocused() override {}
    // Counted instead of flagged, so that a second report of the same end would show as 2.
    void ViewGone() override { ++m_record.gone; }

    Record& m_record;
    std::unique_ptr<web::ViewSite> m_site;
};

// Each test starts with a factory that makes waiting views and a visible top window to put them
// in. RealFactory stands for the backend and is handed to EnginesArrived when a test wants the
// engines to come.
class DeferredEngineTest : public ::testing::Test {
protected:
    DeferredEngineTest()
    {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &DefWindowProcW;
        wc.lpszClassName = WTEXT("DeferredView");
        RegisterClassExW(&wc);
        m_top = CreateWindowExW(0, WTEXT("DeferredView"), WTEXT(""), WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr,
                                nullptr, nullptr, nullptr);
        // From here on CreateEngine gives waiting views. The returned site factory must be the one
        // the real engines use: through it they are given the window a waiting view already has
        // instead of a new one.
        m_makeSite = web::DeferEngines(&afx::MakeViewSite);
    }
    // The installed factory may be one from RealFactory, which captures this fixture, so it has to
    // be taken out before the fixture's members go.
    ~DeferredEngineTest() override { web::SetEngineFactory({}); }

    HWND NewView()
    {
        // The top window is a borderless popup at 100,100, so a view at 10,20 in it covers the
        // screen from 110,120 to 410,320.
        return CreateWindowExW(0, WTEXT("DeferredView"), WTEXT(""), WS_CHILD | WS_VISIBLE, 10, 20, 300, 200, m_top,
                               nullptr, nullptr, nullptr);
    }
    // The real engines' factory, as the backend makes it: with the site
    // factory the deferral gave.
    web::EngineFactory RealFactory(bool fails = false)
    {
        // The site factory is read from the member at the time of the call, so a test that defers
        // again is served by the new one. Build runs before the failure is looked at, which makes
        // a failing engine one that had already taken its window.
        return [this, fails](HWND view, web::EngineHost&) -> std::unique_ptr<web::Engine> {
            auto engine = std::make_unique<SiteEngine>(m_record);
            if (!engine->Build(m_makeSite, view) || fails)
                return nullptr;
            return engine;
        };
    }

    // Declared first, so the window system exists before the constructor creates windows and is
    // the last member to go.
    test::HeadlessWorld m_world;
    HWND m_top = nullptr;
    web::ViewSiteFactory m_makeSite;
    NullHost m_host;
    Record m_record;
};

TEST_F(DeferredEngineTest, AWaitingViewGetsItsEngineOverItsOwnWindowWithTheNavigationsInOrder)
{
    const HWND view = NewView();
    std::unique_ptr<web::Engine> engine = web::CreateEngine(view, m_host);
    ASSERT_NE(engine, nullptr);
    const HWND inner = engine->Window();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(GetParent(inner), view);
    EXPECT_TRUE(IsWindowVisible(inner));
    // Until a page paints, its place has the host style's colour.
    m_world.Pump();
    // The view is 300 by 200, so an offset of 150,100 is its middle. The expected value is the
    // host's #ffcc99.
    RECT placed{};
    GetWindowRect(inner, &placed);
    EXPECT_EQ(m_world.CaptureScreen().At(placed.left + 150, placed.top + 100), 0xffcc99u);

    {
        // The request only points to its text and data, which go before the engine comes.
        WString url = WTEXT("http://a.test/start");
        // These bytes end with the block, and the address is overwritten with '#' after the calls.
        // A waiting view that kept the request's pointers would replay changed text or read freed
        // memory.
        const std::vector<BYTE> posted{'k', '=', '1'};
        engine->Navigate({url, WTEXT(""), 0, WTEXT(""), {}});
        engine->Navigate({WTEXT("http://a.test/frame"), WTEXT("side"), 4, WTEXT("X-A: 1\r\n"), posted});
        url.assign(url.size(), WTEXT('#'));
    }
    // The width of 500 is more than the view's 300, so a window still at its first size cannot
    // pass the check.
    engine->SetBounds({0, 0, 500, 100});
    RECT client{};
    GetClientRect(inner, &client);
    EXPECT_EQ(client.right, 500) << "the window is sized before the engine is there";
    MSG msg{};
    EXPECT_EQ(engine->TranslateAccelerator(msg), web::AcceleratorResult::NotTranslated);
    EXPECT_EQ(engine->GetDocument(), nullptr);
    EXPECT_TRUE(m_record.windows.empty());

    web::EnginesArrived(RealFactory());
    // Comparing the whole list checks two things: one engine was built, and it sits in the window
    // that was there before.
    ASSERT_EQ(m_record.windows, std::vector<HWND>{inner}) << "the engine got a window of its own";
    EXPECT_EQ(engine->Window(), inner);
    const std::vector<Navigation> expected{
        {WTEXT("http://a.test/start"), WTEXT(""), 0, WTEXT(""), {}},
        {WTEXT("http://a.test/frame"), WTEXT("side"), 4, WTEXT("X-A: 1\r\n"), {'k', '=', '1'}},
    };
    EXPECT_EQ(m_record.navigations, expected);

    // From now on every call is the engine's.
    engine->Navigate({WTEXT("http://a.test/next"), WTEXT(""), 0, WTEXT(""), {}});
    EXPECT_EQ(m_record.navigations.size(), 3u);
    engine->SetBounds({0, 0, 50, 60});
    // One entry, not two: the engine is told only of this second rectangle. The first was applied
    // to the window while the view waited and is not repeated to the engine.
    EXPECT_EQ(m_record.bounds.size(), 1u);
    EXPECT_EQ(engine->TranslateAccelerator(msg), web::AcceleratorResult::Consumed);

    // The window's events reach the engine, and its end ends the window.
    DestroyWindow(view);
    EXPECT_EQ(m_record.gone, 1);
    engine.reset();
    EXPECT_FALSE(IsWindow(inner));
}

TEST_F(DeferredEngineTest, ViewsGoneBeforeTheEngineCameGetNoneAndLaterViewsGetTheirsAtOnce)
{
    // Three ways to wait: a view whose window goes while its engine object lives, one whose engine
    // object goes while its window lives, and one left alone. The first two must both be dropped
    // from the waiting list.
    const HWND closedView = NewView();
    std::unique_ptr<web::Engine> closedFirst = web::CreateEngine(closedView, m_host);
    std::unique_ptr<web::Engine> deleted = web::CreateEngine(NewView(), m_host);
    std::unique_ptr<web::Engine> waiting = web::CreateEngine(NewView(), m_host);
    ASSERT_TRUE(closedFirst && deleted && waiting);
    DestroyWindow(closedView);
    deleted.reset();

    web::EnginesArrived(RealFactory());
    EXPECT_EQ(m_record.windows, std::vector<HWND>{waiting->Window()}) << "only the view still there got one";

    // Once the engines have come there is no waiting: the second window is recorded during
    // CreateEngine itself.
    const HWND later = NewView();
    std::unique_ptr<web::Engine> engine = web::CreateEngine(later, m_host);
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(m_record.windows.size(), 2u);
    EXPECT_EQ(m_record.windows.back(), engine->Window());
    EXPECT_EQ(GetParent(engine->Window()), later);
}

TEST_F(DeferredEngineTest, WithoutAnEngineTheViewsKeepTheirWindowsAndAFailedOneLeavesNone)
{
    std::unique_ptr<web::Engine> waiting = web::CreateEngine(NewView(), m_host);
    ASSERT_NE(waiting, nullptr);
    const HWND inner = waiting->Window();
    // An empty factory says that no engine will come. Views already waiting keep their windows,
    // while new ones are refused with null.
    web::EnginesArrived({});
    EXPECT_EQ(waiting->Window(), inner) << "no engine came: the view stays as it was";
    EXPECT_TRUE(IsWindow(inner));
    EXPECT_EQ(web::CreateEngine(NewView(), m_host), nullptr);

    // Deferring again puts the waiting factory back, and the site factory has to be renewed with
    // it for RealFactory to use.
    m_makeSite = web::DeferEngines(&afx::MakeViewSite);
    std::unique_ptr<web::Engine> failing = web::CreateEngine(NewView(), m_host);
    ASSERT_NE(failing, nullptr);
    const HWND failingInner = failing->Window();
    web::EnginesArrived(RealFactory(true));
    // The host still holds its engine object after the failure, so that object must answer with
    // null and not with the handle of a destroyed window.
    EXPECT_EQ(failing->Window(), nullptr);
    EXPECT_FALSE(IsWindow(failingInner)) << "a failed engine leaves no window behind";
}

}  // namespace
