// When the window system erases (at exposure, or in BeginPaint after an
// explicit invalidation with erase) and which windows an invalidation
// reaches.
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/user/WinUser.h"
#include "platform/win/user/WindowSystem.h"
#include "tests/win/WinTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace wintest;

namespace {

// Nothing else in these tests draws in this colour, so a pixel that has it was filled by the erase
// handler.
constexpr COLORREF kErased = RGB(10, 200, 30);

// Answers the erase and paint messages of the test's windows and records them in two places:
// erases are read from the message log, paints from `paints`. Comparing the two before and after a
// Pump tells an erase made at once from one put off until BeginPaint.
class Painting : public WindowSystemTest {
protected:
    Painting()
    {
        SetHandler([this](HWND hwnd, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
            if (message == WM_ERASEBKGND) {
                if (!answerErase) {
                    return false;  // the class has no brush: nothing erased
                }
                RECT client{};
                GetClientRect(hwnd, &client);
                HBRUSH brush = CreateSolidBrush(kErased);
                FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
                DeleteObject(brush);
                result = 1;
                return true;
            }
            if (message == WM_PAINT) {
                // BeginPaint sends WM_ERASEBKGND from inside the call, so the erases it causes are
                // the log entries added from this index on. With 7 entries before and one erase
                // sent, entry 7 is looked at and the count is 1.
                const std::size_t before = Log().size();
                PAINTSTRUCT ps{};
                BeginPaint(hwnd, &ps);
                // `fErase` is true after BeginPaint only if the background still has to be erased,
                // that is, if an erase was asked for and nobody answered it.
                Paint p{hwnd, ps.fErase, 0};
                for (std::size_t i = before; i < Log().size(); ++i) {
                    // Counts erases sent to any window during the call, not just those to `hwnd`.
                    p.erasesInBeginPaint += Log()[i].message == WM_ERASEBKGND;
                }
                EndPaint(hwnd, &ps);
                paints.push_back(p);
                result = 0;
                return true;
            }
            return false;
        });
    }

    // What one WM_PAINT found: whether an erase was still owed after BeginPaint, and how many were
    // sent during it.
    struct Paint {
        HWND hwnd;
        BOOL fErase;
        int erasesInBeginPaint;
    };

    // In the order sent and with repeats kept, so comparing with an exact list also catches an
    // erase too many.
    std::vector<HWND> Erased() const
    {
        std::vector<HWND> out;
        for (const Seen& s : Log()) {
            if (s.message == WM_ERASEBKGND) {
                out.push_back(s.hwnd);
            }
        }
        return out;
    }
    // One entry for each WM_PAINT handled, in order. A window painted twice appears twice.
    std::vector<HWND> Painted() const
    {
        std::vector<HWND> out;
        for (const Paint& p : paints) {
            out.push_back(p.hwnd);
        }
        return out;
    }
    // Pumps before clearing: paints still pending from creation or an earlier step run first and
    // their records are then dropped. The other way round they would be counted as results of the
    // step under test.
    void Settle()
    {
        world.Pump();
        ClearLog();
        paints.clear();
    }
    // Takes client coordinates and runs no messages, so a pending paint stays pending and the
    // colour is what is on the surface at this moment.
    static COLORREF PixelOf(HWND hwnd, int x, int y)
    {
        HDC hdc = GetDC(hwnd);
        const COLORREF c = GetPixel(hdc, x, y);
        ReleaseDC(hwnd, hdc);
        return c;
    }

    // When false, each erase is declined, as by a class without a background brush.
    bool answerErase = true;
    std::vector<Paint> paints;
};

TEST_F(Painting, ShowingErasesAtOnceAndLeavesThePaintNothingToErase)
{
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer ? "the erase is answered" : "nobody erases");
        answerErase = answer;
        HWND top = MakeTopLevel(WS_POPUP, {10, 10, 210, 110});
        HWND child = MakeChild(top, 1, {20, 20, 60, 60});
        // Creation sends messages too; from here on the log holds only what ShowWindow causes.
        ClearLog();
        paints.clear();
        ShowWindow(top, SW_SHOW);
        EXPECT_EQ(Erased(), (std::vector<HWND>{top, child})) << "before ShowWindow returns, parent first";
        EXPECT_TRUE(paints.empty()) << "the paint itself waits for the queue";
        ClearLog();
        world.Pump();
        ASSERT_EQ(Painted(), (std::vector<HWND>{top, child}));
        for (const Paint& p : paints) {
            // Zero even when the erase was declined: BeginPaint does not send it a second time and
            // only reports it through `fErase`.
            EXPECT_EQ(p.erasesInBeginPaint, 0);
            // An erase nobody answered is still owed by the paint.
            EXPECT_EQ(p.fErase, answer ? FALSE : TRUE);
        }
        DestroyWindow(top);
    }
}

TEST_F(Painting, ExplicitInvalidationErasesInBeginPaintUnlessErasedNow)
{
    // The two counts split the erases by time: those sent by the call itself and those sent later
    // by BeginPaint. RDW_ERASENOW moves the single erase from the second to the first and so
    // leaves BeginPaint none.
    struct Case {
        const char* what;
        std::function<void(HWND)> invalidate;
        int erasesBeforePaint;
        int erasesInBeginPaint;
    };
    const Case cases[] = {
        {"InvalidateRect with erase", [](HWND h) { InvalidateRect(h, nullptr, TRUE); }, 0, 1},
        {"InvalidateRect without erase", [](HWND h) { InvalidateRect(h, nullptr, FALSE); }, 0, 0},
        {"RedrawWindow with RDW_ERASE", [](HWND h) { RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE); },
         0, 1},
        {"RedrawWindow with RDW_ERASENOW",
         [](HWND h) { RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW); }, 1, 0},
    };
    // Shared by all cases; the Settle at the start of each round is what keeps them independent.
    HWND top = MakeTopLevel(WS_POPUP | WS_VISIBLE, {10, 10, 210, 110});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settle();
        c.invalidate(top);
        EXPECT_EQ(static_cast<int>(Erased().size()), c.erasesBeforePaint);
        world.Pump();
        ASSERT_EQ(Painted(), (std::vector<HWND>{top}));
        EXPECT_EQ(paints[0].erasesInBeginPaint, c.erasesInBeginPaint);
        EXPECT_FALSE(paints[0].fErase) << "every erase here is answered";
    }
}

TEST_F(Painting, ExposureByTheWindowSystemErasesAtOnce)
{
    struct Case {
        const char* what;
        std::function<void(HWND top, HWND child)> act;
        bool topErased;
        bool childErased;
    };
    // Hiding or moving a child uncovers part of the parent, so the parent is erased; a hidden
    // child itself is not. The regions are not deleted here because the system owns a region once
    // SetWindowRgn has taken it.
    const Case cases[] = {
        {"a resize of the window",
         [](HWND top, HWND) { SetWindowPos(top, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER); }, true, true},
        {"a child moved: its old place in the parent",
         [](HWND, HWND child) { MoveWindow(child, 100, 50, 40, 40, TRUE); }, true, true},
        {"a child hidden", [](HWND, HWND child) { ShowWindow(child, SW_HIDE); }, true, false},
        {"a new region with redraw", [](HWND top, HWND) { SetWindowRgn(top, CreateRectRgn(0, 0, 100, 100), TRUE); },
         true, true},
        {"a new region without redraw", [](HWND top, HWND) { SetWindowRgn(top, CreateRectRgn(0, 0, 100, 100), FALSE); },
         false, false},
        {"a move of a top-level window exposes nothing of it",
         [](HWND top, HWND) { SetWindowPos(top, nullptr, 50, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, as a region, a new size or a hidden child would carry over into
        // the next one.
        HWND top = MakeTopLevel(WS_POPUP | WS_VISIBLE, {10, 10, 210, 110});
        HWND child = MakeChild(top, 1, {20, 20, 60, 60});
        Settle();
        c.act(top, child);
        std::vector<HWND> expected;
        if (c.topErased) {
            expected.push_back(top);
        }
        if (c.childErased) {
            expected.push_back(child);
        }
        // Compared before any Pump, so these erases happened inside the call. Parent before child
        // is part of what is checked.
        EXPECT_EQ(Erased(), expected);
        DestroyWindow(top);
    }
}

TEST_F(Painting, TheNewAreaOfAResizeIsErasedBeforeTheSizeIsReported)
{
    // 100 by 50 pixels. The pixel read at the end, (150, 100), lies outside that and inside the
    // new 200 by 120, so it can only have been filled after the growth.
    HWND top = MakeTopLevel(WS_POPUP | WS_VISIBLE, {10, 10, 110, 60});
    Settle();
    SetWindowPos(top, nullptr, 0, 0, 200, 120, SWP_NOMOVE | SWP_NOZORDER);
    std::vector<UINT> order;
    for (const Seen& s : Log()) {
        if (s.message == WM_ERASEBKGND || s.message == WM_SIZE) {
            order.push_back(s.message);
        }
    }
    // An exact comparison: a second erase or a second size message would fail it too.
    EXPECT_EQ(order, (std::vector<UINT>{WM_ERASEBKGND, WM_SIZE}));
    EXPECT_EQ(PixelOf(top, 150, 100), kErased) << "the exposed corner, before any paint";
}

TEST_F(Painting, AWindowCollapsedToNoWidthOrHeightGrowsBackErased)
{
    HWND top = MakeTopLevel(WS_POPUP | WS_VISIBLE, {10, 10, 110, 60});
    Settle();
    // No width, no height, and neither. Each leaves no pixels to keep, so growing back to 100 by
    // 50 has to treat the whole area as new, down to its last pixel at (99, 49).
    const SIZE collapsed[] = {{0, 50}, {100, 0}, {0, 0}};
    for (const SIZE& size : collapsed) {
        SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy);
        ASSERT_TRUE(SetWindowPos(top, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER));
        RECT client{};
        GetClientRect(top, &client);
        EXPECT_EQ(client.right, size.cx);
        EXPECT_EQ(client.bottom, size.cy);
        ASSERT_TRUE(SetWindowPos(top, nullptr, 0, 0, 100, 50, SWP_NOMOVE | SWP_NOZORDER));
        EXPECT_EQ(PixelOf(top, 99, 49), kErased) << "all of the grown-back window is new area";
        Settle();
    }
}

TEST_F(Painting, InvalidationReachesEveryDescendantBelowAParentThatDoesNotClipThem)
{
    // top (no WS_CLIPCHILDREN) > view (WS_CLIPCHILDREN) > inner, and a
    // sibling of the view elsewhere in top.
    HWND top = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 300, 200});
    // Covers the lower half of `top`, and `inner` fills it completely, while `side` sits in the
    // upper left corner.
    HWND view = MakeChild(top, 1, {0, 100, 300, 200}, WS_VISIBLE | WS_CLIPCHILDREN);
    HWND inner = MakeChild(view, 2, {0, 0, 300, 100});
    HWND side = MakeChild(top, 3, {0, 0, 50, 50});
    struct Case {
        const char* what;
        std::function<void()> invalidate;
        std::vector<HWND> painted;  // in paint order
    };
    // Ends at y = 90, above the view's top edge at 100, so of the children only `side` overlaps
    // it.
    const RECT upper{0, 0, 300, 90};
    // Clipping is decided where the invalidation starts. From `top`, which does not clip its
    // children, it goes on to `inner` even though the view in between has WS_CLIPCHILDREN. Started
    // at the view itself, it stops there unless RDW_ALLCHILDREN is given.
    const Case cases[] = {
        {"the whole parent", [&] { InvalidateRect(top, nullptr, FALSE); }, {top, view, inner, side}},
        {"a part of the parent above the view", [&] { InvalidateRect(top, &upper, FALSE); }, {top, side}},
        {"the view clips its child", [&] { InvalidateRect(view, nullptr, FALSE); }, {view}},
        {"all children through the view",
         [&] { RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN); },
         {view, inner}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settle();
        c.invalidate();
        world.Pump();
        EXPECT_EQ(Painted(), c.painted);
    }
}

// A hidden top-level window gives its pixels back and draws into nothing;
// shown again (at the size it had, at one it took while hidden, or through
// the taskbar) all of it is painted afresh.
TEST_F(Painting, AHiddenWindowHoldsNoPixelsAndIsPaintedWholeWhenShownAgain)
{
    struct Case {
        const char* what;
        std::function<void(HWND)> bringBack;
    };
    const Case cases[] = {
        {"shown", [](HWND h) { ShowWindow(h, SW_SHOW); }},
        {"sized while hidden, then shown",
         [](HWND h) {
             SetWindowPos(h, nullptr, 0, 0, 260, 140, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
             ShowWindow(h, SW_SHOW);
         }},
        {"shown minimized, then restored",
         [this](HWND h) {
             ShowWindow(h, SW_SHOWMINIMIZED);
             world.Pump();
             ShowWindow(h, SW_RESTORE);
         }},
    };
    // The screenshot keeps red in the high byte while a COLORREF keeps it in the low one. RGB(10,
    // 200, 30) is 0x1EC80A as a COLORREF and becomes 0x0AC81E here.
    const std::uint32_t erased = (GetRValue(kErased) << 16) | (GetGValue(kErased) << 8) | GetBValue(kErased);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND top = MakeTopLevel(WS_POPUP | WS_VISIBLE, {10, 10, 210, 110});
        Settle();
        // Looks the window up again on each call, since hiding, sizing and showing change the
        // surface. The presenter must know the window even while it is hidden.
        auto presented = [&] { return world.Presenter().Find(win::WindowIdOf(top))->surface; };
        ASSERT_NE(presented().pixels, nullptr);

        ShowWindow(top, SW_HIDE);
        EXPECT_EQ(presented().pixels, nullptr) << "the presenter holds no pixels of the hidden window";
        HDC hdc = GetDC(top);
        // Larger than the window on every side, so the fill would leave black somewhere if there
        // were any surface behind the DC.
        const RECT everything{-50, -50, 500, 500};
        FillRect(hdc, &everything, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EXPECT_EQ(GetPixel(hdc, 5, 5), CLR_INVALID) << "nothing to draw into or read from";
        ReleaseDC(top, hdc);

        c.bringBack(top);
        world.Pump();
        RECT r{};
        GetWindowRect(top, &r);
        EXPECT_EQ(presented().width, r.right - r.left);
        EXPECT_EQ(presented().height, r.bottom - r.top);
        const display::Screenshot screen = world.CaptureScreen();
        // Right and bottom are exclusive, hence the minus one for the last pixel. In the case
        // sized to 260 by 140 that is (269, 149), which lies outside the old 200 by 100 area and
        // shows that the new part is painted too.
        for (const POINT p :
             {POINT{r.left, r.top}, POINT{r.right - 1, r.bottom - 1}, POINT{r.left + 150, r.top + 80}}) {
            EXPECT_EQ(screen.At(p.x, p.y), erased) << "at " << p.x << ", " << p.y;
        }
        DestroyWindow(top);
    }
}

}  // namespace
