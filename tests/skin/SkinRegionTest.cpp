// BuildSkinRegion: the row runs it hands to the region service, batch by
// batch, the region they make, the growth of the batch block, and the
// release of everything it made on every path.
#include "skin/SkinRegion.h"

#include "platform/win/base/AllocationFaults.h"
#include "platform/win/base/GdiObserver.h"
#include "tests/skin/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(40, 90, 20);

// A 24-bit bottom-up picture, the layout of the skins as loaded; rows are
// given from the top, 'W' pure white and 'N' some other colour.
struct Picture {
    // Indexed as rows[y][x]. Width() reads the first row, so a picture needs at least one row, and
    // the rows must be equally long.
    std::vector<std::vector<COLORREF>> rows;

    static Picture FromText(const std::vector<std::string>& text)
    {
        Picture picture;
        for (const std::string& line : text) {
            std::vector<COLORREF>& row = picture.rows.emplace_back();
            for (char c : line)
                row.push_back(c == 'W' ? kWhite : kInk);
        }
        return picture;
    }

    int Width() const { return static_cast<int>(rows.front().size()); }
    int Height() const { return static_cast<int>(rows.size()); }
    bool Opaque(int x, int y) const { return rows[y][x] != kWhite; }

    // The caller owns the bitmap and deletes it. Null means that the section could not be made.
    HBITMAP Create() const
    {
        BITMAPINFO bmi{};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = Width();
        // A positive height makes the buffer bottom-up, which the row address below has to mirror.
        bmi.bmiHeader.biHeight = Height();
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 24;
        bmi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap)
            return nullptr;
        // Rounds each row up to a multiple of 4 bytes: 3 pixels take 9 bytes and occupy 12, 5 take
        // 15 and occupy 16.
        const int stride = (Width() * 3 + 3) / 4 * 4;
        for (int y = 0; y < Height(); ++y) {
            // The top row goes last in memory: in a picture of two rows, y = 0 is written to the
            // second row of the buffer.
            BYTE* row = static_cast<BYTE*>(bits) + static_cast<std::size_t>(Height() - 1 - y) * stride;
            for (int x = 0; x < Width(); ++x) {
                // A 24-bit pixel is stored as blue, green, red, the reverse of the order in RGB().
                row[3 * x] = GetBValue(rows[y][x]);
                row[3 * x + 1] = GetGValue(rows[y][x]);
                row[3 * x + 2] = GetRValue(rows[y][x]);
            }
        }
        return bitmap;
    }
};

// One row with ink at each even x, so no two runs touch and each is one pixel wide. An odd width
// gives (width + 1) / 2 runs: 201 gives 101 and 4001 gives 2001.
Picture Alternating(int width)
{
    std::string line(static_cast<std::size_t>(width), 'W');
    for (int x = 0; x < width; x += 2)
        line[static_cast<std::size_t>(x)] = 'N';
    return Picture::FromText({line});
}

// What one region request was given: the rectangles, the bounds announced with them, and the byte
// count passed to the call.
struct Batch {
    std::vector<RECT> rects;
    RECT bound{};
    std::int64_t bytes = 0;
};

// Watches the calls and, at each ExtCreateRegion, reads the rectangles out
// of the batch block (still locked by the builder, so its address holds).
class BatchSpy : public win::GdiCallLog {
public:
    void OnCall(const win::GdiCall& call) override
    {
        // The base class records the call first, so Named() and Sizes() also cover the calls this
        // override returns early from.
        GdiCallLog::OnCall(call);
        // Growing may return a different handle, so the latest successful one is kept. A failed
        // growth leaves the old block valid, and with it the handle stored here.
        if ((call.name == "GlobalAlloc" || call.name == "GlobalReAlloc") && call.result)
            m_block = reinterpret_cast<HGLOBAL>(call.result);
        if (call.name != "ExtCreateRegion" || !m_block)
            return;
        Batch batch;
        batch.bytes = call.Field("nCount").value_or(-1);
        if (call.rect)
            batch.bound = *call.rect;
        // This lock is paired with the unlock below, so the builder's own lock count is the same
        // after the observer returns.
        const BYTE* data = static_cast<const BYTE*>(GlobalLock(m_block));
        if (data) {
            RGNDATAHEADER header;
            std::memcpy(&header, data, sizeof header);
            batch.rects.resize(header.nCount);
            // The final batch may hold no rectangles, and then there is nothing to copy.
            if (header.nCount)
                std::memcpy(batch.rects.data(), data + sizeof header, header.nCount * sizeof(RECT));
            GlobalUnlock(m_block);
        }
        batches.push_back(std::move(batch));
    }

    std::vector<std::int64_t> Sizes(std::string_view name) const
    {
        std::vector<std::int64_t> sizes;
        // Sizes come back in call order, with -1 for a call that lacks the field, so a test can
        // compare the whole growth sequence at once.
        for (const win::GdiCall& call : Named(name))
            sizes.push_back(call.Field("size").value_or(-1));
        return sizes;
    }

    std::vector<Batch> batches;

private:
    HGLOBAL m_block = nullptr;
};

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// The bounds before a rectangle has been added: left and top at the maximum, right and bottom at
// 0, so the first rectangle replaces all four by minimum and maximum. A batch without rectangles
// is handed over with exactly these values.
const RECT kUnsetBound{MAXLONG, MAXLONG, 0, 0};

// Every pixel, and a frame of pixels around the picture, is inside the
// region exactly when it is an opaque pixel of the picture.
void ExpectCoversExactlyTheOpaquePixels(HRGN region, const Picture& picture)
{
    // Runs from -1 up to and including the height, and the width likewise, which adds a frame one
    // pixel wide. A region that spills over an edge is caught there.
    for (int y = -1; y <= picture.Height(); ++y) {
        for (int x = -1; x <= picture.Width(); ++x) {
            const bool inPicture = x >= 0 && y >= 0 && x < picture.Width() && y < picture.Height();
            // The range test must come first: Opaque() indexes the rows directly and may not be
            // asked about the frame.
            const bool expected = inPicture && picture.Opaque(x, y);
            ASSERT_EQ(PtInRegion(region, x, y) != FALSE, expected) << "pixel " << x << "," << y;
        }
    }
}

// Since `before`, the one region returned is all the build has left.
void ExpectOnlyTheResultMade(const win::GdiLiveCounts& before)
{
    win::GdiLiveCounts after = win::GetGdiLiveCounts();
    EXPECT_EQ(after.regions, before.regions + 1) << "the result and nothing else";
    // The one expected difference is removed, so a single comparison covers all the remaining
    // counts.
    after.regions = before.regions;
    EXPECT_EQ(after, before);
}

TEST(SkinRegion, RowRunsInOrderInOneBatch)
{
    struct Case {
        const char* what;
        Picture picture;
        std::vector<RECT> rects;
        RECT bound;
    };
    Picture nearWhite = Picture::FromText({"NNN"});
    // One step below white in the blue channel only. The expected single run from 0 to 3 shows
    // that the test for white is exact and that this pixel does not split the run.
    nearWhite.rows[0][1] = RGB(255, 255, 254);
    // Right and bottom edges are exclusive. In "WNNWN" the ink at x 1 and 2 gives {1, 0, 3, 1},
    // the ink at x 4 gives {4, 0, 5, 1}, and the bounds are the union {1, 0, 5, 1}. Two equal rows
    // still give two rectangles.
    const Case cases[] = {
        {"all white: an empty batch and an empty region", Picture::FromText({"WWW", "WWW"}), {}, kUnsetBound},
        {"one run per row, never merged across rows",
         Picture::FromText({"NNN", "NNN"}),
         {{0, 0, 3, 1}, {0, 1, 3, 2}},
         {0, 0, 3, 2}},
        {"a run ending at the right edge", Picture::FromText({"WNNWN"}), {{1, 0, 3, 1}, {4, 0, 5, 1}}, {1, 0, 5, 1}},
        {"runs at both edges", Picture::FromText({"NWWN"}), {{0, 0, 1, 1}, {3, 0, 4, 1}}, {0, 0, 4, 1}},
        {"rows reached from the top of a bottom-up buffer",
         Picture::FromText({"WWNN", "NNWW"}),
         {{2, 0, 4, 1}, {0, 1, 2, 2}},
         {0, 0, 4, 2}},
        {"near white is opaque", nearWhite, {{0, 0, 3, 1}}, {0, 0, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HBITMAP bitmap = c.picture.Create();
        ASSERT_NE(bitmap, nullptr);
        // Taken after the bitmap is made, so the bitmap counts on both sides and only the build's
        // own objects can make a difference.
        const win::GdiLiveCounts before = win::GetGdiLiveCounts();
        BatchSpy spy;
        HRGN region = skintest::BuildObserved(bitmap, spy);
        ASSERT_NE(region, nullptr);

        ASSERT_EQ(spy.batches.size(), 1u);
        const Batch& batch = spy.batches[0];
        ASSERT_EQ(batch.rects.size(), c.rects.size());
        for (std::size_t i = 0; i < c.rects.size(); ++i)
            EXPECT_TRUE(SameRect(batch.rects[i], c.rects[i])) << i << ": " << Show(batch.rects[i]);
        EXPECT_TRUE(SameRect(batch.bound, c.bound)) << Show(batch.bound);
        // The whole block is announced, not just the part in use: a 32-byte header and room for
        // 100 rectangles of 16 bytes make 1632, even for a picture with no rectangles.
        EXPECT_EQ(batch.bytes, 32 + 16 * 100);
        EXPECT_EQ(spy.Sizes("GlobalAlloc"), std::vector<std::int64_t>{1632});
        EXPECT_TRUE(spy.Named("GlobalReAlloc").empty());
        EXPECT_TRUE(spy.Named("CombineRgn").empty());

        ExpectCoversExactlyTheOpaquePixels(region, c.picture);
        RECT box{};
        const int kind = GetRgnBox(region, &box);
        // An all-white picture gives a real region that is empty, which differs from the null
        // returned on failure.
        if (c.rects.empty()) {
            EXPECT_EQ(kind, NULLREGION);
        } else {
            EXPECT_TRUE(SameRect(box, c.bound)) << Show(box);
        }

        ExpectOnlyTheResultMade(before);
        EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP)) << "the picture stays the caller's";
        DeleteObject(region);
        DeleteObject(bitmap);
    }
}

// Rows of random runs, long and short, so runs start and end on both sides
// of the scanner's blocks of pixels and at the rows' ends; the runs must be
// those a pixel-by-pixel scan finds; near-white pixels are opaque.
TEST(SkinRegion, RandomRunsAreThoseOfAPixelByPixelScan)
{
    // The seed is fixed and printed with each failure, so a failing round can be repeated.
    const unsigned seed = 2014;
    std::mt19937 rng(seed);
    for (int round = 0; round < 40; ++round) {
        const int width = 1 + static_cast<int>(rng() % 300);
        const int height = 1 + static_cast<int>(rng() % 4);
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << width << " x " << height << ", seed " << seed);
        Picture picture;
        for (int y = 0; y < height; ++y) {
            std::vector<COLORREF>& row = picture.rows.emplace_back();
            bool white = rng() % 2;
            while (static_cast<int>(row.size()) < width) {
                // Three times out of four, on average, the run is 1 to 8 pixels long, otherwise 1
                // to 90. The loop below cuts it off at the row's end.
                const int run = 1 + static_cast<int>(rng() % (rng() % 4 ? 8 : 90));
                // Within an opaque run about one pixel in five is near white with green at 254, so
                // single pixels that differ only slightly from white lie among the ink.
                for (int i = 0; i < run && static_cast<int>(row.size()) < width; ++i)
                    row.push_back(white ? kWhite : (rng() % 5 ? kInk : RGB(255, 254, 255)));
                white = !white;
            }
        }
        std::vector<RECT> expected;
        for (int y = 0; y < height; ++y) {
            // Walks over ink from x0 and records a run if it moved, then steps past the white
            // pixel that stopped it. For "NNWN" it records 0 to 2, skips x 2 and records 3 to 4.
            for (int x = 0; x < width;) {
                const int x0 = x;
                while (x < width && picture.Opaque(x, y))
                    ++x;
                if (x > x0)
                    expected.push_back(RECT{x0, y, x, y + 1});
                ++x;
            }
        }
        HBITMAP bitmap = picture.Create();
        ASSERT_NE(bitmap, nullptr);
        BatchSpy spy;
        HRGN region = skintest::BuildObserved(bitmap, spy);
        ASSERT_NE(region, nullptr);
        std::vector<RECT> found;
        // The batches are joined in order, so the comparison depends on the runs and not on how
        // they were divided.
        for (const Batch& batch : spy.batches)
            found.insert(found.end(), batch.rects.begin(), batch.rects.end());
        // Fatal because the loop below indexes both lists by the same number.
        ASSERT_EQ(found.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_TRUE(SameRect(found[i], expected[i])) << i << ": " << Show(found[i]) << " for " << Show(expected[i]);
        ExpectCoversExactlyTheOpaquePixels(region, picture);
        DeleteObject(region);
        DeleteObject(bitmap);
    }
}

TEST(SkinRegion, BatchesOfTwoThousandWithTheBlockGrowingByOneHundred)
{
    std::vector<std::int64_t> growth;
    // Starts at 200 because the first 100 places come from the initial allocation. The steps from
    // 200 to 2000 make 19 reallocations, the last of 32 + 16 * 2000 = 32032 bytes.
    for (int capacity = 200; capacity <= 2000; capacity += 100)
        growth.push_back(32 + 16 * capacity);
    ASSERT_EQ(growth.size(), 19u);

    struct Case {
        int width;
        std::vector<std::size_t> batchSizes;
    };
    // A width of 3999 gives exactly 2000 runs. The batch goes out as soon as it is full and not
    // when one more run arrives, which leaves an empty one for the end. A width of 4001 gives 2001
    // runs, so the last falls into the second batch.
    const Case cases[] = {
        {3999, {2000, 0}},  // the final flush still makes a region, of nothing
        {4001, {2000, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const Picture picture = Alternating(c.width);
        HBITMAP bitmap = picture.Create();
        ASSERT_NE(bitmap, nullptr);
        const win::GdiLiveCounts before = win::GetGdiLiveCounts();
        BatchSpy spy;
        HRGN region = skintest::BuildObserved(bitmap, spy);
        ASSERT_NE(region, nullptr);

        // The same list for both widths: the growth happens while the first batch fills, and the
        // second adds no reallocation.
        EXPECT_EQ(spy.Sizes("GlobalReAlloc"), growth);
        ASSERT_EQ(spy.batches.size(), c.batchSizes.size());
        // Carried on across batches, so a run lost or repeated at the change of batch shifts all
        // the later ones and fails.
        int x = 0;
        for (std::size_t b = 0; b < c.batchSizes.size(); ++b) {
            const Batch& batch = spy.batches[b];
            EXPECT_EQ(batch.bytes, 32 + 16 * 2000) << "the block keeps its size for the next batch";
            ASSERT_EQ(batch.rects.size(), c.batchSizes[b]);
            for (const RECT& rect : batch.rects) {
                ASSERT_TRUE(SameRect(rect, RECT{x, 0, x + 1, 1})) << Show(rect);
                x += 2;
            }
            // The bounds start afresh with each batch: for width 4001 the second holds only {4000,
            // 0, 4001, 1}, with no trace of the first.
            RECT bound =
                batch.rects.empty() ? kUnsetBound : RECT{batch.rects.front().left, 0, batch.rects.back().right, 1};
            EXPECT_TRUE(SameRect(batch.bound, bound)) << Show(batch.bound);
        }
        // Two batches need one union, the second region into the first. The pictures with a single
        // batch above need none.
        EXPECT_EQ(spy.Named("CombineRgn").size(), 1u);
        EXPECT_EQ(spy.Named("CombineRgn")[0].Field("iMode"), RGN_OR);
        ExpectCoversExactlyTheOpaquePixels(region, picture);

        ExpectOnlyTheResultMade(before);
        DeleteObject(region);
        DeleteObject(bitmap);
    }
}

TEST(SkinRegion, FailuresReleaseWhatWasMade)
{
    // Allocations of one build, counted from the start: 1 the working
    // buffer's pixels, 2 the batch block, then the block's growth and the
    // regions' rectangle storage as they come.
    struct Case {
        const char* what;
        Picture picture;
        unsigned failing;
        bool nullResult;
        std::size_t batches;  // regions asked for
    };
    // In the last case 101 runs meet a block for 100, so the third allocation is the attempt to
    // grow. When it fails, the 100 stored runs become a region, the same block takes the remaining
    // run, and the build still succeeds. In the case before it the third allocation belongs to the
    // region, and with no region to return the result is null.
    const Case cases[] = {
        {"no working buffer", Picture::FromText({"NNN"}), 1, true, 0},
        {"no batch block", Picture::FromText({"NNN"}), 2, true, 0},
        {"the only batch's region cannot be made", Picture::FromText({"NWN"}), 3, true, 1},
        {"the block cannot grow: its 100 rectangles are flushed and the block reused", Alternating(201), 3, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HBITMAP bitmap = c.picture.Create();
        ASSERT_NE(bitmap, nullptr);
        const win::GdiLiveCounts before = win::GetGdiLiveCounts();
        BatchSpy spy;
        // Declared outside the block so that the fault rule and the observer are gone before the
        // region is examined and deleted.
        HRGN region = nullptr;
        {
            win::ScopedGdiObserver watch(spy);
            win::AllocationFault rule;
            rule.failNth = c.failing;
            win::ScopedAllocationFault fault(rule);
            region = BuildSkinRegion(bitmap);
            // Proves that the build got as far as the allocation meant to fail. Otherwise a case
            // could pass without its fault ever taking effect.
            EXPECT_GE(fault.Attempts(), c.failing);
        }
        EXPECT_EQ(region == nullptr, c.nullResult);
        // The request is counted even when it yields no region, because the spy records each
        // ExtCreateRegion call it sees, whatever the result.
        EXPECT_EQ(spy.batches.size(), c.batches);
        if (region) {
            ExpectCoversExactlyTheOpaquePixels(region, c.picture);
            ASSERT_EQ(spy.batches.size(), 2u);
            EXPECT_EQ(spy.batches[0].rects.size(), 100u);
            EXPECT_EQ(spy.batches[1].rects.size(), 1u);
            DeleteObject(region);
        }
        // On the null paths there was nothing for the test to delete, so equal counts mean that
        // the build released its own objects.
        EXPECT_EQ(win::GetGdiLiveCounts(), before);
        DeleteObject(bitmap);
    }
}

TEST(SkinRegion, AMissingDeviceContextGivesNullAndReleasesWhatWasMade)
{
    struct Case {
        const char* what;
        unsigned failingDc;
        bool bufferMade;  // the working buffer existed when the context failed
    };
    const Case cases[] = {
        {"no device context", 1, false},
        {"no second device context", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Unlike in the tests above, taken before the bitmap exists, so the final comparison
        // follows the bitmap's deletion and covers it too.
        const win::GdiLiveCounts start = win::GetGdiLiveCounts();
        HBITMAP bitmap = Picture::FromText({"NWN", "WNW"}).Create();
        ASSERT_NE(bitmap, nullptr);
        win::GdiCallLog log;
        HRGN region = nullptr;
        {
            win::ScopedGdiObserver watch(log);
            // This rule counts requests for device contexts apart from allocations, so the case is
            // chosen by the context's number alone.
            win::ScopedAllocationFault fault(win::AllocationFault::NthDc(c.failingDc));
            region = BuildSkinRegion(bitmap);
            // Exact equality: no further context is requested after the one that failed.
            EXPECT_EQ(fault.DcAttempts(), c.failingDc) << "it stops at the failed context";
        }
        EXPECT_EQ(region, nullptr);
        // The test's own bitmap was made before the log began to watch, so a CreateDIBSection call
        // in it can only be the working buffer's.
        EXPECT_EQ(log.Named("CreateDIBSection").empty(), !c.bufferMade);
        EXPECT_TRUE(log.Named("ExtCreateRegion").empty());
        DeleteObject(bitmap);
        EXPECT_EQ(win::GetGdiLiveCounts(), start);
    }
}

TEST(SkinRegion, NotABitmapGivesNullAndLeavesNothing)
{
    const win::GdiLiveCounts before = win::GetGdiLiveCounts();
    // A null picture gives null and leaves the object counts unchanged.
    EXPECT_EQ(BuildSkinRegion(nullptr), nullptr);
    EXPECT_EQ(win::GetGdiLiveCounts(), before);
}

}  // namespace
