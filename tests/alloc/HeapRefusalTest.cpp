// Window creation when the heap itself refuses (std::bad_alloc from operator
// new, not the allocation faults of GDI's own paths): whichever allocation of
// the creation is refused, the creation fails with nothing left of the
// window, and nothing is thrown out of the call.
#include "platform/win/user/WinUser.h"
#include "platform/win/user/WindowSystem.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {

// While armed, the n-th allocation from now (1-based) throws.
int g_allocationsUntilRefusal = 0;

}  // namespace

// Replaces the program's allocator so that one chosen allocation can fail. The test below arms the
// countdown, attempts a creation, disarms it and compares the window counts with those taken
// before. Raising the number by one each round moves the refusal through the allocations of a
// creation in turn, until a round succeeds with the countdown still running.
void* operator new(std::size_t size)
{
    // At 3, two calls pass and the third brings the counter to 0 and throws. At 0 the first half
    // of the condition stops the decrement, so allocations made while the failure is being handled
    // succeed again.
    if (g_allocationsUntilRefusal > 0 && --g_allocationsUntilRefusal == 0)
        throw std::bad_alloc();
    // malloc may answer a size of 0 with null, which would be taken for exhaustion here, so one
    // byte is asked for instead.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

// Memory from the replaced operator new comes from malloc, so both forms of delete have to give it
// back through free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

int TopLevelWindowCount()
{
    int count = 0;
    for (HWND hwnd = GetTopWindow(nullptr); hwnd; hwnd = GetWindow(hwnd, GW_HWNDNEXT))
        ++count;
    return count;
}

int ChildCount(HWND parent)
{
    int count = 0;
    for (HWND hwnd = GetWindow(parent, GW_CHILD); hwnd; hwnd = GetWindow(hwnd, GW_HWNDNEXT))
        ++count;
    return count;
}

TEST(HeapRefusal, EachRefusedAllocationOfACreationFailsItCleanly)
{
    test::HeadlessWorld world;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &DefWindowProcW;
    wc.lpszClassName = u"Plain";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    const HWND owner =
        CreateWindowExW(0, u"Plain", u"owner", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);

    struct Case {
        const char* what;
        DWORD style;
        const char16_t* title;
    };
    const Case cases[] = {
        {"owned popup with a title", WS_POPUP | WS_CAPTION | WS_VISIBLE, u"a title long enough to need the heap"},
        {"child", WS_CHILD | WS_VISIBLE, u"child"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int topLevels = TopLevelWindowCount();
        const int children = ChildCount(owner);
        const std::size_t presented = world.Presenter().ZOrder().size();
        bool made = false;
        // The limit only keeps the loop finite: if no round below 400 succeeds, the check after
        // the loop fails.
        for (int n = 1; n < 400 && !made; ++n) {
            SCOPED_TRACE(n);
            g_allocationsUntilRefusal = n;
            HWND hwnd = nullptr;
            EXPECT_NO_THROW(hwnd = CreateWindowExW(0, u"Plain", c.title, c.style, 10, 10, 300, 200, owner, nullptr,
                                                   nullptr, nullptr));
            // Has to be read before the counter is cleared. A creation that needs 5 allocations is
            // refused for n = 1 to 5; with n = 6 the counter still stands at 1, so nothing was
            // refused.
            const bool refused = g_allocationsUntilRefusal == 0;
            // Disarmed before any check runs, because a check may allocate too and would then use
            // up the countdown.
            g_allocationsUntilRefusal = 0;
            if (hwnd) {
                EXPECT_FALSE(refused) << "made in spite of a refusal";
                made = true;
                DestroyWindow(hwnd);
            }
            // Holds for both outcomes: a refused creation must leave nothing behind, and a
            // successful one has just been destroyed.
            EXPECT_EQ(TopLevelWindowCount(), topLevels);
            EXPECT_EQ(ChildCount(owner), children);
            EXPECT_EQ(world.Presenter().ZOrder().size(), presented);
        }
        EXPECT_TRUE(made) << "never made without a refusal";
    }
}

}  // namespace
