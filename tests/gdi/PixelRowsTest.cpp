// Widening 24-bit rows to 32 bits: every width around the four-pixel steps
// and the six pixels a step must have in front of it, each row in a block of
// exactly its own size, so a read past the row's end is caught by the
// sanitizer build and a byte out of place by the comparison.
#include "platform/win/gdi/PixelRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>

namespace {

TEST(PixelRows, WidenedRowsMatchPixelByPixelAtEveryWidth)
{
    const unsigned seed = 14;
    std::mt19937 rng(seed);
    for (int width = 0; width <= 70; ++width) {
        SCOPED_TRACE(testing::Message() << "width " << width << ", seed " << seed);
        const auto src = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(width) * 3);
        const auto dst = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(width) * 4 + 4);
        for (int i = 0; i < width * 3; ++i)
            src[i] = static_cast<std::uint8_t>(rng());
        // A guard pixel after the row must be left alone.
        for (int i = 0; i < width * 4 + 4; ++i)
            dst[i] = 0xA5;
        win::gdi::WidenBgr24Row(src.get(), dst.get(), width);
        for (int x = 0; x < width; ++x) {
            ASSERT_EQ(dst[4 * x], src[3 * x]) << "blue of pixel " << x;
            ASSERT_EQ(dst[4 * x + 1], src[3 * x + 1]) << "green of pixel " << x;
            ASSERT_EQ(dst[4 * x + 2], src[3 * x + 2]) << "red of pixel " << x;
            ASSERT_EQ(dst[4 * x + 3], 0) << "fourth byte of pixel " << x;
        }
        for (int i = width * 4; i < width * 4 + 4; ++i)
            ASSERT_EQ(dst[i], 0xA5) << "byte " << i << " past the row";
    }
}

}  // namespace
