// The regions of the launcher's two skins, checked pixel by pixel against
// the bitmap resources' own bytes.
#include "skin/SkinRegion.h"

#include "platform/win/base/GdiObserver.h"
#include "res/resource.h"
#include "tests/skin/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Keeps the rectangle count of each region request and the bounds of the latest one that carried a
// rectangle.
class CountBatches : public win::GdiObserver {
public:
    void OnCall(const win::GdiCall& call) override
    {
        if (call.name == "ExtCreateRegion") {
            // A call without the field is recorded as -1, which the range check in the test
            // rejects.
            rects.push_back(call.Field("rects").value_or(-1));
            if (call.rect)
                bound = *call.rect;
        }
    }
    std::vector<std::int64_t> rects;
    RECT bound{};
};

TEST(RealSkinRegion, CoversExactlyTheNonWhitePixelsInOneBatch)
{
    HMODULE module = GetModuleHandleW(nullptr);
    for (int id : {IDB_SKIN_LAUNCHER, IDB_SKIN_SERVERLIST}) {
        SCOPED_TRACE(id);
        HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(id), RT_BITMAP);
        ASSERT_NE(info, nullptr);
        const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, info)));
        ASSERT_NE(bytes, nullptr);
        BITMAPINFOHEADER header;
        std::memcpy(&header, bytes, sizeof header);
        // The three size checks are fatal because the row arithmetic and the loops below use these
        // numbers as constants.
        ASSERT_EQ(header.biWidth, 800);
        ASSERT_EQ(header.biHeight, 510);
        ASSERT_EQ(header.biBitCount, 24);
        // At 24 bits there is no colour table in between, so the pixels follow the header
        // directly.
        const BYTE* rows = bytes + header.biSize;
        // 800 pixels of 3 bytes make 2400, already a multiple of 4, so the rows carry no padding.
        const int stride = 2400;

        HBITMAP skin = LoadBitmapW(module, MAKEINTRESOURCEW(id));
        ASSERT_NE(skin, nullptr);
        const win::GdiLiveCounts before = win::GetGdiLiveCounts();
        CountBatches batches;
        HRGN region = skintest::BuildObserved(skin, batches);
        ASSERT_NE(region, nullptr);

        ASSERT_EQ(batches.rects.size(), 1u);
        EXPECT_GT(batches.rects[0], 500);
        EXPECT_LT(batches.rects[0], 2000);
        EXPECT_EQ(batches.bound.left, 0);
        EXPECT_EQ(batches.bound.top, 0);
        EXPECT_EQ(batches.bound.right, 800);
        EXPECT_EQ(batches.bound.bottom, 510);
        RECT box{};
        GetRgnBox(region, &box);
        EXPECT_EQ(box.left, 0);
        EXPECT_EQ(box.top, 0);
        EXPECT_EQ(box.right, 800);
        EXPECT_EQ(box.bottom, 510);

        int mismatches = 0;
        for (int y = 0; y < 510; ++y) {
            // Rows are stored from the bottom: y = 0 is read from row 509 and y = 509 from row 0.
            const BYTE* row = rows + static_cast<std::size_t>(509 - y) * stride;
            for (int x = 0; x < 800; ++x) {
                const BYTE* pixel = row + 3 * x;
                const bool opaque = !(pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255);
                // The counter rises only on a mismatch. Each one is counted, but only the first
                // five are printed.
                if ((PtInRegion(region, x, y) != FALSE) != opaque && ++mismatches <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y;
            }
        }
        EXPECT_EQ(mismatches, 0);

        DeleteObject(region);
        // The skin is still alive, as it was when the counts were taken, so only the region has to
        // go before they match again.
        EXPECT_EQ(win::GetGdiLiveCounts(), before);
        DeleteObject(skin);
    }
}

}  // namespace
