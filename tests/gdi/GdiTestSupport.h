// Small builders shared by the GDI tests.
#pragma once

#include "platform/win/base/AllocationFaults.h"
#include "platform/win/base/GdiObserver.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace gditest {

// Fails the test when it leaves more GDI objects or memory blocks alive
// than it found; in this suite every test starts from none at all, the
// permanent objects not being counted.
class LeakCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_before = win::GetGdiLiveCounts();
        EXPECT_EQ(m_before.Total(), 0) << "an earlier test leaked";
    }
    void TearDown() override
    {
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
inline std::vector<BYTE> BitmapBlock(int w, int h, int bpp, bool topDown, const PixelFn& px)
{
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

inline BITMAPINFO Header32(int w, int h)
{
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

namespace gditest {

// An RT_ICON image: BITMAPINFOHEADER of doubled height, 32-bit colour rows
// and mask rows, both bottom-up.
inline std::vector<BYTE> IconImage(int n, const std::function<RGBQUAD(int, int)>& px,
                                   const std::function<bool(int, int)>& masked)
{
    int maskRow = (n + 31) / 32 * 4;
    std::vector<BYTE> image(40 + n * n * 4 + n * maskRow, 0);
    BITMAPINFOHEADER h{40, n, 2 * n, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::memcpy(image.data(), &h, sizeof h);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            RGBQUAD q = px(x, y);
            BYTE* p = image.data() + 40 + ((n - 1 - y) * n + x) * 4;
            p[0] = q.rgbBlue, p[1] = q.rgbGreen, p[2] = q.rgbRed, p[3] = q.rgbReserved;
            if (masked(x, y))
                image[40 + n * n * 4 + (n - 1 - y) * maskRow + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
    return image;
}

// An icon group naming images (size, bits, id).
struct GroupEntry {
    int size, bits, id;
};
inline std::vector<BYTE> IconGroup(const std::vector<GroupEntry>& entries)
{
    std::vector<BYTE> g = {0, 0, 1, 0, static_cast<BYTE>(entries.size()), 0};
    for (const GroupEntry& e : entries) {
        BYTE s = static_cast<BYTE>(e.size == 256 ? 0 : e.size);
        std::vector<BYTE> d = {s, s, 0, 0, 1, 0, static_cast<BYTE>(e.bits), 0, 0, 0, 0, 0, static_cast<BYTE>(e.id), 0};
        g.insert(g.end(), d.begin(), d.end());
    }
    return g;
}

// A 32-bit top-down memory bitmap in a memory context, for drawing tests.
struct Canvas {
    Canvas(int w, int h, COLORREF background) : width(w), height(h)
    {
        dc = CreateCompatibleDC(nullptr);
        BITMAPINFO bi = Header32(w, -h);
        bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = SelectObject(dc, bmp);
        RECT all{0, 0, w, h};
        HBRUSH b = CreateSolidBrush(background);
        FillRect(dc, &all, b);
        DeleteObject(b);
    }
    ~Canvas()
    {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    // Pixels in the rectangle that differ from `background`.
    int Changed(const RECT& r, COLORREF background) const
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += At(x, y) != background;
        return n;
    }
    int width, height;
    HDC dc;
    HBITMAP bmp;
    HGDIOBJ old;
    void* bits = nullptr;
};

}  // namespace gditest
