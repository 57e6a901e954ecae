#include "tests/browser/BrowserFixture.h"

#include "platform/web/OleAuto.h"
#include "platform/win/base/AllocationFaults.h"
#include "platform/win/base/GdiObserver.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using web::PageKind;
using web::ScriptedPage;

// Passed to the control as the hook's context pointer, so it must outlive the navigations made
// while the hook is set. Addresses are copied into strings, so they can be compared after the
// calls have ended.
struct HookLog {
    std::vector<std::u16string> addresses;
    std::vector<void*> contexts;
    int cancelFirst = 0;  // cancels this many calls first, then lets the rest through
};

bool RecordingHook(LPCWSTR address, void* context)
{
    auto* log = static_cast<HookLog*>(context);
    log->addresses.push_back(address);
    log->contexts.push_back(context);
    // True cancels the navigation and false lets it go on. With cancelFirst at 1, the first call
    // cancels and leaves 0, and the second call passes.
    if (log->cancelFirst > 0) {
        --log->cancelFirst;
        return true;
    }
    return false;
}

// Each entry gives a frame's name and then its address. The name is what StartNavigation takes
// later to load something else into that frame.
ScriptedPage Frameset(std::vector<web::ScriptedFramePlan> frames)
{
    ScriptedPage page;
    page.kind = PageKind::Frameset;
    page.frames = std::move(frames);
    return page;
}

TEST(HtmlCtrl, StartsWithoutAddressHookOrWindow)
{
    CHtmlCtrl ctrl;
    EXPECT_TRUE(ctrl.m_strUrl.empty());
    EXPECT_EQ(ctrl.m_pfnBeforeNavigate, nullptr);
    EXPECT_EQ(ctrl.m_pHookContext, nullptr);
    EXPECT_EQ(ctrl.m_hWnd, nullptr);
}

TEST_F(BrowserTest, HookCancelsTheFirstNavigation)
{
    Place();
    HookLog log;
    log.cancelFirst = 1;
    m_ctrl.m_pfnBeforeNavigate = &RecordingHook;
    m_ctrl.m_pHookContext = &log;
    m_ctrl.m_strUrl = u"http://h/server/client/";
    m_ctrl.Navigate2(m_ctrl.m_strUrl.c_str(), 0, NULL, NULL, NULL, 0);

    // Checked before any pumping, which shows that the hook is asked inside Navigate2 and that a
    // cancelled navigation leaves no load waiting.
    EXPECT_EQ(log.addresses, std::vector<std::u16string>{u"http://h/server/client/"});
    EXPECT_EQ(log.contexts, std::vector<void*>{&log});
    EXPECT_FALSE(Engine().HasPendingLoads());
    // Pumped although nothing should be pending, so that a load slipping past the cancel would
    // show up in the two checks below.
    m_world.Pump();
    EXPECT_EQ(Engine().TopDocument(), nullptr);
    EXPECT_TRUE(Engine().HostInfos().empty());

    // The same address again: cancelFirst has now counted down to 0, so this one goes through.
    m_ctrl.Navigate2(m_ctrl.m_strUrl.c_str(), 0, NULL, NULL, NULL, 0);
    m_world.Pump();
    EXPECT_EQ(Engine().CurrentUrl(), u"http://h/server/client/") << "the hook let the second one through";
}

TEST_F(BrowserTest, NullHookLetsEveryNavigationProceedFramesIncluded)
{
    const ScriptedPage frameset = Frameset({{u"a", u"http://h/fa"}, {u"b", u"http://h/fb"}});
    m_web.Serve(u"http://h/", frameset);
    Place();
    m_ctrl.m_strUrl = u"http://h/";
    m_ctrl.Navigate2(m_ctrl.m_strUrl.c_str());
    m_world.Pump();

    for (const web::NavigationRecord& record : Engine().Navigations())
        EXPECT_EQ(record.verdict, web::NavigationVerdict::Proceed) << std::string(record.url.begin(), record.url.end());
    // The top page and its two frames make three. The count also keeps the loop above from passing
    // on an empty list.
    EXPECT_EQ(Engine().Navigations().size(), 3u);
    ASSERT_NE(Engine().TopDocument(), nullptr);
    EXPECT_NE(Engine().TopDocument()->frames[0].document, nullptr);
    EXPECT_NE(Engine().TopDocument()->frames[1].document, nullptr);
}

TEST_F(BrowserTest, HookSeesWhereThePageGoesWhileTheAddressStaysTheOwners)
{
    const ScriptedPage frameset = Frameset({{u"main", u"http://h/frame"}});
    m_web.Serve(u"http://h/", frameset);
    Place();
    HookLog log;
    m_ctrl.m_pfnBeforeNavigate = &RecordingHook;
    m_ctrl.m_pHookContext = &log;
    m_ctrl.m_strUrl = u"http://h/";
    m_ctrl.Navigate2(m_ctrl.m_strUrl.c_str());
    m_world.Pump();
    // These are started from the page's side instead of through Navigate2, the first of them
    // inside the frame. The hook has to hear of them too, in the order they start.
    Engine().StartNavigation(u"http://h/next", u"main");
    Engine().StartNavigation(u"");
    Engine().StartNavigation(u"http://h/elsewhere");
    m_world.Pump();

    // The extra parentheses are for the macro: the preprocessor would otherwise split the argument
    // at the commas inside the braces.
    EXPECT_EQ(log.addresses, (std::vector<std::u16string>{u"http://h/", u"http://h/frame", u"http://h/next", u"",
                                                          u"http://h/elsewhere"}));
    // m_strUrl is set by the control's owner and isn't updated as the page moves on, so code that
    // needs the current page can't rely on it.
    EXPECT_EQ(m_ctrl.m_strUrl, u"http://h/");
    EXPECT_EQ(Engine().CurrentUrl(), u"http://h/elsewhere");
}

TEST_F(BrowserTest, EveryDocumentGetsTheHostInformationAndTheEngineFreesIt)
{
    const ScriptedPage frameset = Frameset({{u"main", u"http://h/frame"}});
    m_web.Serve(u"http://h/", frameset);
    Place();
    // Taken after the control is placed, so that the comparison at the end covers just the blocks
    // handed over while the pages load.
    const int baseBlocks = win::GetGdiLiveCounts().taskBlocks;
    m_ctrl.Navigate2(u"http://h/");
    m_world.Pump();

    ASSERT_EQ(Engine().HostInfos().size(), 2u) << "the top document and its frame";
    for (const web::HostInfoRecord& info : Engine().HostInfos()) {
        EXPECT_EQ(info.result, S_OK);
        // 20 is the structure's size with 32-bit pointers, five fields of four bytes. The flags
        // value 12 is the no-3D-border flag, 4, plus the no-scrollbar flag, 8.
        EXPECT_EQ(info.cbSize, 20u);
        EXPECT_EQ(info.dwFlags, 12u);
        EXPECT_EQ(info.dwDoubleClick, 0u);
        EXPECT_EQ(info.hostCss, std::u16string(u"BODY {background-color:#ffcccc}"));
        EXPECT_EQ(info.hostNamespace, std::u16string(u"IE;MyTags;MyTags2='play.quorvane.com'"));
    }
    // Both strings are allocated by the control but freed by the engine, so after the loads the
    // number of live task blocks is back at the baseline.
    EXPECT_EQ(win::GetGdiLiveCounts().taskBlocks, baseBlocks);
}

TEST(HtmlCtrlHostInfo, BlocksHaveTheirFixedSizesAndContents)
{
    CHtmlCtrl ctrl;
    win::GdiCallLog log;
    DOCHOSTUIINFO info{};
    {
        // The observer covers just this call, so that the log holds no allocations from elsewhere
        // in the test.
        win::ScopedGdiObserver observe(log);
        EXPECT_EQ(ctrl.OnGetHostInfo(&info), S_OK);
    }
    const std::vector<win::GdiCall> allocations = log.Named("CoTaskMemAlloc");
    ASSERT_EQ(allocations.size(), 2u);
    // Sizes are in bytes and include the terminating null: (31 + 1) * 2 = 64 for the style sheet
    // and (37 + 1) * 2 = 76 for the namespace. Changing either text changes its size here as well.
    EXPECT_EQ(allocations[0].Field("size"), 64);
    EXPECT_EQ(allocations[1].Field("size"), 76);
    ASSERT_NE(info.pchHostCss, nullptr);
    ASSERT_NE(info.pchHostNS, nullptr);
    EXPECT_EQ(std::u16string(info.pchHostCss), u"BODY {background-color:#ffcccc}");
    EXPECT_EQ(std::u16string(info.pchHostCss).size(), 31u);
    EXPECT_EQ(std::u16string(info.pchHostNS).size(), 37u);
    EXPECT_EQ(info.cbSize, 20u);
    EXPECT_EQ(info.dwFlags, DWORD(DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO));
    EXPECT_EQ(info.dwDoubleClick, DWORD(DOCHOSTUIDBLCLK_DEFAULT));
    // No engine takes part in this test, so the caller has to free the blocks it was given, with
    // the allocator they came from.
    CoTaskMemFree(info.pchHostCss);
    CoTaskMemFree(info.pchHostNS);
}

TEST(HtmlCtrlHostInfo, RefusedBlocksStayNullAndTheAnswerIsStillSuccess)
{
    struct Case {
        const char* what;
        win::AllocationFault fault;
        bool css, ns;
    };
    // Counts allocations from 1. The style sheet is allocated first and the namespace second, so
    // the first two cases depend on that order.
    auto nth = [](unsigned n) {
        win::AllocationFault fault;
        fault.failNth = n;
        return fault;
    };
    win::AllocationFault all;
    all.failAll = true;
    const Case cases[] = {
        {"style sheet refused", nth(1), false, true},
        {"namespace refused", nth(2), true, false},
        {"both refused", all, false, false},
    };
    for (const Case& c : cases) {
        CHtmlCtrl ctrl;
        DOCHOSTUIINFO info{};
        {
            win::ScopedAllocationFault fault(c.fault);
            // A refused block doesn't make the call fail or stop it: with the first refused, the
            // second is still allocated and filled in. Callers must test each pointer, as S_OK
            // says nothing about them.
            EXPECT_EQ(ctrl.OnGetHostInfo(&info), S_OK) << c.what;
        }
        EXPECT_EQ(info.pchHostCss != nullptr, c.css) << c.what;
        EXPECT_EQ(info.pchHostNS != nullptr, c.ns) << c.what;
        if (info.pchHostNS) {
            EXPECT_EQ(std::u16string(info.pchHostNS), u"IE;MyTags;MyTags2='play.quorvane.com'");
        }
        EXPECT_EQ(info.cbSize, 20u) << c.what;
        EXPECT_EQ(info.dwFlags, 12u) << c.what;
        // CoTaskMemFree accepts null, so the refused blocks need no check.
        CoTaskMemFree(info.pchHostCss);
        CoTaskMemFree(info.pchHostNS);
    }
}

TEST_F(BrowserTest, LoadedBodyNeitherScrollsNorShowsABorderWhateverThePageSet)
{
    ScriptedPage page;
    // The page asks for the opposite of what the control wants in all three places, so the values
    // below can't simply be the page's own.
    page.attributes = {{u"scroll", u"yes"}};
    page.style = web::AttributeMap{{u"overflow", u"scroll"}, {u"border", u"3px solid red"}};
    Open(page);

    const web::ScriptedDocument* doc = Engine().TopDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->body && doc->body->style);
    EXPECT_EQ(doc->body->attributes.at(u"scroll"), u"no");
    EXPECT_EQ(doc->body->style->at(u"overflow"), u"hidden");
    EXPECT_EQ(doc->body->style->at(u"border"), u"none");
    // Every interface taken while styling the page has been released again.
    EXPECT_EQ(m_web.Ledger().Outstanding(), 0);
}

TEST_F(BrowserTest, FramesetGetsNoScrollAttributeAndIsRestyledAfterEachFrame)
{
    Open(Frameset({{u"a", u"http://h/fa"}, {u"b", u"http://h/fb"}}));

    const web::ScriptedDocument* doc = Engine().TopDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->body->tagName, u"FRAMESET");
    // A frameset gets the two style values but no scroll attribute, unlike a body, where the test
    // above finds it set to no.
    EXPECT_EQ(doc->body->attributes.count(u"scroll"), 0u);
    EXPECT_EQ(doc->body->style->at(u"overflow"), u"hidden");
    EXPECT_EQ(doc->body->style->at(u"border"), u"none");

    // The page changes its own style; the next frame that completes puts the
    // top-level document's values back.
    LPDISPATCH pDisp = m_ctrl.GetHtmlDocument();
    // Reaches the style through the same COM interfaces a host would use, from the document to the
    // body to its style. Each step hands back a reference that is released below.
    IHTMLDocument2* pDoc = nullptr;
    pDisp->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&pDoc));
    IHTMLElement* pBody = nullptr;
    pDoc->get_body(&pBody);
    IHTMLStyle* pStyle = nullptr;
    pBody->get_style(&pStyle);
    // One string serves both calls. The setters don't take it over, so it is freed here
    // afterwards.
    BSTR bstr = SysAllocString(u"auto");
    pStyle->put_overflow(bstr);
    pStyle->put_border(bstr);
    SysFreeString(bstr);
    for (IUnknown* p : std::initializer_list<IUnknown*>{pStyle, pBody, pDoc, pDisp})
        p->Release();
    // Makes sure the change has taken effect. Otherwise the checks after the next navigation would
    // pass without any restyling.
    ASSERT_EQ(doc->body->style->at(u"overflow"), u"auto");

    // Loads just the frame named b. The top document stays in place, so doc remains valid and
    // shows whether the frame's completion restyled its parent.
    Engine().StartNavigation(u"http://h/fb2", u"b");
    m_world.Pump();
    EXPECT_EQ(doc->body->style->at(u"overflow"), u"hidden");
    EXPECT_EQ(doc->body->style->at(u"border"), u"none");
    EXPECT_EQ(doc->body->attributes.count(u"scroll"), 0u);
    EXPECT_EQ(m_web.Ledger().Outstanding(), 0);
}

TEST_F(BrowserTest, StylingReleasesEveryInterfaceOnEveryPath)
{
    struct Case {
        const char* what;
        PageKind kind;
        bool hasStyle;
        // The rows differ by single interfaces: a body with a style takes 5, without one 4, and a
        // frameset with a style also 4, one fewer than the body. The shorter paths stop at the
        // document. A change in the styling steps has to be carried into these counts.
        int taken;  // the interfaces the steps reach on that path
    };
    const Case cases[] = {
        {"body", PageKind::Body, true, 5},
        {"frameset", PageKind::Frameset, true, 4},
        {"body without style", PageKind::Body, false, 4},
        {"no body", PageKind::NoBody, true, 2},
        {"not html", PageKind::NotHtml, true, 1},
    };
    Place();
    // Called by hand before any page is loaded, where there is no document to style and the method
    // has to return without touching anything.
    m_ctrl.OnDocumentComplete(u"http://h/");
    EXPECT_EQ(m_web.Ledger().taken, 0) << "no document yet: nothing taken";

    for (const Case& c : cases) {
        ScriptedPage page;
        page.kind = c.kind;
        if (!c.hasStyle)
            page.style.reset();
        m_web.Serve(u"http://h/", page);
        m_ctrl.Navigate2(u"http://h/");
        m_world.Pump();
        // Loading the page has already run the styling once, so the count is taken now and just
        // the direct call below is measured.
        const int takenBefore = m_web.Ledger().taken;
        m_ctrl.OnDocumentComplete(u"http://h/");
        EXPECT_EQ(m_web.Ledger().taken - takenBefore, c.taken) << c.what;
        EXPECT_EQ(m_web.Ledger().Outstanding(), 0) << c.what;
        // Counted apart from the outstanding ones: releasing too often is as much an error as not
        // releasing.
        EXPECT_EQ(m_web.Ledger().overReleased, 0) << c.what;
    }
}

TEST_F(BrowserTest, PageWithoutColourOfItsOwnShowsPink)
{
    Place();
    m_ctrl.Navigate2(u"http://h/");
    m_world.Pump();
    // Both windows are painted at once, the host first and the page after it, so the capture
    // doesn't depend on paint messages still in the queue.
    m_host.UpdateWindow();
    ::UpdateWindow(Engine().Window());
    const display::Screenshot shot = m_world.CaptureScreen();
    // The point lies inside the control, which covers the host from y = 100 down to 600. The mask
    // drops the top byte, leaving the red, green and blue of the host style sheet's #ffcccc.
    EXPECT_EQ(shot.At(700, 500) & 0xFFFFFF, 0xFFCCCCu);
}

// The filter's table, with the keys held as GetAsyncKeyState reports them.
TEST_F(BrowserTest, InputFilterRules)
{
    Place();
    // The engine is told to take Enter and Ctrl+C. Enter then proves that the filter withholds it,
    // as the engine would have consumed it, and Ctrl+C shows the engine's own answer being passed
    // back.
    m_web.SetAccelerators({{WM_KEYDOWN, VK_RETURN, web::Modifier::None}, {WM_KEYDOWN, 'C', web::Modifier::Ctrl}});
    struct Case {
        const char* what;
        UINT message;
        WPARAM wParam;
        std::vector<int> held;
        // Read together with offered: consumed but not offered means the filter swallowed the
        // message itself, consumed and offered that the engine took it. Neither means it bypassed
        // the engine and went on to the enclosing window.
        BOOL consumed;
        bool offered;  // reached the engine's accelerator handling
    };
    std::vector<Case> cases = {
        {"right press", WM_RBUTTONDOWN, MK_RBUTTON, {}, TRUE, false},
        {"right double-click", WM_RBUTTONDBLCLK, MK_RBUTTON, {}, TRUE, false},
        {"right release", WM_RBUTTONUP, 0, {}, FALSE, false},
        {"Enter, even one the engine would take", WM_KEYDOWN, VK_RETURN, {}, FALSE, false},
        {"Esc", WM_KEYDOWN, VK_ESCAPE, {}, FALSE, false},
        {"Ctrl+Enter skips it too", WM_KEYDOWN, VK_RETURN, {VK_LCONTROL}, FALSE, false},
        {"Ctrl+C goes to the engine", WM_KEYDOWN, 'C', {VK_LCONTROL}, TRUE, true},
        {"Ctrl+F5 goes to the engine", WM_KEYDOWN, VK_F5, {VK_LCONTROL}, FALSE, true},
        {"F5", WM_KEYDOWN, VK_F5, {}, FALSE, true},
        {"A without Ctrl", WM_KEYDOWN, 'A', {}, FALSE, true},
        {"Ctrl+A released", WM_KEYUP, 'A', {VK_LCONTROL}, FALSE, true},
        {"right Ctrl+S", WM_KEYDOWN, 'S', {VK_RCONTROL}, TRUE, false},
        {"Alt+Left", WM_SYSKEYDOWN, VK_LEFT, {VK_LMENU}, TRUE, false},
        {"Alt+Right", WM_SYSKEYDOWN, VK_RIGHT, {VK_LMENU}, TRUE, false},
        {"Alt+Right released", WM_SYSKEYUP, VK_RIGHT, {VK_LMENU}, TRUE, false},
        {"right Alt+Left", WM_SYSKEYDOWN, VK_LEFT, {VK_RMENU}, TRUE, false},
        {"any message with wParam 0x25 under Alt", WM_MOUSEMOVE, 0x25, {VK_LMENU}, TRUE, false},
        {"Left", WM_KEYDOWN, VK_LEFT, {}, FALSE, true},
        {"Right", WM_KEYDOWN, VK_RIGHT, {}, FALSE, true},
        {"Alt+Up", WM_SYSKEYDOWN, VK_UP, {VK_LMENU}, FALSE, true},
    };
    // The first six are capital letters. The other six keys have the codes of the same letters in
    // lower case: VK_NUMPAD1 is 0x61, the code of 'a', and VK_F4 is 0x73, that of 's'.
    for (WPARAM key : std::initializer_list<WPARAM>{'A', 'F', 'N', 'O', 'P', 'S', VK_NUMPAD1, VK_NUMPAD6, VK_DECIMAL,
                                                    VK_DIVIDE, VK_F1, VK_F4})
        cases.push_back({"one of the twelve Ctrl keys", WM_KEYDOWN, key, {VK_LCONTROL}, TRUE, false});
    // 0x62 is keypad 2; 'a' (0x61) as a wParam is VK_NUMPAD1, so it is left out.
    for (WPARAM key : std::initializer_list<WPARAM>{'B', 'C', 0x62, VK_F2, VK_F5, VK_F3})
        cases.push_back({"another key under Ctrl", WM_KEYDOWN, key, {VK_LCONTROL}, key == 'C', true});

    for (const Case& c : cases) {
        for (int vk : c.held)
            m_world.KeyDown(vk);
        // The engine's list keeps growing from case to case, so a message counts as offered when
        // the list is longer after the call.
        const std::size_t offeredBefore = Engine().OfferedAccelerators().size();
        // Built by hand and given straight to the filter, so no message loop runs and the
        // modifiers come solely from the keys held above.
        MSG msg{Engine().Window(), c.message, c.wParam, 0, 0, {0, 0}};
        EXPECT_EQ(m_ctrl.PreTranslateMessage(&msg), c.consumed) << c.what << " (wParam " << c.wParam << ")";
        EXPECT_EQ(Engine().OfferedAccelerators().size() > offeredBefore, c.offered) << c.what;
        // Released in reverse order, so that the next case starts with no modifier down.
        for (auto it = c.held.rbegin(); it != c.held.rend(); ++it)
            m_world.KeyUp(*it);
    }
}

// The whole walk: keys typed in the page and clicks on it, through the
// message loop's pre-translation and dispatch.
TEST_F(BrowserTest, WhatReachesThePageAndTheEnclosingWindow)
{
    Place();
    m_world.Click(400, 300);
    AfxPumpMessagesUntilIdle();
    ASSERT_EQ(::GetFocus(), Engine().Window());
    Engine().ClearRecords();
    m_host.m_seen.clear();

    // The filter reads the keys held when it runs, so the modifiers stay
    // down until the loop has taken the keys.
    m_world.KeyDown(VK_LCONTROL);
    m_world.KeyPress('A');
    AfxPumpMessagesUntilIdle();
    m_world.KeyUp(VK_LCONTROL);
    m_world.KeyDown(VK_LMENU);
    m_world.KeyPress(VK_LEFT);
    AfxPumpMessagesUntilIdle();
    m_world.KeyUp(VK_LMENU);
    m_world.Click(400, 300, display::MouseButton::Right);
    AfxPumpMessagesUntilIdle();
    for (const web::ReceivedMessage& m : Engine().Received()) {
        EXPECT_NE(m.message, WM_RBUTTONDOWN);
        EXPECT_FALSE((m.message == WM_KEYDOWN && m.wParam == 'A')) << "Ctrl+A never reaches the page";
        EXPECT_FALSE((m.message == WM_SYSKEYDOWN && m.wParam == VK_LEFT)) << "Alt+Left never reaches the page";
    }
    EXPECT_NE(std::find(ReceivedMessages().begin(), ReceivedMessages().end(), WM_RBUTTONUP), ReceivedMessages().end());
    for (const MSG& m : m_host.m_seen) {
        EXPECT_NE(m.message, WM_RBUTTONDOWN) << "a consumed message goes no further";
        EXPECT_FALSE((m.message == WM_KEYDOWN && m.wParam == 'A'));
    }

    // Enter: not for the engine, offered to the enclosing window, then
    // dispatched to the page unless that window takes it.
    Engine().ClearRecords();
    m_host.m_seen.clear();
    m_world.KeyPress(VK_RETURN);
    AfxPumpMessagesUntilIdle();
    auto hasEnter = [](const auto& messages) {
        return std::ranges::any_of(messages,
                                   [](const auto& m) { return m.message == WM_KEYDOWN && m.wParam == VK_RETURN; });
    };
    EXPECT_FALSE(hasEnter(Engine().OfferedAccelerators()));
    EXPECT_TRUE(hasEnter(m_host.m_seen));
    EXPECT_TRUE(hasEnter(Engine().Received()));

    Engine().ClearRecords();
    m_host.m_bConsumeAll = TRUE;
    m_world.KeyPress(VK_RETURN);
    AfxPumpMessagesUntilIdle();
    EXPECT_FALSE(hasEnter(Engine().Received())) << "the enclosing window consumed it";
}

}  // namespace
