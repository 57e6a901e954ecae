// Every form of the white-pixel masks the processor runs, against the
// pixels one by one.
#include "skin/WhiteMasks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace {

struct Pixel {
    BYTE b, g, r, fourth;
};

// Works the masks out pixel by pixel: bit x % 64 of word x / 64 is set when blue, green and red
// are all 255. Bits past the row's end count as white too. A width of 65 takes (65 + 63) / 64 = 2
// words, and bits 1 to 63 of the second are set though no pixel stands behind them.
std::vector<uint64_t> Expected(const std::vector<Pixel>& row)
{
    const LONG nWidth = static_cast<LONG>(row.size());
    std::vector<uint64_t> masks(static_cast<std::size_t>((nWidth + 63) / 64), 0);
    for (LONG x = 0; x < static_cast<LONG>(masks.size()) * 64; ++x) {
        // The width is tested first, so row[x] is not read past the row's end.
        const bool white = x >= nWidth || (row[x].b == 255 && row[x].g == 255 && row[x].r == 255);
        if (white)
            masks[x / 64] |= uint64_t{1} << (x % 64);
    }
    return masks;
}

TEST(WhiteMasks, EveryFormMarksExactlyThePureWhitePixels)
{
    std::mt19937 random(14);
    const Pixel white{255, 255, 255, 0}, ink{40, 90, 20, 0};
    struct Case {
        const char* catches;
        std::function<Pixel(LONG x)> pixel;
    } const cases[] = {
        {"all white", [&](LONG) { return white; }},
        {"no white", [&](LONG) { return ink; }},
        {"the fourth byte is not looked at",
         [&](LONG x) {
             return Pixel{255, 255, 255, BYTE(x * 37)};
         }},
        {"one channel short of white is not white",
         [&](LONG x) {
             Pixel p = white;
             (x % 3 == 0 ? p.b : x % 3 == 1 ? p.g : p.r) = 254;
             return p;
         }},
        {"alternating", [&](LONG x) { return x % 2 ? white : ink; }},
        {"white pixels scattered",
         [&](LONG) {
             return random() % 4 ? Pixel{255, 255, 255, BYTE(random())}
                                 : Pixel{BYTE(random() | 0xF0), 255, BYTE(random() | 0xF0), 255};
         }},
    };
    const std::vector<WhiteMasksFn> forms = WhiteMasksForms();
    ASSERT_FALSE(forms.empty());
    EXPECT_EQ(FastestWhiteMasks(), forms.front());
    // Widths around each form's step and the mask's word, and the skins'.
    for (LONG nWidth : {1, 15, 16, 17, 31, 32, 33, 63, 64, 65, 96, 127, 800})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.catches);
            SCOPED_TRACE(nWidth);
            std::vector<Pixel> row;
            row.reserve(static_cast<std::size_t>(nWidth));
            for (LONG x = 0; x < nWidth; ++x)
                row.push_back(c.pixel(x));
            const std::vector<uint64_t> want = Expected(row);
            // The row alone on the heap: reading past its end is a fault.
            std::vector<BYTE> bytes(row.size() * 4);
            std::memcpy(bytes.data(), row.data(), bytes.size());
            for (std::size_t k = 0; k < forms.size(); ++k) {
                SCOPED_TRACE(k);
                std::vector<uint64_t> masks(want.size(), 0x5A5A5A5A5A5A5A5Au);
                forms[k](bytes.data(), nWidth, masks.data());
                ASSERT_EQ(masks, want);
            }
        }
}

}  // namespace
