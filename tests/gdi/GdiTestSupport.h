// Small builders shared by the GDI tests.
#pragma once

#include "platform/win/AllocationFaults.h"
#include "platform/win/GdiObserver.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace gditest {

// Fails the test when it leaves more GDI objects or memory blocks alive
// than it found.
class LeakCheck : public ::testing::Test {
protected:
    void SetUp() override { m_before = win::GetGdiLiveCounts(); }
    void TearDown() override {
        win::GdiLiveCounts after = win::GetGdiLiveCounts();
        EXPECT_EQ(after.bitmaps, m_before.bitmaps);
        EXPECT_EQ(after.dcs, m_before.dcs);
        EXPECT_EQ(after.regions, m_before.regions);
        EXPECT_EQ(after.brushes, m_before.brushes);
        EXPECT_EQ(after.fonts, m_before.fonts);
        EXPECT_EQ(after.icons, m_before.icons);
        EXPECT_EQ(after.globalBlocks, m_before.globalBlocks);
        EXPECT_EQ(after.taskBlocks, m_before.taskBlocks);
    }

private:
    win::GdiLiveCounts m_before;
};

using PixelFn = std::function<COLORREF(int x, int y)>;

// A BITMAPINFOHEADER followed by the rows of a picture, as an RT_BITMAP
// resource holds it.
inline std::vector<BYTE> BitmapBlock(int w, int h, int bpp, bool topDown, const PixelFn& px) {
    int rowBytes = (w * bpp + 31) / 32 * 4;
    std::vector<BYTE> block(40 + static_cast<std::size_t>(rowBytes) * h, 0xEE);  // padding not zero on purpose
    BITMAPINFOHEADER bih{};
    bih.biSize = 40;
    bih.biWidth = w;
    bih.biHeight = topDown ? -h : h;
    bih.biPlanes = 1;
    bih.biBitCount = static_cast<WORD>(bpp);
    bih.biCompression = BI_RGB;
    bih.biXPelsPerMeter = 4724;
    bih.biYPelsPerMeter = 4724;
    std::memcpy(block.data(), &bih, sizeof bih);
    for (int y = 0; y < h; ++y) {
        BYTE* row = block.data() + 40 + static_cast<std::size_t>(rowBytes) * (topDown ? y : h - 1 - y);
        for (int x = 0; x < w; ++x) {
            COLORREF c = px(x, y);
            BYTE* p = row + x * (bpp / 8);
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
            if (bpp == 32)
                p[3] = 0x7F;
        }
    }
    return block;
}

// A distinct colour for every pixel of a small picture.
inline COLORREF Pattern(int x, int y) { return RGB(x * 5 + 1, y * 7 + 2, (x * 3 + y * 11) & 0xFF); }

inline BITMAPINFO Header32(int w, int h) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = 40;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

}  // namespace gditest
