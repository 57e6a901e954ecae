// The framework's site for a real backend's engine: the inner window it
// makes in the view, where the page lies in its top-level window, whose
// focus follows the page, and what it reports as the windows go.
#include "platform/afx/ViewSiteWindow.h"

#include "platform/win/user/WinUser.h"
#include "platform/win/user/WindowSystem.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Counts the site's reports, so a test can tell none from one and one from two. The site gets it
// by reference, so it has to outlive the site: the fixture owns it, while each test holds its site
// in a local.
struct Events final : web::ViewEvents {
    void ViewPlaced() override { ++placed; }
    void ViewFocused() override { ++focused; }
    void ViewGone() override { ++gone; }
    int placed = 0;
    int focused = 0;
    int gone = 0;
};

// The view's procedure: what a test wants done at its WM_DESTROY (the
// framework's view ends its engine, and with it the site, right there).
std::function<void()> g_onViewDestroy;

// Runs the test's callback before the default handling, when the window's children still exist.
// The top-level window shares this procedure, so the callback may run for it too and must bear a
// second call; resetting an empty pointer does nothing.
LRESULT CALLBACK ViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_DESTROY && g_onViewDestroy)
        g_onViewDestroy();
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class ViewSiteTest : public ::testing::Test {
protected:
    // The headless world is a member and so is ready before this body makes windows in it.
    ViewSiteTest()
    {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &ViewProc;
        wc.lpszClassName = u"TestView";
        RegisterClassExW(&wc);
        // A popup without a frame, so its client area starts at its corner. The view's offset of
        // (10, 20) can then be added directly to get positions in the top-level window.
        m_top = CreateWindowExW(0, u"TestView", u"", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr,
                                nullptr, nullptr);
        m_view = CreateWindowExW(0, u"TestView", u"", WS_CHILD | WS_VISIBLE, 10, 20, 300, 200, m_top, nullptr, nullptr,
                                 nullptr);
    }
    // The callback may hold references to a test's locals, which are gone by now. It is dropped
    // before the world, destroyed after this body, can take down windows.
    ~ViewSiteTest() override { g_onViewDestroy = nullptr; }

    test::HeadlessWorld m_world;
    HWND m_top = nullptr;
    HWND m_view = nullptr;
    Events m_events;
};

TEST_F(ViewSiteTest, TheInnerWindowFillsTheViewAndTakesEveryKeyAndItsInput)
{
    std::unique_ptr<web::ViewSite> site = afx::MakeViewSite(m_view, m_events);
    ASSERT_NE(site, nullptr);
    const HWND inner = site->Window();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(GetParent(inner), m_view);
    // The window must be a child and visible from the start, with no call from the view to show
    // it.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(inner, GWL_STYLE)) & (WS_CHILD | WS_VISIBLE),
              static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
    RECT client{};
    GetClientRect(inner, &client);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 200);
    EXPECT_EQ(site->WindowId(), win::WindowIdOf(inner));
    EXPECT_EQ(site->TopLevelId(), win::WindowIdOf(m_top));
    // With this answer a dialog's keyboard handling leaves Tab, Enter and the arrow keys to the
    // window.
    EXPECT_EQ(SendMessageW(inner, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
    EXPECT_EQ(SendMessageW(inner, WM_SYSKEYDOWN, VK_F4, 0), 0) << "Alt+F4 in the page is the page's";
    // Default handling of Alt+F4 would ask for a close; the top-level window still being there
    // shows that none came of it.
    EXPECT_TRUE(IsWindow(m_top));

    site.reset();
    EXPECT_FALSE(IsWindow(inner));
    EXPECT_EQ(m_events.gone, 0) << "nothing reported for the site's own end";
}

TEST_F(ViewSiteTest, PlacementIsTheInnerWindowInItsTopLevelWindowCutToTheViewsClientArea)
{
    std::unique_ptr<web::ViewSite> site = afx::MakeViewSite(m_view, m_events);
    ASSERT_NE(site, nullptr);
    // Making the site may already have reported a placement, so only the increase counts.
    const int placedBefore = m_events.placed;
    // The four numbers are edges, not a size. Moved by the view's offset (10, 20) they become {5,
    // 20, 510, 120}. The view's client area spans 10 to 310 and 20 to 220, so the visible part is
    // cut to {10, 20, 310, 120}.
    site->SetBounds({-5, 0, 500, 100});
    EXPECT_GT(m_events.placed, placedBefore);
    const std::optional<web::ViewPlace> place = site->Placement();
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(place->view, (display::Rect{5, 20, 510, 120}));
    EXPECT_EQ(place->visible, (display::Rect{10, 20, 310, 120}));

    ShowWindow(m_view, SW_HIDE);
    EXPECT_FALSE(site->Placement().has_value()) << "a hidden view shows no page";
}

TEST_F(ViewSiteTest, FocusFollowsThePageOnlyInsideTheActiveWindow)
{
    std::unique_ptr<web::ViewSite> site = afx::MakeViewSite(m_view, m_events);
    ASSERT_NE(site, nullptr);
    const HWND other = CreateWindowExW(0, u"TestView", u"", WS_POPUP | WS_VISIBLE, 600, 100, 100, 100, nullptr, nullptr,
                                       nullptr, nullptr);
    // A new visible top-level window takes activation. Without that the first half of the test
    // would prove nothing.
    ASSERT_EQ(GetActiveWindow(), other);
    site->FocusFromPage();
    EXPECT_NE(GetFocus(), site->Window()) << "a focus report for a window behind activates nothing";
    EXPECT_EQ(m_events.focused, 0);

    // With the page's own top-level window active, the same call now moves the focus and reports
    // it once.
    SetActiveWindow(m_top);
    site->FocusFromPage();
    EXPECT_EQ(GetFocus(), site->Window());
    EXPECT_EQ(m_events.focused, 1);
}

TEST_F(ViewSiteTest, GoneWithTheViewAndQuietWhenEndedInTheViewsOwnDestruction)
{
    {
        std::unique_ptr<web::ViewSite> site = afx::MakeViewSite(m_view, m_events);
        ASSERT_NE(site, nullptr);
        // Here the site outlives its window. It must report the loss once and then answer with
        // null and no placement instead of a dead handle.
        DestroyWindow(m_view);
        EXPECT_EQ(m_events.gone, 1);
        EXPECT_EQ(site->Window(), nullptr);
        EXPECT_EQ(site->Placement(), std::nullopt);
    }

    // The view ends its engine at its own WM_DESTROY, before its children
    // get theirs: the inner window's WM_DESTROY comes after the site.
    m_view =
        CreateWindowExW(0, u"TestView", u"", WS_CHILD | WS_VISIBLE, 10, 20, 300, 200, m_top, nullptr, nullptr, nullptr);
    std::unique_ptr<web::ViewSite> site = afx::MakeViewSite(m_view, m_events);
    ASSERT_NE(site, nullptr);
    const HWND inner = site->Window();
    // Captures the local by reference, so the site ends inside the window's destruction and the
    // pointer can be checked for null afterwards.
    g_onViewDestroy = [&] { site.reset(); };
    DestroyWindow(m_top);
    EXPECT_EQ(site, nullptr);
    EXPECT_FALSE(IsWindow(inner));
    // The count still holds the 1 from the first half, so 1 means that the second site added
    // nothing.
    EXPECT_EQ(m_events.gone, 1) << "nothing more after the site's end";
}

}  // namespace
