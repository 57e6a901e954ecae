/*
 * Checks regions at two levels: through the GDI calls on HRGN handles, and directly on the Region
 * class. Make turns rectangles into a handle by way of an RGNDATA block, RectsOf reads them back,
 * and Str makes them text, so that an expected region is one string listing its bands top to
 * bottom and left to right. The last test compares random Region operations with a plain pixel
 * mask. Handles made by the fixture tests must be deleted before the test ends, or the leak check
 * fails.
 */
#include "GdiTestSupport.h"
#include "platform/win/gdi/Region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using win::gdi::Region;
using win::gdi::RegionOp;

// Fills in a correct header first and then lets `edit` change it, so a test can spoil a single
// field and leave the rest valid. The rectangles are copied as given, neither sorted nor checked,
// and the block's size follows their real number even if `edit` changes nCount.
template <class Edit>
std::vector<BYTE> RgnDataWith(const std::vector<RECT>& rects, Edit edit)
{
    std::vector<BYTE> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    RGNDATAHEADER h{sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(rects.size()), 0, {0, 0, 0, 0}};
    edit(h);
    std::memcpy(data.data(), &h, sizeof h);
    if (!rects.empty())
        std::memcpy(data.data() + sizeof h, rects.data(), rects.size() * sizeof(RECT));
    return data;
}

std::vector<BYTE> RgnData(const std::vector<RECT>& rects)
{
    return RgnDataWith(rects, [](RGNDATAHEADER&) {});
}

// The bound in the header stays all zero, so a region made here must get its bounds from the
// rectangles themselves.
HRGN Make(const std::vector<RECT>& rects)
{
    auto data = RgnData(rects);
    return ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), reinterpret_cast<const RGNDATA*>(data.data()));
}

// Asks for the size first, then for the data. The handle must name a valid region: the header is
// read from the buffer without a further check. An empty region still has a header, with a count
// of 0, and gives an empty list.
std::vector<RECT> RectsOf(HRGN h)
{
    DWORD size = GetRegionData(h, 0, nullptr);
    std::vector<BYTE> buf(size);
    EXPECT_EQ(GetRegionData(h, size, reinterpret_cast<RGNDATA*>(buf.data())), size);
    RGNDATAHEADER hdr;
    std::memcpy(&hdr, buf.data(), sizeof hdr);
    std::vector<RECT> out(hdr.nCount);
    if (!out.empty())
        std::memcpy(out.data(), buf.data() + sizeof hdr, out.size() * sizeof(RECT));
    return out;
}

// Keeps the order of the rectangles, so a comparison also catches bands or runs in the wrong
// order. An empty region gives an empty string.
std::string Str(const std::vector<RECT>& rects)
{
    std::string s;
    for (const RECT& r : rects)
        s += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
             std::to_string(r.bottom) + ")";
    return s;
}

class RegionTest : public gditest::LeakCheck {};

// The canonical form cuts the region into bands at each change of its horizontal runs. For
// (0,0,4,4) with (2,2,6,6) the cuts fall at y = 2 and 4; in the middle band the runs 0-4 and 2-6
// join into 0-6. Neighbouring bands with the same runs become one.
TEST_F(RegionTest, ExtCreateRegionBuildsTheCanonicalBands)
{
    // `kind` is what GetRgnBox returns: NULLREGION for no rectangle, SIMPLEREGION for one,
    // COMPLEXREGION for more.
    struct Case {
        const char* catches;
        std::vector<RECT> in;
        std::string out;
        int kind;
    };
    const Case cases[] = {
        {"no rectangles is an empty region, not a failure", {}, "", NULLREGION},
        {"empty and inverted rectangles add nothing", {{5, 5, 5, 9}, {3, 3, 1, 1}}, "", NULLREGION},
        {"one rectangle", {{1, 2, 3, 4}}, "(1,2,3,4)", SIMPLEREGION},
        {"unsorted rows are ordered top to bottom", {{0, 1, 3, 2}, {2, 0, 4, 1}}, "(2,0,4,1)(0,1,3,2)", COMPLEXREGION},
        {"runs of a row sorted left to right", {{4, 0, 5, 1}, {1, 0, 3, 1}}, "(1,0,3,1)(4,0,5,1)", COMPLEXREGION},
        {"touching runs in a row merge", {{0, 0, 2, 1}, {2, 0, 5, 1}}, "(0,0,5,1)", SIMPLEREGION},
        {"identical rows coalesce into one band",
         {{0, 0, 3, 1}, {0, 1, 3, 2}, {0, 2, 3, 3}},
         "(0,0,3,3)",
         SIMPLEREGION},
        {"rows with a gap do not coalesce", {{0, 0, 3, 1}, {0, 2, 3, 3}}, "(0,0,3,1)(0,2,3,3)", COMPLEXREGION},
        {"overlapping rectangles are united, bands split",
         {{0, 0, 4, 4}, {2, 2, 6, 6}},
         "(0,0,4,2)(0,2,6,4)(2,4,6,6)",
         COMPLEXREGION},
        {"a rectangle inside another vanishes", {{0, 0, 10, 10}, {2, 2, 3, 3}}, "(0,0,10,10)", SIMPLEREGION},
        {"duplicates unite", {{1, 1, 2, 2}, {1, 1, 2, 2}}, "(1,1,2,2)", SIMPLEREGION},
        {"same top, different heights",
         {{0, 0, 1, 3}, {2, 0, 3, 1}, {4, 0, 5, 3}},
         "(0,0,1,1)(2,0,3,1)(4,0,5,1)(0,1,1,3)(4,1,5,3)",
         COMPLEXREGION},
        {"a row of runs over a full row coalesces after the split",
         {{0, 1, 4, 2}, {0, 0, 1, 1}, {3, 0, 4, 1}, {0, 2, 4, 3}},
         "(0,0,1,1)(3,0,4,1)(0,1,4,3)",
         COMPLEXREGION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catches);
        HRGN h = Make(c.in);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(Str(RectsOf(h)), c.out);
        RECT box;
        EXPECT_EQ(GetRgnBox(h, &box), c.kind);
        // The same input goes straight to the class too, without the trip through RGNDATA.
        EXPECT_TRUE(win::gdi::Region::FromRects(c.in).Valid());
        DeleteObject(h);
    }
}

TEST_F(RegionTest, ExtCreateRegionRefusesBadInput)
{
    const std::vector<RECT> two{{0, 0, 2, 2}, {4, 0, 6, 2}};
    // The good block is 32 bytes of header and two rectangles of 16, 64 in all. The cases below
    // depart from that in one point each.
    auto good = RgnData(two);
    auto sized = [&](auto edit) { return RgnDataWith(two, edit); };
    // Even a transformation that would change nothing is refused.
    XFORM identity{1, 0, 0, 1, 0, 0};
    struct Case {
        const char* catches;
        std::vector<BYTE> data;
        DWORD length;
        const XFORM* xform;
    };
    // A count of 3 needs 32 + 48 = 80 bytes, more than the 64 given. 0x10000000 rectangles of 16
    // bytes are 2^32 bytes, which is 0 in 32 bits, so a check on a wrapped product would let them
    // pass. A header size of 48 puts the end of the two rectangles at 80, again past 64.
    const Case cases[] = {
        {"count larger than the data given", sized([](RGNDATAHEADER& h) { h.nCount = 3; }), 64, nullptr},
        {"count so large that its size wraps 32 bits", sized([](RGNDATAHEADER& h) { h.nCount = 0x10000000; }), 64,
         nullptr},
        {"length shorter than the header", good, 31, nullptr},
        {"length shorter than the rectangles", good, 63, nullptr},
        {"header size below 32", sized([](RGNDATAHEADER& h) { h.dwSize = 16; }), 64, nullptr},
        {"header size pushing the rectangles past the end", sized([](RGNDATAHEADER& h) { h.dwSize = 48; }), 64,
         nullptr},
        {"not RDH_RECTANGLES", sized([](RGNDATAHEADER& h) { h.iType = 2; }), 64, nullptr},
        {"a transformation", good, 64, &identity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catches);
        EXPECT_EQ(ExtCreateRegion(c.xform, c.length, reinterpret_cast<const RGNDATA*>(c.data.data())), nullptr);
    }
    EXPECT_EQ(ExtCreateRegion(nullptr, 64, nullptr), nullptr);
    // A length beyond what the rectangles need is fine: batches pass their whole block.
    std::vector<BYTE> roomy = good;
    // Room for 100 rectangles, 1632 bytes; nCount still says 2, and the zero bytes after them must
    // not become part of the region.
    roomy.resize(32 + 16 * 100);
    HRGN h = ExtCreateRegion(nullptr, static_cast<DWORD>(roomy.size()), reinterpret_cast<const RGNDATA*>(roomy.data()));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Str(RectsOf(h)), "(0,0,2,2)(4,0,6,2)");
    DeleteObject(h);
}

TEST_F(RegionTest, TheObserverSeesEachBatchWithItsCountAndBound)
{
    // A batch block as the shape builder passes it: room for 100, two used.
    auto data = RgnDataWith({{1, 0, 3, 1}, {4, 0, 5, 1}}, [](RGNDATAHEADER& h) { h.rcBound = RECT{1, 0, 5, 1}; });
    // Resized after the header was written, so the count stays at 2 while the length grows to
    // 1632.
    data.resize(32 + 16 * 100);
    win::GdiCallLog log;
    // `acc` is made before the observer is attached. It lies in row 5 and the batch in row 0, so
    // their union is complex.
    HRGN h, acc = CreateRectRgn(0, 5, 1, 6);
    {
        // The observer is attached for this block alone, which keeps the log down to the three
        // calls inside it.
        win::ScopedGdiObserver attach(log);
        h = ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), reinterpret_cast<const RGNDATA*>(data.data()));
        CombineRgn(acc, acc, h, RGN_OR);
        DeleteObject(h);
    }
    auto made = log.Named("ExtCreateRegion");
    ASSERT_EQ(made.size(), 1u);
    // In the log nCount is the byte length passed to the call, not the header field of that name;
    // the number of rectangles is under "rects".
    EXPECT_EQ(made[0].Field("nCount"), 1632) << "the length given";
    EXPECT_EQ(made[0].Field("rects"), 2);
    EXPECT_EQ(made[0].Field("iType"), RDH_RECTANGLES);
    ASSERT_TRUE(made[0].rect.has_value());
    EXPECT_EQ(made[0].rect->left, 1);
    EXPECT_EQ(made[0].rect->right, 5);
    // The region is already deleted here; just the value of its handle is compared.
    EXPECT_EQ(made[0].result, reinterpret_cast<std::uintptr_t>(h));
    auto combined = log.Named("CombineRgn");
    ASSERT_EQ(combined.size(), 1u);
    EXPECT_EQ(combined[0].Field("iMode"), RGN_OR);
    EXPECT_EQ(combined[0].result, std::uintptr_t{COMPLEXREGION});
    ASSERT_EQ(log.Named("DeleteObject").size(), 1u);
    EXPECT_EQ(log.Named("DeleteObject")[0].result, 1u);
    DeleteObject(acc);
}

// A rectangle holds its left and top edges but not its right and bottom ones: x = 19 is inside
// (10,10,20,20), x = 20 is not. The point (25,11) falls in the gap between the two rectangles.
TEST_F(RegionTest, PtInRegionExcludesRightAndBottomEdges)
{
    HRGN h = Make({{10, 10, 20, 20}, {30, 10, 40, 12}});
    struct Case {
        int x, y;
        BOOL in;
    } const cases[] = {
        {10, 10, TRUE}, {19, 19, TRUE},  {20, 10, FALSE}, {10, 20, FALSE}, {9, 10, FALSE},
        {10, 9, FALSE}, {25, 11, FALSE}, {39, 11, TRUE},  {39, 12, FALSE}, {30, 10, TRUE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PtInRegion(h, c.x, c.y), c.in) << c.x << "," << c.y;
    // `touching` ends at x = 30 and y = 10, where the rectangles begin, so it meets them at
    // corners without sharing a pixel. `empty` lies inside the first rectangle, yet covers
    // nothing.
    RECT inside{19, 19, 25, 25}, touching{20, 0, 30, 10}, empty{15, 15, 15, 15};
    EXPECT_TRUE(RectInRegion(h, &inside));
    EXPECT_FALSE(RectInRegion(h, &touching));
    EXPECT_FALSE(RectInRegion(h, &empty));
    DeleteObject(h);
}

TEST_F(RegionTest, CombineRgnModesAndResultKinds)
{
    // The sources are (0,0,4,4) and (2,2,6,6). RGN_DIFF takes the second from the first, so rows 2
    // to 4 keep columns 0 to 2. RGN_XOR leaves out the shared square, which splits that band into
    // two runs. RGN_COPY ignores the second source.
    struct Case {
        int mode;
        std::string out;
        int kind;
    } const cases[] = {
        {RGN_OR, "(0,0,4,2)(0,2,6,4)(2,4,6,6)", COMPLEXREGION},
        {RGN_AND, "(2,2,4,4)", SIMPLEREGION},
        {RGN_DIFF, "(0,0,4,2)(0,2,2,4)", COMPLEXREGION},
        {RGN_XOR, "(0,0,4,2)(0,2,2,4)(4,2,6,4)(2,4,6,6)", COMPLEXREGION},
        {RGN_COPY, "(0,0,4,4)", SIMPLEREGION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // CombineRgn writes into an existing region, so `d` has to be created first, here empty.
        // The sources are made anew for each mode because `a` is overwritten below.
        HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(2, 2, 6, 6), d = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(d, a, b, c.mode), c.kind);
        EXPECT_EQ(Str(RectsOf(d)), c.out);
        // The destination may be the first source, as a batch merge does.
        EXPECT_EQ(CombineRgn(a, a, b, c.mode), c.kind);
        EXPECT_TRUE(EqualRgn(a, d));
        DeleteObject(a);
        DeleteObject(b);
        DeleteObject(d);
    }
    HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(10, 10, 12, 12);
    EXPECT_EQ(CombineRgn(a, a, b, RGN_AND), NULLREGION);
    // `a` is empty after the AND and `b` is not, so a call that wrote anything from `b` in spite
    // of the error would show up in the next line.
    EXPECT_EQ(CombineRgn(a, b, b, 99), ERROR);
    EXPECT_EQ(Str(RectsOf(a)), "") << "an unknown mode leaves the destination as it was";
    DeleteObject(a);
    DeleteObject(b);
}

TEST_F(RegionTest, GetRegionDataSizeQueryAndRoundTrip)
{
    HRGN h = Make({{0, 0, 3, 1}, {5, 0, 9, 1}, {1, 1, 2, 4}});
    DWORD size = GetRegionData(h, 0, nullptr);
    // Three rectangles in two bands; no two of them can merge, so all three are counted.
    EXPECT_EQ(size, 32u + 3 * 16);
    std::vector<BYTE> buf(size);
    // One byte too few gives 0, not a shortened list.
    EXPECT_EQ(GetRegionData(h, size - 1, reinterpret_cast<RGNDATA*>(buf.data())), 0u) << "too small a buffer";
    ASSERT_EQ(GetRegionData(h, size, reinterpret_cast<RGNDATA*>(buf.data())), size);
    RGNDATAHEADER hdr;
    std::memcpy(&hdr, buf.data(), sizeof hdr);
    EXPECT_EQ(hdr.dwSize, 32u);
    EXPECT_EQ(hdr.iType, DWORD{RDH_RECTANGLES});
    EXPECT_EQ(hdr.nCount, 3u);
    // The bound spans all three rectangles, although the block that Make passed in had a zero one.
    EXPECT_EQ(hdr.rcBound.left, 0);
    EXPECT_EQ(hdr.rcBound.right, 9);
    EXPECT_EQ(hdr.rcBound.bottom, 4);
    // What GetRegionData wrote is accepted unchanged as input.
    HRGN back = ExtCreateRegion(nullptr, size, reinterpret_cast<const RGNDATA*>(buf.data()));
    EXPECT_TRUE(EqualRgn(h, back));
    DeleteObject(h);
    DeleteObject(back);
}

TEST_F(RegionTest, OffsetSetRectAndOverflow)
{
    HRGN h = Make({{0, 0, 2, 2}, {3, 0, 4, 1}});
    // The region is stored as two bands, row 0 with two runs and row 1 with one, so three
    // rectangles move by (10,-5).
    EXPECT_EQ(OffsetRgn(h, 10, -5), COMPLEXREGION);
    EXPECT_EQ(Str(RectsOf(h)), "(10,-5,12,-4)(13,-5,14,-4)(10,-4,12,-3)");
    // The right edges already lie past 0, so adding MAXLONG exceeds the range of a LONG.
    EXPECT_EQ(OffsetRgn(h, MAXLONG, 0), ERROR);
    EXPECT_EQ(Str(RectsOf(h)), "(10,-5,12,-4)(13,-5,14,-4)(10,-4,12,-3)") << "overflow leaves it unchanged";
    // Unlike the rectangles of an RGNDATA block, where inverted ones add nothing, SetRectRgn swaps
    // the corners. The old complex shape is replaced.
    EXPECT_TRUE(SetRectRgn(h, 5, 5, 1, 1));
    EXPECT_EQ(Str(RectsOf(h)), "(1,1,5,5)") << "inverted corners are put in order";
    DeleteObject(h);
}

// Two kinds of wrong handle: one whose region has been deleted, and a live one that names a brush.
// Both must be reported through the return value of each call.
TEST_F(RegionTest, DeletedAndWrongTypeHandlesFailHarmlessly)
{
    HRGN h = CreateRectRgn(0, 0, 1, 1);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_TRUE(DeleteObject(h));
    RECT box;
    EXPECT_EQ(GetRgnBox(h, &box), ERROR);
    EXPECT_FALSE(PtInRegion(h, 0, 0));
    EXPECT_EQ(GetRegionData(h, 0, nullptr), 0u);
    EXPECT_EQ(CombineRgn(h, h, h, RGN_OR), ERROR);
    EXPECT_FALSE(DeleteObject(h)) << "a second delete";
    // The cast satisfies the compiler alone; the object behind the handle is still a brush, and is
    // deleted as one at the end.
    auto* asRgn = reinterpret_cast<HRGN>(brush);
    EXPECT_EQ(GetRgnBox(asRgn, &box), ERROR);
    EXPECT_EQ(OffsetRgn(asRgn, 1, 1), ERROR);
    EXPECT_FALSE(SetRectRgn(asRgn, 0, 0, 1, 1));
    DeleteObject(brush);
}

TEST_F(RegionTest, AllocationFailureGivesABrokenRegionNotAWrongOne)
{
    HRGN a = Make({{0, 0, 4, 4}});
    HRGN b = Make({{2, 2, 6, 6}});
    {
        // The fault ends with this block, so the failures checked after it come from the state of
        // the regions and not from further failing allocations.
        win::ScopedAllocationFault fault(win::AllocationFault::All());
        EXPECT_EQ(Make({{0, 0, 1, 1}}), nullptr);
        // `a` is also the destination, so the failure costs it its old shape: it is marked broken
        // instead of keeping a rectangle that could pass for the union.
        EXPECT_EQ(CombineRgn(a, a, b, RGN_OR), ERROR);
    }
    RECT box;
    EXPECT_EQ(GetRgnBox(a, &box), ERROR) << "the failed result is recognisable";
    EXPECT_FALSE(PtInRegion(a, 0, 0));
    EXPECT_EQ(GetRegionData(a, 0, nullptr), 0u);
    // The broken source makes the destination `b` broken as well; the next line shows it by
    // combining `b` with nothing but itself.
    EXPECT_EQ(CombineRgn(b, b, a, RGN_OR), ERROR) << "and it propagates";
    EXPECT_EQ(CombineRgn(b, b, b, RGN_OR), ERROR);
    // `a` is usable again, while `b` stays broken until it is deleted; the leak check still
    // expects both to be released.
    EXPECT_TRUE(SetRectRgn(a, 0, 0, 1, 1));
    EXPECT_EQ(GetRgnBox(a, &box), SIMPLEREGION) << "a fresh shape repairs it";
    DeleteObject(a);
    DeleteObject(b);
}

// The oracle: a region drawn into a pixel mask. Random rectangle sets are
// combined both ways and compared pixel by pixel; the representation must
// also be the canonical one.
constexpr int kSize = 24;
using Mask = std::vector<bool>;

// The pixel (x, y) is at y * kSize + x. Coordinates must stay within 0 to kSize, since nothing is
// clipped here.
Mask MaskOf(const Region& r)
{
    Mask m(kSize * kSize, false);
    for (const RECT& q : r.Rects())
        for (int y = q.top; y < q.bottom; ++y)
            for (int x = q.left; x < q.right; ++x)
                m[y * kSize + x] = true;
    return m;
}

// Draws the raw rectangles without using Region at all, which makes it independent of the code
// under test. An inverted or empty rectangle runs no loop and sets no pixel, as FromRects treats
// it too.
Mask MaskOf(const std::vector<RECT>& rects)
{
    Mask m(kSize * kSize, false);
    for (const RECT& q : rects)
        for (int y = q.top; y < q.bottom; ++y)
            for (int x = q.left; x < q.right; ++x)
                m[y * kSize + x] = true;
    return m;
}

// Passes each set pixel as a rectangle of its own, so FromRects must do the whole merging of runs
// and bands, for up to 576 rectangles.
Region FromMask(const Mask& m)
{
    std::vector<RECT> rows;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (m[y * kSize + x])
                rows.push_back(RECT{x, y, x + 1, y + 1});
    return Region::FromRects(rows);
}

TEST(RegionOracle, RandomOperationsMatchAPixelMask)
{
    // The fixed seed repeats the same rounds on each run, and the failure messages name the round.
    const unsigned seed = 20240611;
    std::mt19937 rng(seed);
    // kSize itself is drawn too, as a right or bottom edge that takes in the last pixel. A count
    // of 0 brings empty regions into play.
    std::uniform_int_distribution<int> coord(0, kSize), count(0, 7);
    auto randomRects = [&] {
        std::vector<RECT> v(count(rng));
        for (RECT& r : v)
            r = RECT{coord(rng), coord(rng), coord(rng), coord(rng)};
        return v;
    };
    const RegionOp ops[] = {RegionOp::And, RegionOp::Or, RegionOp::Xor, RegionOp::Diff};
    for (int round = 0; round < 400; ++round) {
        std::vector<RECT> ra = randomRects(), rb = randomRects();
        // Rectangles given with inverted corners are empty to ExtCreateRegion.
        Region a = Region::FromRects(ra), b = Region::FromRects(rb);
        ASSERT_TRUE(a.Valid() && b.Valid()) << "seed " << seed << " round " << round;
        Mask ma = MaskOf(ra), mb = MaskOf(rb);
        // The input region is checked before the operations, so an error in FromRects is not
        // mistaken for one in Combine.
        ASSERT_EQ(MaskOf(a), ma) << "seed " << seed << " round " << round;
        for (RegionOp op : ops) {
            // The result is computed twice, by bands here and pixel by pixel below; Diff means `a`
            // without `b`.
            Region r = Region::Combine(a, b, op);
            Mask expect(kSize * kSize);
            for (int i = 0; i < kSize * kSize; ++i) {
                switch (op) {
                case RegionOp::And:
                    expect[i] = ma[i] && mb[i];
                    break;
                case RegionOp::Or:
                    expect[i] = ma[i] || mb[i];
                    break;
                case RegionOp::Xor:
                    expect[i] = ma[i] != mb[i];
                    break;
                case RegionOp::Diff:
                    expect[i] = ma[i] && !mb[i];
                    break;
                }
            }
            ASSERT_TRUE(r.Valid()) << "seed " << seed << " round " << round << " op " << int(op);
            ASSERT_EQ(MaskOf(r), expect) << "seed " << seed << " round " << round << " op " << int(op);
            // One set of pixels, one representation: built back from single pixels it is equal.
            ASSERT_TRUE(r == FromMask(expect)) << "seed " << seed << " round " << round << " op " << int(op);
            // Contains searches the region by itself, so a few points are compared separately from
            // the drawn mask.
            for (int probe = 0; probe < 8; ++probe) {
                // The remainder turns a drawn 24 into 0; otherwise the index could run past the
                // mask.
                int x = coord(rng) % kSize, y = coord(rng) % kSize;
                ASSERT_EQ(r.Contains(x, y), expect[y * kSize + x]) << "seed " << seed << " round " << round;
            }
        }
    }
}

}  // namespace
