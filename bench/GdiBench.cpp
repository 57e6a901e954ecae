// GDI costs beside a yardstick run in turns with them (Alternation.h).
//
// Regions: the launcher skin's one-pixel-high runs (about a thousand
// rectangles, as BuildSkinRegion gathers them) in two batches, each made
// into a region with ExtCreateRegion and the two united with CombineRgn,
// beside pixman doing the same with pixman_region32_init_rects and
// pixman_region32_union (when the build found pixman).
// BitBlt: an 800 x 510 picture copied from a 24-bit section into a 32-bit
// DIB section, as the skin painter's loaded picture is made, beside a memcpy
// of the destination's bytes.
#include "bench/Alternation.h"
#include "platform/win/Windows.h"
#include "res/resource.h"

#include <benchmark/benchmark.h>

#ifdef VARNEK_BENCH_PIXMAN
#include <pixman.h>
#endif

#include <cstring>
#include <vector>

namespace {

// The runs of non-white pixels of the launcher skin, row by row from the
// top, read straight from its bitmap resource (24-bit rows, bottom-up).
std::vector<RECT> SkinRuns()
{
    std::vector<RECT> runs;
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(IDB_SKIN_LAUNCHER), RT_BITMAP);
    const BYTE* bytes = info ? static_cast<const BYTE*>(LockResource(LoadResource(module, info))) : nullptr;
    if (!bytes)
        return runs;
    BITMAPINFOHEADER h;
    std::memcpy(&h, bytes, sizeof h);
    if (h.biBitCount != 24 || h.biHeight <= 0)
        return runs;
    const LONG stride = (h.biWidth * 3 + 3) / 4 * 4;
    for (LONG y = 0; y < h.biHeight; ++y) {
        const BYTE* row = bytes + h.biSize + static_cast<SIZE_T>(h.biHeight - 1 - y) * stride;
        for (LONG x = 0; x < h.biWidth;) {
            const LONG x0 = x;
            while (x < h.biWidth && !(row[3 * x] == 255 && row[3 * x + 1] == 255 && row[3 * x + 2] == 255))
                ++x;
            if (x > x0)
                runs.push_back(RECT{x0, y, x, y + 1});
            ++x;
        }
    }
    return runs;
}

std::vector<BYTE> RegionData(const RECT* rects, std::size_t count)
{
    RECT bound{MAXLONG, MAXLONG, 0, 0};
    for (std::size_t i = 0; i < count; ++i) {
        bound.left = std::min(bound.left, rects[i].left);
        bound.top = std::min(bound.top, rects[i].top);
        bound.right = std::max(bound.right, rects[i].right);
        bound.bottom = std::max(bound.bottom, rects[i].bottom);
    }
    std::vector<BYTE> block(sizeof(RGNDATAHEADER) + count * sizeof(RECT));
    RGNDATAHEADER header{sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(count), 0, bound};
    std::memcpy(block.data(), &header, sizeof header);
    std::memcpy(block.data() + sizeof header, rects, count * sizeof(RECT));
    return block;
}

// The skin's runs split into two batches at a row boundary near the middle.
struct SkinBatches {
    std::vector<RECT> runs;
    std::size_t split = 0;
};

SkinBatches Batches()
{
    SkinBatches b;
    b.runs = SkinRuns();
    b.split = b.runs.size() / 2;
    while (b.split > 0 && b.split < b.runs.size() && b.runs[b.split].top == b.runs[b.split - 1].top)
        ++b.split;
    return b;
}

void GdiUnion(const std::vector<BYTE>& first, const std::vector<BYTE>& second)
{
    HRGN a = ExtCreateRegion(nullptr, static_cast<DWORD>(first.size()), reinterpret_cast<const RGNDATA*>(first.data()));
    HRGN b =
        ExtCreateRegion(nullptr, static_cast<DWORD>(second.size()), reinterpret_cast<const RGNDATA*>(second.data()));
    CombineRgn(a, a, b, RGN_OR);
    benchmark::DoNotOptimize(a);
    DeleteObject(b);
    DeleteObject(a);
}

#ifdef VARNEK_BENCH_PIXMAN
std::vector<pixman_box32_t> Boxes(const RECT* rects, std::size_t count)
{
    std::vector<pixman_box32_t> boxes(count);
    for (std::size_t i = 0; i < count; ++i)
        boxes[i] = {rects[i].left, rects[i].top, rects[i].right, rects[i].bottom};
    return boxes;
}

void PixmanUnion(const std::vector<pixman_box32_t>& first, const std::vector<pixman_box32_t>& second)
{
    pixman_region32_t a, b;
    pixman_region32_init_rects(&a, first.data(), static_cast<int>(first.size()));
    pixman_region32_init_rects(&b, second.data(), static_cast<int>(second.size()));
    pixman_region32_union(&a, &a, &b);
    benchmark::DoNotOptimize(a);
    pixman_region32_fini(&b);
    pixman_region32_fini(&a);
}

void BM_SkinRegionsBesidePixman(benchmark::State& state)
{
    const SkinBatches b = Batches();
    if (b.runs.empty()) {
        state.SkipWithError("the launcher skin is not among the resources");
        return;
    }
    const auto first = RegionData(b.runs.data(), b.split);
    const auto second = RegionData(b.runs.data() + b.split, b.runs.size() - b.split);
    const auto firstBoxes = Boxes(b.runs.data(), b.split);
    const auto secondBoxes = Boxes(b.runs.data() + b.split, b.runs.size() - b.split);
    bench::AlternateWithReference(
        state, [&] { GdiUnion(first, second); }, [&] { PixmanUnion(firstBoxes, secondBoxes); });
    state.counters["rects"] = static_cast<double>(b.runs.size());
}
BENCHMARK(BM_SkinRegionsBesidePixman)->UseManualTime()->Unit(benchmark::kMicrosecond);
#endif

// The same regions beside a memcpy of their rectangles, for builds without pixman.
void BM_SkinRegionsBesideMemcpy(benchmark::State& state)
{
    const SkinBatches b = Batches();
    if (b.runs.empty()) {
        state.SkipWithError("the launcher skin is not among the resources");
        return;
    }
    const auto first = RegionData(b.runs.data(), b.split);
    const auto second = RegionData(b.runs.data() + b.split, b.runs.size() - b.split);
    std::vector<BYTE> copy(first.size() + second.size());
    bench::AlternateWithReference(
        state, [&] { GdiUnion(first, second); },
        [&] {
            std::memcpy(copy.data(), first.data(), first.size());
            std::memcpy(copy.data() + first.size(), second.data(), second.size());
            benchmark::ClobberMemory();
        });
    state.counters["rects"] = static_cast<double>(b.runs.size());
}
BENCHMARK(BM_SkinRegionsBesideMemcpy)->UseManualTime()->Unit(benchmark::kMicrosecond);

constexpr int kW = 800, kH = 510;

void BM_BitBlt24To32(benchmark::State& state)
{
    BITMAPINFO bi{};
    bi.bmiHeader = BITMAPINFOHEADER{40, kW, kH, 1, 24, BI_RGB, 0, 4724, 4724, 0, 0};
    HDC srcDc = CreateCompatibleDC(nullptr), dstDc = CreateCompatibleDC(nullptr);
    // A 24-bit DIB section as the source, a 32-bit one as the destination.
    void* srcBits = nullptr;
    HBITMAP src = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &srcBits, nullptr, 0);
    bi.bmiHeader.biBitCount = 32;
    HBITMAP dst = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, nullptr, nullptr, 0);
    if (!src || !dst) {
        state.SkipWithError("no DIB sections");
        return;
    }
    std::memset(srcBits, 0x5A, static_cast<std::size_t>((kW * 3 + 3) / 4 * 4) * kH);
    HGDIOBJ oldSrc = SelectObject(srcDc, src), oldDst = SelectObject(dstDc, dst);
    std::vector<BYTE> from(kW * kH * 4, 0x5A), to(kW * kH * 4);
    bench::AlternateWithReference(
        state,
        [&] {
            BitBlt(dstDc, 0, 0, kW, kH, srcDc, 0, 0, SRCCOPY);
            benchmark::ClobberMemory();
        },
        [&] {
            std::memcpy(to.data(), from.data(), to.size());
            benchmark::ClobberMemory();
        });
    SelectObject(srcDc, oldSrc);
    SelectObject(dstDc, oldDst);
    DeleteObject(src);
    DeleteObject(dst);
    DeleteDC(srcDc);
    DeleteDC(dstDc);
    state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_BitBlt24To32)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
