// The scripted engine on its own, with a recording host in place of the
// HTML view.
#include "platform/web/MsHtml.h"
#include "platform/web/OleAuto.h"
#include "platform/scripted/ScriptedEngine.h"
#include "platform/win/base/GdiObserver.h"
#include "platform/win/Windows.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using web::NavigationVerdict;
using web::PageKind;
using web::ScriptedEngine;
using web::ScriptedPage;

// Makes a terminated copy in a task memory block that the receiver has to free. The size counts
// the terminator and is in bytes: "IE" takes (2 + 1) * 2 = 6.
LPWSTR TaskCopy(const char16_t* text)
{
    const std::size_t bytes = (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t);
    auto* block = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    std::memcpy(block, text, bytes);
    return block;
}

// Records every report as one line, in order, and cancels the addresses in
// `cancel`.
class RecordingHost : public web::EngineHost {
public:
    // The line is written before the verdict is chosen, so a cancelled navigation is in the record
    // as well. The brackets hold the target frame and are empty for the top level.
    NavigationVerdict BeforeNavigate(const web::NavigationRequest& request) override
    {
        events.push_back(u"navigate " + std::u16string(request.url) + u" [" + std::u16string(request.targetFrame) +
                         u"]");
        // The whole address must match; a cancelled one does not cover addresses below it.
        return cancel.contains(std::u16string(request.url)) ? NavigationVerdict::Cancel : NavigationVerdict::Proceed;
    }
    void DocumentComplete(std::u16string_view url) override { events.push_back(u"complete " + std::u16string(url)); }
    // Gives the engine up to two task blocks to free, and leaves the style sheet pointer as it
    // came when there is no sheet.
    HRESULT GetHostInfo(DOCHOSTUIINFO* info) override
    {
        events.push_back(u"hostinfo");
        // These two numbers are looked for again in the engine's own record of the call.
        info->cbSize = 20;
        info->dwFlags = 12;
        if (css)
            info->pchHostCss = TaskCopy(css);
        info->pchHostNS = TaskCopy(u"IE");
        return S_OK;
    }
    HRESULT ShowContextMenu(DWORD, POINT) override { return contextMenuResult; }

    // Navigation, host information and completion share one list, so a test can check their order
    // against each other and not just their number.
    std::vector<std::u16string> events;
    std::set<std::u16string> cancel;
    // Null stands for a host without a style sheet, which differs from one with an empty sheet.
    const char16_t* css = u"BODY {background-color:#ffcccc}";
    // S_FALSE leaves the context menu to the engine; a test sets S_OK to act as a host that showed
    // its own.
    HRESULT contextMenuResult = S_FALSE;
};

LRESULT CALLBACK PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Tests call Make for an engine over the fixture's view, start navigations on it, and then either
// pump messages or call FinishLoading to let the loads run. The results are read from the engine,
// the site and the recording host.
class ScriptedEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &PlainProc;
        wc.lpszClassName = u"EngineTestView";
        RegisterClassExW(&wc);
        // A borderless popup has a client area as large as the window, so the page covers the
        // screen from 10,20 to 310,220. WS_CLIPCHILDREN keeps the view's own painting off the
        // engine's window.
        m_view = CreateWindowExW(0, u"EngineTestView", u"view", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 10, 20, 300,
                                 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_view, nullptr);
        // Taken before any engine exists, so a later count equal to this one means that every
        // block handed over since has been freed.
        m_baseTaskBlocks = win::GetGdiLiveCounts().taskBlocks;
    }

    // The site's factory is called directly instead of being installed, and it makes
    // ScriptedEngine objects, which is what the cast relies on. The fixture keeps ownership; the
    // reference is good until m_engine is reset or replaced.
    ScriptedEngine& Make()
    {
        m_engine = m_site.Factory()(m_view, m_host);
        EXPECT_NE(m_engine, nullptr);
        return static_cast<ScriptedEngine&>(*m_engine);
    }

    // Members go in reverse order: the engine first, while its host, its site and the window
    // system are all still there.
    test::HeadlessWorld m_world;
    web::ScriptedSite m_site;
    RecordingHost m_host;
    HWND m_view = nullptr;
    int m_baseTaskBlocks = 0;
    std::unique_ptr<web::Engine> m_engine;
};

TEST_F(ScriptedEngineTest, InnerWindowIsAVisibleChildOverTheViewClientArea)
{
    ScriptedEngine& engine = Make();
    const HWND inner = engine.Window();
    ASSERT_TRUE(IsWindow(inner));
    EXPECT_EQ(GetParent(inner), m_view);
    EXPECT_TRUE(GetWindowLongPtrW(inner, GWL_STYLE) & WS_CHILD);
    EXPECT_TRUE(IsWindowVisible(inner));
    RECT rc{};
    GetClientRect(inner, &rc);
    EXPECT_EQ(rc.right, 300);
    EXPECT_EQ(rc.bottom, 200);
    // The site finds the same engine by the view and by the inner window.
    EXPECT_EQ(m_site.EngineIn(m_view), &engine);
    EXPECT_EQ(m_site.EngineOfWindow(inner), &engine);

    // The engine's end must take its window along and remove it from the site's list, or the site
    // would be left with a dangling entry.
    m_engine.reset();
    EXPECT_FALSE(IsWindow(inner));
    EXPECT_TRUE(m_site.Engines().empty());
}

TEST_F(ScriptedEngineTest, CreationFailsOnRequestAndLeavesNoWindow)
{
    // A refused creation gives null, and the view must have no child window left over from the
    // attempt.
    m_site.SetCreationFails(true);
    EXPECT_EQ(m_site.Factory()(m_view, m_host), nullptr);
    EXPECT_EQ(GetWindow(m_view, GW_CHILD), nullptr);
}

TEST_F(ScriptedEngineTest, AddressIsReportedCodeUnitForCodeUnit)
{
    // Nothing is loaded here: the report to the host happens inside StartNavigation, so its line
    // can be checked at once. An empty address is reported like any other.
    ScriptedEngine& engine = Make();
    const std::u16string addresses[] = {
        u"", u"http://play.quorvane.com/server/client/", u"http://h/\u4E2D\u6587?a=1&b=%20",
        std::u16string(u"http://h/") + char16_t(0xDC00) + u"x",  // a lone low surrogate stays as it is
    };
    for (const std::u16string& address : addresses) {
        engine.StartNavigation(address);
        ASSERT_FALSE(engine.Navigations().empty());
        EXPECT_EQ(engine.Navigations().back().url, address);
        EXPECT_EQ(m_host.events.back(), u"navigate " + address + u" []");
    }
}

TEST_F(ScriptedEngineTest, CancelledNavigationLoadsNothing)
{
    ScriptedEngine& engine = Make();
    // The one line expected at the end shows that a cancelled address gets neither a request for
    // host information nor a completion.
    m_host.cancel = {u"http://h/blocked"};
    engine.StartNavigation(u"http://h/blocked");
    EXPECT_FALSE(engine.HasPendingLoads());
    // Asking for the load anyway must not bring the cancelled page in.
    engine.FinishLoading();
    EXPECT_EQ(engine.TopDocument(), nullptr);
    EXPECT_EQ(engine.Navigations().back().verdict, NavigationVerdict::Cancel);
    EXPECT_EQ(m_host.events, (std::vector<std::u16string>{u"navigate http://h/blocked []"}));
}

TEST_F(ScriptedEngineTest, LoadRunsFromThePostedMessageOrOnRequest)
{
    ScriptedEngine& engine = Make();
    engine.StartNavigation(u"http://h/a");
    EXPECT_TRUE(engine.HasPendingLoads());
    EXPECT_EQ(engine.TopDocument(), nullptr) << "nothing loads inside the navigation report";
    // Loading is driven by a message the engine posted to itself, so the document appears once the
    // queue is pumped.
    m_world.Pump();
    ASSERT_NE(engine.TopDocument(), nullptr);
    EXPECT_EQ(engine.CurrentUrl(), u"http://h/a");

    // A newer navigation of the same target replaces the pending one.
    engine.StartNavigation(u"http://h/b");
    engine.StartNavigation(u"http://h/c");
    // The load is run on request, and the pump after it delivers whatever message was still
    // posted. That message must not load the page again: the completions list c once, and b not at
    // all.
    engine.FinishLoading();
    m_world.Pump();
    EXPECT_EQ(engine.CurrentUrl(), u"http://h/c");
    EXPECT_EQ(engine.Completions(), (std::vector<std::u16string>{u"http://h/a", u"http://h/c"}));
}

TEST_F(ScriptedEngineTest, FramesetLoadsEachFrameBeforeCompletingItself)
{
    // Three frames with the middle one refused, to show that a cancelled frame neither stops the
    // frames after it nor keeps the frameset from completing.
    ScriptedPage frameset;
    frameset.kind = PageKind::Frameset;
    frameset.frames = {{u"top", u"http://h/f1"}, {u"main", u"http://h/f2"}, {u"ad", u"http://h/f3"}};
    m_site.Serve(u"http://h/", frameset);
    m_host.cancel = {u"http://h/f2"};
    ScriptedEngine& engine = Make();

    engine.StartNavigation(u"http://h/");
    engine.FinishLoading();

    // The frameset asks for its host information before its frames start, and each frame goes
    // through navigate, hostinfo and complete before the next begins. The second frame stops at
    // its navigate line, and the frameset's own completion comes last.
    EXPECT_EQ(m_host.events, (std::vector<std::u16string>{
                                 u"navigate http://h/ []",
                                 u"hostinfo",  //
                                 u"navigate http://h/f1 [top]",
                                 u"hostinfo",
                                 u"complete http://h/f1",         //
                                 u"navigate http://h/f2 [main]",  //
                                 u"navigate http://h/f3 [ad]",
                                 u"hostinfo",
                                 u"complete http://h/f3",  //
                                 u"complete http://h/",
                             }));
    const web::ScriptedDocument* top = engine.TopDocument();
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->frames.size(), 3u);
    EXPECT_NE(top->frames[0].document, nullptr);
    EXPECT_EQ(top->frames[1].document, nullptr) << "a cancelled frame stays empty";
    ASSERT_TRUE(top->body);
    // In a frameset document the body of the document model is the FRAMESET element, not an empty
    // value.
    EXPECT_EQ(top->body->tagName, u"FRAMESET");
}

TEST_F(ScriptedEngineTest, FrameNavigationReplacesOnlyThatFrame)
{
    ScriptedPage frameset;
    frameset.kind = PageKind::Frameset;
    frameset.frames = {{u"main", u"http://h/f1"}};
    m_site.Serve(u"http://h/", frameset);
    ScriptedEngine& engine = Make();
    engine.StartNavigation(u"http://h/");
    engine.FinishLoading();
    // Cleared so that the next check sees only what the frame's navigation causes; a reload of the
    // frameset would add lines of its own.
    m_host.events.clear();

    engine.StartNavigation(u"http://h/next", u"main");
    engine.FinishLoading();
    EXPECT_EQ(m_host.events,
              (std::vector<std::u16string>{u"navigate http://h/next [main]", u"hostinfo", u"complete http://h/next"}));
    // The top address stays, and the new one is kept in the frame's entry.
    EXPECT_EQ(engine.CurrentUrl(), u"http://h/");
    EXPECT_EQ(engine.TopDocument()->frames[0].url, u"http://h/next");

    // A name no frame has navigates the top level.
    engine.StartNavigation(u"http://h/other", u"nosuchframe");
    engine.FinishLoading();
    EXPECT_EQ(engine.CurrentUrl(), u"http://h/other");
}

TEST_F(ScriptedEngineTest, HostInformationIsRecordedAndFreed)
{
    ScriptedEngine& engine = Make();
    engine.StartNavigation(u"http://h/");
    engine.FinishLoading();
    // One load asks the host once.
    ASSERT_EQ(engine.HostInfos().size(), 1u);
    const web::HostInfoRecord& info = engine.HostInfos()[0];
    EXPECT_EQ(info.url, u"http://h/");
    EXPECT_EQ(info.cbSize, 20u);
    EXPECT_EQ(info.dwFlags, 12u);
    EXPECT_EQ(info.hostCss, std::u16string(u"BODY {background-color:#ffcccc}"));
    EXPECT_EQ(info.hostNamespace, std::u16string(u"IE"));
    // The record above can still be read although the blocks are gone, so the engine keeps copies
    // and not the host's pointers.
    EXPECT_EQ(win::GetGdiLiveCounts().taskBlocks, m_baseTaskBlocks) << "both blocks freed by the engine";
    EXPECT_EQ(engine.TopDocument()->hostBackground, RGB(0xff, 0xcc, 0xcc));

    // With no sheet the record holds no value, not an empty string, and the document gets no host
    // colour.
    m_host.css = nullptr;
    engine.StartNavigation(u"http://h/2");
    engine.FinishLoading();
    EXPECT_EQ(engine.HostInfos().back().hostCss, std::nullopt);
    EXPECT_EQ(engine.TopDocument()->hostBackground, std::nullopt);
}

TEST_F(ScriptedEngineTest, DocumentModelReadsBackAndCountsEveryReference)
{
    // The page starts with scroll "yes" and overflow "auto", so the values put later differ from
    // those served.
    ScriptedPage page;
    page.attributes = {{u"scroll", u"yes"}};
    page.style = web::AttributeMap{{u"overflow", u"auto"}};
    m_site.Serve(u"http://h/", page);
    ScriptedEngine& engine = Make();
    EXPECT_EQ(engine.GetDocument(), nullptr) << "no document before the first load";
    engine.StartNavigation(u"http://h/");
    engine.FinishLoading();

    // Five interface pointers are obtained from here on: the dispatch, the document, the body, its
    // body element and its style. Each one is a reference the test has to release.
    IDispatch* disp = engine.GetDocument();
    ASSERT_NE(disp, nullptr);
    IHTMLDocument2* doc = nullptr;
    ASSERT_EQ(disp->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&doc)), S_OK);
    IHTMLElement* body = nullptr;
    ASSERT_EQ(doc->get_body(&body), S_OK);
    ASSERT_NE(body, nullptr);
    IHTMLBodyElement* bodyElement = nullptr;
    ASSERT_EQ(body->QueryInterface(IID_IHTMLBodyElement, reinterpret_cast<void**>(&bodyElement)), S_OK);
    IHTMLStyle* style = nullptr;
    ASSERT_EQ(body->get_style(&style), S_OK);
    ASSERT_NE(style, nullptr);

    BSTR value = nullptr;
    // A string read from the element belongs to the caller, who frees it. One passed to a put
    // method stays the caller's too, and is freed straight after the call.
    ASSERT_EQ(bodyElement->get_scroll(&value), S_OK);
    EXPECT_EQ(std::u16string(value), u"yes");
    SysFreeString(value);
    BSTR no = SysAllocString(u"no");
    bodyElement->put_scroll(no);
    SysFreeString(no);
    BSTR hidden = SysAllocString(u"hidden");
    style->put_overflow(hidden);
    SysFreeString(hidden);
    // The change is looked for in the engine's own document, which shows that the interfaces work
    // on the live page and not on a copy.
    EXPECT_EQ(engine.TopDocument()->body->attributes.at(u"scroll"), u"no");
    EXPECT_EQ(engine.TopDocument()->body->style->at(u"overflow"), u"hidden");

    // Taken counts every reference ever given, while Outstanding is what has not been returned
    // yet. They are equal until the first Release.
    EXPECT_EQ(m_site.Ledger().taken, 5);
    EXPECT_EQ(m_site.Ledger().Outstanding(), 5);
    style->Release();
    bodyElement->Release();
    body->Release();
    doc->Release();
    disp->Release();
    EXPECT_EQ(m_site.Ledger().Outstanding(), 0);
    EXPECT_EQ(m_site.Ledger().overReleased, 0);
    // All five references are back by now, so this sixth release must raise the surplus count.
    disp->Release();
    EXPECT_EQ(m_site.Ledger().overReleased, 1) << "a surplus release is counted, not a crash";
}

TEST_F(ScriptedEngineTest, PageKindsAnswerTheDocumentModelAsServed)
{
    // The kind and hasStyle describe the page to serve; the four flags after them are what a
    // caller should then find.
    struct Case {
        const char* what;
        PageKind kind;
        bool hasStyle;
        bool isHtml, hasBody, isBodyElement, styled;
    };
    const Case cases[] = {
        {"body", PageKind::Body, true, true, true, true, true},
        {"frameset", PageKind::Frameset, true, true, true, false, true},
        {"not html", PageKind::NotHtml, true, false, false, false, false},
        {"no body", PageKind::NoBody, true, true, false, false, false},
        {"no style", PageKind::Body, false, true, true, true, false},
    };
    // One engine serves all the cases: each replaces the page at the same address and navigates
    // there again, so a later case must not see the document of an earlier one.
    ScriptedEngine& engine = Make();
    for (const Case& c : cases) {
        ScriptedPage page;
        page.kind = c.kind;
        if (!c.hasStyle)
            page.style.reset();
        m_site.Serve(u"http://h/", page);
        engine.StartNavigation(u"http://h/");
        engine.FinishLoading();

        IDispatch* disp = engine.GetDocument();
        ASSERT_NE(disp, nullptr) << c.what;
        IHTMLDocument2* doc = nullptr;
        // A page that is not HTML still has a document object, but that object refuses the HTML
        // interface. The steps below then find null and are skipped.
        EXPECT_EQ(SUCCEEDED(disp->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&doc))), c.isHtml)
            << c.what;
        IHTMLElement* body = nullptr;
        if (doc)
            doc->get_body(&body);
        EXPECT_EQ(body != nullptr, c.hasBody) << c.what;
        IHTMLBodyElement* bodyElement = nullptr;
        IHTMLStyle* style = nullptr;
        if (body) {
            const HRESULT hr = body->QueryInterface(IID_IHTMLBodyElement, reinterpret_cast<void**>(&bodyElement));
            EXPECT_EQ(hr == S_OK, c.isBodyElement) << c.what;
            if (hr != S_OK) {
                // A refused QueryInterface has to clear the pointer it was given, or the release
                // loop would call through it.
                EXPECT_EQ(bodyElement, nullptr) << c.what;
            }
            body->get_style(&style);
        }
        EXPECT_EQ(style != nullptr, c.styled) << c.what;
        // Released in the reverse order of being obtained. Entries the page kind didn't provide
        // are null and passed over.
        for (IUnknown* p : std::initializer_list<IUnknown*>{style, bodyElement, body, doc, disp}) {
            if (p)
                p->Release();
        }
        // Checked after every case, so a leaked reference is reported under the case that caused
        // it and not carried along.
        EXPECT_EQ(m_site.Ledger().Outstanding(), 0) << c.what;
    }
}

TEST_F(ScriptedEngineTest, AcceleratorsMatchKeyAndHeldModifiersExactly)
{
    ScriptedEngine& engine = Make();
    // The message and key go into the MSG, while the held keys are pressed in the headless world
    // first, since a MSG has no field for modifiers.
    struct Case {
        const char* what;
        UINT message;
        WPARAM key;
        std::vector<int> held;
        web::AcceleratorResult expected;
    };
    using web::AcceleratorResult;
    const Case cases[] = {
        {"Ctrl+C", WM_KEYDOWN, 'C', {VK_LCONTROL}, AcceleratorResult::Consumed},
        {"right Ctrl+C", WM_KEYDOWN, 'C', {VK_RCONTROL}, AcceleratorResult::Consumed},
        {"C alone", WM_KEYDOWN, 'C', {}, AcceleratorResult::NotTranslated},
        {"Ctrl+Shift+C", WM_KEYDOWN, 'C', {VK_LCONTROL, VK_LSHIFT}, AcceleratorResult::NotTranslated},
        {"Ctrl+C released", WM_KEYUP, 'C', {VK_LCONTROL}, AcceleratorResult::NotTranslated},
        {"F1", WM_KEYDOWN, VK_F1, {}, AcceleratorResult::Consumed},
        {"F5", WM_KEYDOWN, VK_F5, {}, AcceleratorResult::NotTranslated},
        {"Ctrl+F5", WM_KEYDOWN, VK_F5, {VK_LCONTROL}, AcceleratorResult::NotTranslated},
        {"Enter", WM_KEYDOWN, VK_RETURN, {}, AcceleratorResult::NotTranslated},
        {"Esc", WM_KEYDOWN, VK_ESCAPE, {}, AcceleratorResult::NotTranslated},
        {"Alt+Left", WM_SYSKEYDOWN, VK_LEFT, {VK_LMENU}, AcceleratorResult::Consumed},
        {"Left", WM_KEYDOWN, VK_LEFT, {}, AcceleratorResult::NotTranslated},
    };
    for (const Case& c : cases) {
        // Pressed before the message is offered and let go after it. A key still down would change
        // the next case: "C alone" comes right after a case with Ctrl held.
        for (int vk : c.held)
            m_world.KeyDown(vk);
        MSG msg{engine.Window(), c.message, c.key, 0, 0, {0, 0}};
        EXPECT_EQ(engine.TranslateAccelerator(msg), c.expected) << c.what;
        for (auto it = c.held.rbegin(); it != c.held.rend(); ++it)
            m_world.KeyUp(*it);
    }
    // Every message offered is kept, those not translated included.
    EXPECT_EQ(engine.OfferedAccelerators().size(), std::size(cases));

    // Replaces the set used so far. F5 alone was not translated in the table and now is.
    m_site.SetAccelerators({{WM_KEYDOWN, VK_F5, web::Modifier::None}});
    MSG f5{engine.Window(), WM_KEYDOWN, VK_F5, 0, 0, {0, 0}};
    EXPECT_EQ(engine.TranslateAccelerator(f5), web::AcceleratorResult::Consumed) << "the set is the test's to choose";
    // A mouse message matches no entry and must be handed back for normal handling.
    MSG mouse{engine.Window(), WM_LBUTTONDOWN, 0, 0, 0, {0, 0}};
    EXPECT_EQ(engine.TranslateAccelerator(mouse), web::AcceleratorResult::NotTranslated);
}

TEST_F(ScriptedEngineTest, ClickFocusesThePageAndRightReleaseAsksForTheContextMenu)
{
    ScriptedEngine& engine = Make();
    // Screen coordinates: with the view at 10,20 this is 40,40 within the page. The input waits in
    // the queue until it is pumped.
    m_world.Click(50, 60);
    m_world.Pump();
    EXPECT_EQ(GetFocus(), engine.Window());

    m_world.Click(50, 60, display::MouseButton::Right);
    m_world.Pump();
    EXPECT_EQ(engine.ContextMenusShown(), 1) << "S_FALSE from the host: the engine shows its own";
    // The host now says it has shown a menu itself, so the engine's count has to stay at 1.
    m_host.contextMenuResult = S_OK;
    m_world.Click(50, 60, display::MouseButton::Right);
    m_world.Pump();
    EXPECT_EQ(engine.ContextMenusShown(), 1);

    // Both right clicks are in the list, which shows that the engine receives the buttons whether
    // or not the host takes the menu over.
    std::vector<UINT> messages;
    for (const web::ReceivedMessage& m : engine.Received())
        messages.push_back(m.message);
    EXPECT_EQ(messages, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDOWN,
                                           WM_RBUTTONUP}));
}

TEST_F(ScriptedEngineTest, PaintShowsTheBodyBackground)
{
    // The page background is a COLORREF but the expected pixel is in red, green, blue order, so
    // RGB(0, 0, 255) appears as 0x0000FF.
    struct Case {
        const char* what;
        std::optional<COLORREF> pageBackground;
        const char16_t* hostCss;
        std::uint32_t expected;  // 0x00RRGGBB
    };
    const Case cases[] = {
        {"host style sheet", std::nullopt, u"BODY {background-color:#ffcccc}", 0xFFCCCC},
        {"the page's own colour wins", RGB(0, 0, 255), u"BODY {background-color:#ffcccc}", 0x0000FF},
        {"no style sheet", std::nullopt, nullptr, 0xFFFFFF},
    };
    ScriptedEngine& engine = Make();
    for (const Case& c : cases) {
        ScriptedPage page;
        page.background = c.pageBackground;
        m_site.Serve(u"http://h/", page);
        // The host's sheet is asked for during a load, so it has to be set before the navigation
        // starts.
        m_host.css = c.hostCss;
        engine.StartNavigation(u"http://h/");
        engine.FinishLoading();
        // UpdateWindow paints at once when something is invalid, so the capture needs no pump. The
        // view goes first and the page's window, which lies over it, second.
        UpdateWindow(m_view);
        UpdateWindow(engine.Window());
        // The point read below is 300,210 on the screen, ten pixels in from the view's right and
        // bottom edges at 310 and 220.
        const display::Screenshot shot = m_world.CaptureScreen();
        // Bottom right of the view, away from the address text.
        EXPECT_EQ(shot.At(10 + 290, 20 + 190) & 0xFFFFFF, c.expected) << c.what;
    }
}

}  // namespace
