// The skin's cost at start-up and per paint, each beside a memcpy of the
// bytes it ends up writing, run in turns with it (Alternation.h): building
// the region of the 800 x 510 launcher skin beside a copy of its 1.6 MB
// 32-bit working buffer, and one full PaintSkin of a skinned window beside a
// copy of the 1.6 MB it paints. The region's floor, in the same turns, is
// what its calls cannot do without: clearing the 1.6 MB buffer (a new DIB
// section is zeroed), widening the 1.2 MB picture into it (BitBlt) and
// reading it once (the scan).
#include "bench/Alternation.h"
#include "platform/afx/Wnd.h"
#include "platform/win/gdi/PixelRows.h"
#include "res/resource.h"
#include "skin/SkinPaint.h"
#include "skin/SkinRegion.h"
#include "tests/support/HeadlessWorld.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kSkinWidth = 800, kSkinHeight = 510;
constexpr std::size_t kSkinBytes = std::size_t{kSkinWidth} * kSkinHeight * 4;

struct Copy {
    std::vector<BYTE> from = std::vector<BYTE>(kSkinBytes, 0x5A);
    std::vector<BYTE> to = std::vector<BYTE>(kSkinBytes);
    void operator()()
    {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::ClobberMemory();
    }
};

struct RegionFloor {
    std::vector<BYTE> picture = std::vector<BYTE>(kSkinBytes / 4 * 3, 0x5A);
    std::vector<BYTE> buffer = std::vector<BYTE>(kSkinBytes);
    void operator()()
    {
        std::memset(buffer.data(), 0, buffer.size());
        win::gdi::WidenBgr24Row(picture.data(), buffer.data(), kSkinWidth * kSkinHeight);
        // Four independent 16-byte lanes, so the read runs at memory speed.
        using Words = std::uint64_t __attribute__((vector_size(16)));
        Words a{}, b{}, c{}, d{};
        auto at = [&](std::size_t i) {
            Words w;
            std::memcpy(&w, buffer.data() + i, sizeof w);
            return w;
        };
        for (std::size_t i = 0; i + 4 * sizeof(Words) <= buffer.size(); i += 4 * sizeof(Words)) {
            a |= at(i);
            b |= at(i + sizeof(Words));
            c |= at(i + 2 * sizeof(Words));
            d |= at(i + 3 * sizeof(Words));
        }
        Words any = a | b | c | d;
        benchmark::DoNotOptimize(any);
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
    RegionFloor floor;
    bench::AlternateWithReferenceAndFloor(
        state,
        [&] {
            HRGN region = BuildSkinRegion(skin);
            benchmark::DoNotOptimize(region);
            DeleteObject(region);
        },
        copy, floor);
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
