// The skin's cost at start-up and per paint: building the region of the
// 800 x 510 launcher skin, beside a plain copy of the same pixel bytes as a
// yardstick, and one full PaintSkin of a skinned window.
#include "platform/afx/Wnd.h"
#include "res/resource.h"
#include "skin/SkinPaint.h"
#include "skin/SkinRegion.h"
#include "tests/support/HeadlessWorld.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// The skin's pixel rows as the bitmap resource holds them.
std::vector<BYTE> SkinPixelBytes()
{
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(IDB_SKIN_LAUNCHER), RT_BITMAP);
    if (!info)
        return {};
    const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, info)));
    const DWORD size = SizeofResource(module, info);
    if (!bytes || size < sizeof(BITMAPINFOHEADER))
        return {};
    return std::vector<BYTE>(bytes + sizeof(BITMAPINFOHEADER), bytes + size);
}

void BM_BuildSkinRegion(benchmark::State& state)
{
    HBITMAP skin = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_SKIN_LAUNCHER));
    if (!skin) {
        state.SkipWithError("the launcher skin is not among the resources");
        return;
    }
    for (auto _ : state) {
        HRGN region = BuildSkinRegion(skin);
        benchmark::DoNotOptimize(region);
        DeleteObject(region);
    }
    DeleteObject(skin);
}
BENCHMARK(BM_BuildSkinRegion)->Unit(benchmark::kMicrosecond);

void BM_CopySkinPixelBytes(benchmark::State& state)
{
    const std::vector<BYTE> source = SkinPixelBytes();
    if (source.empty()) {
        state.SkipWithError("the launcher skin is not among the resources");
        return;
    }
    std::vector<BYTE> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(source.size()));
}
BENCHMARK(BM_CopySkinPixelBytes)->Unit(benchmark::kMicrosecond);

void BM_PaintSkin(benchmark::State& state)
{
    test::HeadlessWorld world;
    HWND hwnd = CreateWindowExW(0, u"#32770", u"Quorvane", WS_POPUP | WS_VISIBLE, 0, 0, 800, 510, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    if (!hwnd) {
        state.SkipWithError("no window to paint");
        return;
    }
    CWnd* pWnd = CWnd::FromHandle(hwnd);
    for (auto _ : state)
        PaintSkin(pWnd, IDB_SKIN_LAUNCHER);
    DestroyWindow(hwnd);
}
BENCHMARK(BM_PaintSkin)->Unit(benchmark::kMicrosecond);

}  // namespace
