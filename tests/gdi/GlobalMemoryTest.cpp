/*
 * Checks the global and task memory calls: lock counts, resizing, stale handles, injected
 * allocation failures and the call log. Moveable blocks are followed by handle and must be locked
 * to reach their bytes, while a fixed block's handle is its address and may change on a resize.
 * Blocks are freed within each test, since the fixture compares the live counts at the end. Fault
 * and observer objects act for their scope, so the braces around them decide which calls they
 * affect.
 */
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

class GlobalMemoryTest : public gditest::LeakCheck {};

TEST_F(GlobalMemoryTest, MoveableBlocksCountLocksAndGrowKeepingContents)
{
    // The skin batch pattern: a 1,632-byte block grown by 1,600 at a time.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 1632);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 1632u);
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_NE(static_cast<void*>(p), h) << "a moveable handle is not its address";
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
    // The BYTE counter wraps after 255, so byte 1631 holds 95; the later comparison with BYTE(i)
    // wraps the same way.
    std::iota(p, p + 1632, BYTE{0});
    EXPECT_TRUE(GlobalUnlock(h)) << "still locked once";
    // GlobalUnlock returns zero when the count reaches zero as well as on error, so false is the
    // normal result of the last unlock.
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_FALSE(GlobalUnlock(h)) << "not locked at all";
    // Nineteen growths, from 1632 + 1600 = 3232 up to 32032. The block is unlocked throughout,
    // leaving it free to move.
    for (SIZE_T size = 3232; size <= 32032; size += 1600) {
        HGLOBAL g = GlobalReAlloc(h, size, GMEM_MOVEABLE);
        ASSERT_EQ(g, h) << "a moveable block keeps its handle";
        EXPECT_EQ(GlobalSize(h), size);
    }
    // Locks again because the earlier pointer may be stale once the unlocked block has been
    // resized.
    p = static_cast<BYTE*>(GlobalLock(h));
    for (int i = 0; i < 1632; ++i)
        ASSERT_EQ(p[i], BYTE(i)) << i;
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalFlags(h), UINT{GMEM_INVALID_HANDLE});
    EXPECT_EQ(GlobalLock(h), nullptr);
    // GlobalFree returns null on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(h), h) << "freeing twice fails";
}

TEST_F(GlobalMemoryTest, LockedAndFixedBlocksDoNotMoveUnlessAllowed)
{
    HGLOBAL m = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
    void* p = GlobalLock(m);
    EXPECT_EQ(GlobalReAlloc(m, 64, 0), nullptr) << "locked: grows only in place";
    EXPECT_EQ(GlobalReAlloc(m, 8, 0), m) << "shrinking in place is fine";
    EXPECT_EQ(GlobalLock(m), p);
    // Two unlocks match the two locks above; the next resize needs the block unlocked.
    GlobalUnlock(m);
    GlobalUnlock(m);
    // Grows the block from 8 bytes to 32. The first 8 are zero from the original allocation and
    // the added 24 from this flag.
    HGLOBAL z = GlobalReAlloc(m, 32, GMEM_ZEROINIT);
    ASSERT_EQ(z, m);
    auto* q = static_cast<BYTE*>(GlobalLock(m));
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(q[i], 0) << i;
    GlobalUnlock(m);
    GlobalFree(m);

    HGLOBAL f = GlobalAlloc(GMEM_FIXED, 8);
    EXPECT_EQ(GlobalLock(f), f) << "a fixed block's handle is its address";
    EXPECT_EQ(GlobalReAlloc(f, 64, 0), nullptr);
    std::memset(f, 7, 8);
    // For a fixed block this flag permits a new address, so the returned handle replaces f and is
    // the one to free.
    HGLOBAL moved = GlobalReAlloc(f, 64, GMEM_MOVEABLE);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(static_cast<BYTE*>(moved)[7], 7);
    EXPECT_EQ(GlobalSize(f), 0u) << "the old address is no longer a block";
    GlobalFree(moved);
}

TEST_F(GlobalMemoryTest, FailuresReturnNullAndLeaveBlocksIntact)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 100);
    // Marks the whole block so that its last byte can show, after the refused growth, that the
    // contents survived.
    std::memset(GlobalLock(h), 5, 100);
    GlobalUnlock(h);
    {
        win::ScopedAllocationFault fault(win::AllocationFault::Above(1000));
        EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 1001), nullptr);
        EXPECT_EQ(GlobalReAlloc(h, 2000, GMEM_MOVEABLE), nullptr);
        EXPECT_EQ(CoTaskMemAlloc(4096), nullptr);
    }
    EXPECT_EQ(GlobalSize(h), 100u) << "a failed growth keeps the block";
    EXPECT_EQ(static_cast<BYTE*>(GlobalLock(h))[99], 5);
    GlobalUnlock(h);
    {
        // Fails the second attempt alone; the third succeeds, and the refused one still counts
        // towards Attempts.
        win::ScopedAllocationFault fault(win::AllocationFault::Nth(2));
        HGLOBAL first = GlobalAlloc(GMEM_FIXED, 4);
        EXPECT_NE(first, nullptr);
        EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 4), nullptr);
        HGLOBAL third = GlobalAlloc(GMEM_FIXED, 4);
        EXPECT_NE(third, nullptr);
        EXPECT_EQ(fault.Attempts(), 3u);
        GlobalFree(first);
        GlobalFree(third);
    }
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, SIZE_T(-1)), nullptr) << "absurd sizes are refused";
    EXPECT_EQ(GlobalSize(nullptr), 0u);
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
    GlobalFree(h);
}

TEST_F(GlobalMemoryTest, TaskMemoryBlocksAreTracked)
{
    auto* css = static_cast<WCHAR*>(CoTaskMemAlloc(64));
    ASSERT_NE(css, nullptr);
    EXPECT_EQ(win::GetGdiLiveCounts().taskBlocks >= 1, true);
    CoTaskMemFree(css);
    CoTaskMemFree(nullptr);
    int before = win::GetGdiLiveCounts().taskBlocks;
    int local = 0;
    CoTaskMemFree(&local);  // not a task block: ignored, not freed
    EXPECT_EQ(win::GetGdiLiveCounts().taskBlocks, before);
}

TEST_F(GlobalMemoryTest, TheObserverSeesEachCallInOrder)
{
    // Declared outside the inner scope so that the log outlives the observer attached to it.
    win::GdiCallLog log;
    {
        win::ScopedGdiObserver attach(log);
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 1632);
        GlobalReAlloc(h, 3232, GMEM_MOVEABLE);
        GlobalFree(h);
    }
    GlobalFree(GlobalAlloc(GMEM_FIXED, 1));  // not recorded: detached
    ASSERT_EQ(log.calls.size(), 3u);
    EXPECT_EQ(log.calls[0].name, "GlobalAlloc");
    EXPECT_EQ(log.calls[0].Field("size"), 1632);
    EXPECT_EQ(log.calls[0].Field("flags"), GMEM_MOVEABLE);
    EXPECT_EQ(log.calls[1].name, "GlobalReAlloc");
    EXPECT_EQ(log.calls[1].Field("size"), 3232);
    // Equal results mean that the resize kept the handle.
    EXPECT_EQ(log.calls[1].result, log.calls[0].result);
    EXPECT_EQ(log.calls[2].name, "GlobalFree");
    EXPECT_EQ(log.calls[2].result, 0u);
    EXPECT_EQ(log.calls[0].Field("nothing"), std::nullopt);
}

}  // namespace
