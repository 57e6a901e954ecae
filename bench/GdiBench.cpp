// GDI costs beside the cost of merely moving the same bytes.
//
// Regions: one skin-sized batch (about a thousand one-pixel-high runs, some
// rows of several runs, a tall block of full rows) made into a region and
// united into an accumulated one, as a skinned window's shape is built.
// BitBlt: an 800 x 510 picture copied from a 24-bit section into a 32-bit
// DIB section, as the shape builder and the skin painter do.
#include "platform/win/gdi/Bitmap.h"
#include "platform/win/Windows.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

std::vector<BYTE> SkinBatch() {
    std::mt19937 rng(7);
    std::vector<RECT> rects;
    // An irregular top band: up to twenty runs a row.
    for (int y = 0; rects.size() < 570; ++y) {
        int x = 0;
        int runs = 1 + static_cast<int>(rng() % 20);
        for (int i = 0; i < runs && x < 790; ++i) {
            int gap = 1 + static_cast<int>(rng() % 20), len = 1 + static_cast<int>(rng() % 30);
            int left = x + gap, right = std::min(800, left + len);
            if (left >= right)
                break;
            rects.push_back(RECT{left, y, right, y + 1});
            x = right;
        }
    }
    for (int y = 80; y < 510; ++y)
        rects.push_back(RECT{0, y, 800, y + 1});
    std::vector<BYTE> block(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    RGNDATAHEADER h{sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(rects.size()), 0, {0, 0, 800, 510}};
    std::memcpy(block.data(), &h, sizeof h);
    std::memcpy(block.data() + sizeof h, rects.data(), rects.size() * sizeof(RECT));
    return block;
}

void BM_ExtCreateRegionAndCombine(benchmark::State& state) {
    std::vector<BYTE> block = SkinBatch();
    auto* data = reinterpret_cast<const RGNDATA*>(block.data());
    HRGN accumulated = CreateRectRgn(0, 500, 800, 510);
    for (auto _ : state) {
        HRGN batch = ExtCreateRegion(nullptr, static_cast<DWORD>(block.size()), data);
        HRGN merged = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(merged, accumulated, batch, RGN_OR);
        benchmark::DoNotOptimize(merged);
        DeleteObject(batch);
        DeleteObject(merged);
    }
    DeleteObject(accumulated);
    state.counters["rects"] = static_cast<double>((block.size() - sizeof(RGNDATAHEADER)) / sizeof(RECT));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(block.size()));
}
BENCHMARK(BM_ExtCreateRegionAndCombine);

void BM_MemcpyRegionBatch(benchmark::State& state) {
    std::vector<BYTE> block = SkinBatch(), copy(block.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), block.data(), block.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(block.size()));
}
BENCHMARK(BM_MemcpyRegionBatch);

constexpr int kW = 800, kH = 510;

void BM_BitBlt24To32(benchmark::State& state) {
    BITMAPINFO bi{};
    bi.bmiHeader = BITMAPINFOHEADER{40, kW, kH, 1, 24, BI_RGB, 0, 4724, 4724, 0, 0};
    HDC srcDc = CreateCompatibleDC(nullptr), dstDc = CreateCompatibleDC(nullptr);
    // A 24-bit DIB section as the source, a 32-bit one as the destination.
    HBITMAP src = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, nullptr, nullptr, 0);
    bi.bmiHeader.biBitCount = 32;
    HBITMAP dst = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, nullptr, nullptr, 0);
    HGDIOBJ oldSrc = SelectObject(srcDc, src), oldDst = SelectObject(dstDc, dst);
    for (auto _ : state) {
        BitBlt(dstDc, 0, 0, kW, kH, srcDc, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    SelectObject(srcDc, oldSrc);
    SelectObject(dstDc, oldDst);
    DeleteObject(src);
    DeleteObject(dst);
    DeleteDC(srcDc);
    DeleteDC(dstDc);
    state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_BitBlt24To32);

void BM_MemcpySkinPixels(benchmark::State& state) {
    std::vector<BYTE> from(kW * kH * 4, 0x5A), to(kW * kH * 4);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_MemcpySkinPixels);

}  // namespace
