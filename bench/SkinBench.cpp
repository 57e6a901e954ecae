// The skin's cost at start-up and per paint, each beside a memcpy of the
// bytes it ends up writing, run in turns with it (Alternation.h): building
// the region of the 800 x 510 launcher skin beside a copy of its 1.6 MB
// 32-bit working buffer, and one full PaintSkin of a skinned window beside a
// copy of the 1.6 MB it paints.
#include "bench/Alternation.h"
#include "platform/afx/Wnd.h"
#include "res/resource.h"
#include "skin/SkinPaint.h"
#include "skin/SkinRegion.h"
#include "tests/support/HeadlessWorld.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kSkinBytes = 800 * 510 * 4;

struct Copy {
    std::vector<BYTE> from = std::vector<BYTE>(kSkinBytes, 0x5A);
    std::vector<BYTE> to = std::vector<BYTE>(kSkinBytes);
    void operator()()
    {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::ClobberMemory();
    }
};

void BM_BuildSkinRegion(benchmark::State& state)
{
    HBITMAP skin = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_SKIN_LAUNCHER));
    if (!skin) {
        state.SkipWithError("the launcher skin is not among the resources");
        return;
    }
    Copy copy;
    bench::AlternateWithReference(
        state,
        [&] {
            HRGN region = BuildSkinRegion(skin);
            benchmark::DoNotOptimize(region);
            DeleteObject(region);
        },
        copy);
    DeleteObject(skin);
}
BENCHMARK(BM_BuildSkinRegion)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
    Copy copy;
    bench::AlternateWithReference(
        state, [&] { PaintSkin(pWnd, IDB_SKIN_LAUNCHER); }, copy);
    DestroyWindow(hwnd);
}
BENCHMARK(BM_PaintSkin)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
