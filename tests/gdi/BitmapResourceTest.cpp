/*
 * Checks which resource blocks CreateBitmapFromResourceBlock accepts and who owns the result. The
 * bad blocks, apart from the empty one, are made from one good 24-bit block by cutting its end or
 * editing its header, so a refusal can be put down to that change. The good block itself must
 * load, as must its top-down form, and a load that cannot allocate must return null.
 */
#include "GdiTestSupport.h"
#include "platform/win/gdi/Bitmap.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using gditest::BitmapBlock;

class BitmapResourceTest : public gditest::LeakCheck {};

// Takes the block by value, so the caller's stays unchanged. The header is copied out and back
// because a byte vector need not be aligned for the struct; the block must hold at least a whole
// header.
std::vector<BYTE> Edited(std::vector<BYTE> block, const std::function<void(BITMAPINFOHEADER&)>& edit)
{
    BITMAPINFOHEADER h;
    std::memcpy(&h, block.data(), sizeof h);
    edit(h);
    std::memcpy(block.data(), &h, sizeof h);
    return block;
}

TEST_F(BitmapResourceTest, MalformedBlocksAreRefused)
{
    // Each row is 46 * 3 = 138 bytes padded to 140, so four rows take 560 bytes after the 40-byte
    // header.
    const std::vector<BYTE> good = BitmapBlock(46, 4, 24, false, gditest::Pattern);
    // Keeps the first n bytes, where n must not exceed the block's size. For example, 40 + 140
    // leaves the header and one row of four.
    auto cut = [&](std::ptrdiff_t n) { return std::vector<BYTE>(good.begin(), good.begin() + n); };
    struct Case {
        const char* catches;
        std::vector<BYTE> block;
    } const cases[] = {
        {"empty", {}},
        {"header truncated", cut(39)},
        {"last row one byte short (its padding)", cut(std::ssize(good) - 1)},
        {"rows missing", cut(40 + 140)},
        {"biSize beyond the block", Edited(good, [](auto& h) { h.biSize = 0x7FFFFFF0; })},
        {"biSize below a header", Edited(good, [](auto& h) { h.biSize = 12; })},
        {"biSizeImage smaller than the rows", Edited(good, [](auto& h) { h.biSizeImage = 100; })},
        {"colour table count pushing rows past the end", Edited(good, [](auto& h) { h.biClrUsed = 0x40000000; })},
        {"zero width", Edited(good, [](auto& h) { h.biWidth = 0; })},
        {"negative width", Edited(good, [](auto& h) { h.biWidth = -46; })},
        {"zero height", Edited(good, [](auto& h) { h.biHeight = 0; })},
        {"most negative height", Edited(good, [](auto& h) { h.biHeight = INT32_MIN; })},
        {"dimensions whose size overflows", Edited(good,
                                                   [](auto& h) {
                                                       // Together with the height this asks for about
                                                       // 1.4e19 bytes, more than a signed 64-bit integer
                                                       // holds.
                                                       h.biWidth = 0x7FFFFFFF;
                                                       h.biHeight = 0x7FFFFFFF;
                                                   })},
        {"8 bits per pixel", Edited(good, [](auto& h) { h.biBitCount = 8; })},
        {"compressed", Edited(good, [](auto& h) { h.biCompression = 1; })},
        {"two planes", Edited(good, [](auto& h) { h.biPlanes = 2; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catches);
        EXPECT_EQ(win::CreateBitmapFromResourceBlock(c.block), nullptr);
    }
    HBITMAP ok = win::CreateBitmapFromResourceBlock(good);
    EXPECT_NE(ok, nullptr) << "the unedited block loads";
    DeleteObject(ok);
    // The rows take the same space whichever way up they are, so only the sign needs to change.
    HBITMAP topDown = win::CreateBitmapFromResourceBlock(Edited(good, [](auto& h) { h.biHeight = -4; }));
    EXPECT_NE(topDown, nullptr) << "a negative height is a top-down picture";
    DeleteObject(topDown);
}

TEST_F(BitmapResourceTest, EachLoadIsANewHandleOwnedByTheCaller)
{
    const std::vector<BYTE> block = BitmapBlock(3, 2, 24, false, gditest::Pattern);
    HBITMAP a = win::CreateBitmapFromResourceBlock(block);
    HBITMAP b = win::CreateBitmapFromResourceBlock(block);
    EXPECT_NE(a, b);
    // Both bitmaps are still alive here. The check is for at least two, so other live bitmaps do
    // not upset it.
    EXPECT_EQ(win::GetGdiLiveCounts().bitmaps >= 2, true);
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_TRUE(DeleteObject(b));
    // Set only after both deletions, and in force until the test ends.
    win::ScopedAllocationFault fault(win::AllocationFault::All());
    EXPECT_EQ(win::CreateBitmapFromResourceBlock(block), nullptr);
}

}  // namespace
