// ExtCreateRegion with arbitrary bytes and lengths, then a program of region
// operations checked against a pixel mask.
//
// Input: a WORD giving the length of the raw part, the raw part (a length
// DWORD and the RGNDATA bytes handed to ExtCreateRegion with that length),
// then the program. The raw region is checked pixel by pixel against the
// rectangles of its data inside a small window, and at the corners of the
// rectangles wherever they lie. The program works on four regions whose
// pixels all stay inside a 32 x 32 grid, each with a mask of that grid
// beside it; after every operation the region's rectangles must rasterise
// to exactly the mask, keep the banded invariants and survive the
// GetRegionData / ExtCreateRegion round trip.
#include "tests/fuzz/FuzzInput.h"

#include "platform/win/gdi/RegionApi.h"
#include "platform/win/gdi/WinGdi.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace fuzz {
namespace {

constexpr LONG kGridLow = -8;
constexpr LONG kGridSize = 32;
using Mask = std::bitset<kGridSize * kGridSize>;

bool Inside(std::int64_t v) { return v >= kGridLow && v < kGridLow + kGridSize; }
std::size_t Bit(LONG x, LONG y)
{
    return static_cast<std::size_t>(y - kGridLow) * kGridSize + static_cast<std::size_t>(x - kGridLow);
}

bool EmptyRect(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

void Fill(Mask& mask, const RECT& r)
{
    for (LONG y = std::max(r.top, kGridLow); y < std::min(r.bottom, kGridLow + kGridSize); ++y)
        for (LONG x = std::max(r.left, kGridLow); x < std::min(r.right, kGridLow + kGridSize); ++x)
            mask.set(Bit(x, y));
}

// The region's own rectangles drawn into the grid; every one must lie
// inside it when `contained`.
Mask Rasterise(HRGN h, bool contained)
{
    const win::gdi::Region* region = win::gdi::RegionOf(h);
    FUZZ_CHECK(region != nullptr && region->Valid());
    Mask mask;
    for (const RECT& r : region->Rects()) {
        if (contained)
            FUZZ_CHECK(Inside(r.left) && Inside(r.top) && r.right <= kGridLow + kGridSize &&
                       r.bottom <= kGridLow + kGridSize);
        Fill(mask, r);
    }
    return mask;
}

RECT BoxOf(const Mask& mask)
{
    RECT box{0, 0, 0, 0};
    bool any = false;
    for (LONG y = kGridLow; y < kGridLow + kGridSize; ++y)
        for (LONG x = kGridLow; x < kGridLow + kGridSize; ++x)
            if (mask.test(Bit(x, y))) {
                box = any ? RECT{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                                 std::max(box.bottom, y + 1)}
                          : RECT{x, y, x + 1, y + 1};
                any = true;
            }
    return box;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// GetRegionData, then ExtCreateRegion from what it wrote: the same region.
void CheckRoundTrip(HRGN h)
{
    const DWORD size = GetRegionData(h, 0, nullptr);
    FUZZ_CHECK(size >= sizeof(RGNDATAHEADER));
    std::vector<std::uint8_t> data(size);
    auto* rgnData = reinterpret_cast<RGNDATA*>(data.data());
    FUZZ_CHECK(GetRegionData(h, size, rgnData) == size);
    FUZZ_CHECK(GetRegionData(h, size - 1, rgnData) == 0);
    RGNDATAHEADER header;
    std::memcpy(&header, data.data(), sizeof header);
    FUZZ_CHECK(header.dwSize == sizeof header && header.iType == RDH_RECTANGLES);
    FUZZ_CHECK(sizeof header + std::uint64_t{header.nCount} * sizeof(RECT) == size);
    RECT box;
    FUZZ_CHECK(GetRgnBox(h, &box) != ERROR && SameRect(box, header.rcBound));
    HRGN copy = ExtCreateRegion(nullptr, size, rgnData);
    FUZZ_CHECK(copy != nullptr);
    FUZZ_CHECK(EqualRgn(h, copy) == TRUE);
    DeleteObject(copy);
}

// The raw part: whatever ExtCreateRegion makes of arbitrary bytes must be
// exactly the union of the rectangles the data names.
void RunRaw(InputReader in)
{
    const DWORD length = in.Dword();
    const Input bytes = in.Rest();
    // Exactly as long as the length says, so reading past it is caught.
    const std::size_t given = std::min<std::size_t>(length, bytes.size());
    std::unique_ptr<std::uint8_t[]> data(new std::uint8_t[given ? given : 1]);
    if (given)
        std::memcpy(data.get(), bytes.data(), given);
    const auto* rgnData = reinterpret_cast<const RGNDATA*>(data.get());

    RGNDATAHEADER header{};
    if (given >= sizeof header)
        std::memcpy(&header, data.get(), sizeof header);
    const bool wellFormed = given >= sizeof header && header.dwSize >= sizeof header &&
                            header.iType == RDH_RECTANGLES &&
                            header.dwSize + std::uint64_t{header.nCount} * sizeof(RECT) <= given;

    HRGN h = ExtCreateRegion(nullptr, static_cast<DWORD>(given), rgnData);
    FUZZ_CHECK((h != nullptr) == wellFormed);
    if (!h)
        return;

    std::vector<RECT> rects(header.nCount);
    if (!rects.empty())
        std::memcpy(rects.data(), data.get() + header.dwSize, rects.size() * sizeof(RECT));
    std::erase_if(rects, EmptyRect);

    Mask expected;
    RECT box{0, 0, 0, 0};
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const RECT& r = rects[i];
        Fill(expected, r);
        box = i == 0 ? r
                     : RECT{std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
                            std::max(box.bottom, r.bottom)};
    }
    FUZZ_CHECK(Rasterise(h, false) == expected);
    RECT got;
    const int kind = GetRgnBox(h, &got);
    FUZZ_CHECK(kind != ERROR);
    FUZZ_CHECK((kind == NULLREGION) == rects.empty());
    FUZZ_CHECK(SameRect(got, box));

    // Membership at the corners of the rectangles, wherever they lie.
    auto inAny = [&](std::int64_t x, std::int64_t y) {
        return std::any_of(rects.begin(), rects.end(),
                           [&](const RECT& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; });
    };
    auto probe = [&](std::int64_t x, std::int64_t y) {
        if (x < std::numeric_limits<LONG>::min() || x > std::numeric_limits<LONG>::max() ||
            y < std::numeric_limits<LONG>::min() || y > std::numeric_limits<LONG>::max())
            return;
        FUZZ_CHECK((PtInRegion(h, static_cast<int>(x), static_cast<int>(y)) != FALSE) == inAny(x, y));
    };
    for (std::size_t i = 0; i < std::min<std::size_t>(rects.size(), 16); ++i) {
        const RECT& r = rects[i];
        for (std::int64_t x :
             {std::int64_t{r.left} - 1, std::int64_t{r.left}, std::int64_t{r.right} - 1, std::int64_t{r.right}})
            for (std::int64_t y :
                 {std::int64_t{r.top} - 1, std::int64_t{r.top}, std::int64_t{r.bottom} - 1, std::int64_t{r.bottom}})
                probe(x, y);
    }
    CheckRoundTrip(h);
    DeleteObject(h);
}

// Small coordinates of the program: rectangles inside [0, 16].
RECT SmallRect(InputReader& in)
{
    const LONG x0 = in.Byte() % 17, y0 = in.Byte() % 17, x1 = in.Byte() % 17, y1 = in.Byte() % 17;
    return RECT{x0, y0, x1, y1};
}

struct Slot {
    HRGN handle = nullptr;
    Mask mask;
};

void CheckSlot(const Slot& s, int kind)
{
    FUZZ_CHECK(Rasterise(s.handle, true) == s.mask);
    const std::size_t pixels = s.mask.count();
    FUZZ_CHECK(kind != ERROR);
    FUZZ_CHECK((kind == NULLREGION) == (pixels == 0));
    RECT box;
    FUZZ_CHECK(GetRgnBox(s.handle, &box) == kind);
    FUZZ_CHECK(SameRect(box, BoxOf(s.mask)));
    const auto boxArea =
        static_cast<std::size_t>(box.right - box.left) * static_cast<std::size_t>(box.bottom - box.top);
    FUZZ_CHECK((kind == SIMPLEREGION) == (pixels != 0 && boxArea == pixels));
    CheckRoundTrip(s.handle);
}

void RunProgram(InputReader& in)
{
    std::array<Slot, 4> slots;
    for (Slot& s : slots) {
        // CreateRectRgn takes the corners in either order.
        const RECT r = SmallRect(in);
        s.handle = CreateRectRgn(r.left, r.top, r.right, r.bottom);
        FUZZ_CHECK(s.handle != nullptr);
        Fill(s.mask, RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                          std::max(r.top, r.bottom)});
    }
    for (int step = 0; step < 16 && !in.Empty(); ++step) {
        const std::uint8_t op = in.Byte() % 8;
        const std::uint8_t pick = in.Byte();
        Slot& dst = slots[pick & 3];
        const Slot& a = slots[(pick >> 2) & 3];
        const Slot& b = slots[(pick >> 4) & 3];
        int kind = ERROR;
        switch (op) {
        case 0:
        case 1:
        case 2:
        case 3: {
            static constexpr int kModes[] = {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF};
            const Mask result = op == 0   ? (a.mask & b.mask)
                                : op == 1 ? (a.mask | b.mask)
                                : op == 2 ? (a.mask ^ b.mask)
                                          : (a.mask & ~b.mask);
            kind = CombineRgn(dst.handle, a.handle, b.handle, kModes[op]);
            dst.mask = result;
            break;
        }
        case 4: {
            const Mask result = a.mask;
            kind = CombineRgn(dst.handle, a.handle, nullptr, RGN_COPY);
            dst.mask = result;
            break;
        }
        case 5: {
            // A small move, skipped when a pixel would leave the grid.
            const int dx = static_cast<int>(in.Byte() % 9) - 4, dy = static_cast<int>(in.Byte() % 9) - 4;
            Mask moved;
            bool fits = true;
            for (LONG y = kGridLow; y < kGridLow + kGridSize && fits; ++y)
                for (LONG x = kGridLow; x < kGridLow + kGridSize; ++x)
                    if (dst.mask.test(Bit(x, y))) {
                        if (!Inside(x + dx) || !Inside(y + dy)) {
                            fits = false;
                            break;
                        }
                        moved.set(Bit(x + dx, y + dy));
                    }
            if (!fits)
                continue;
            kind = OffsetRgn(dst.handle, dx, dy);
            dst.mask = moved;
            break;
        }
        case 6: {
            // Any move and back: the region comes back unchanged, or the
            // move was refused and it never changed. A move by INT_MIN is
            // undone in two steps.
            const int dx = static_cast<int>(in.Dword()), dy = static_cast<int>(in.Dword());
            const int there = OffsetRgn(dst.handle, dx, dy);
            if (there != ERROR) {
                constexpr int kMin = std::numeric_limits<int>::min();
                FUZZ_CHECK(OffsetRgn(dst.handle, dx == kMin ? std::numeric_limits<int>::max() : -dx,
                                     dy == kMin ? std::numeric_limits<int>::max() : -dy) == there);
                FUZZ_CHECK(OffsetRgn(dst.handle, dx == kMin ? 1 : 0, dy == kMin ? 1 : 0) == there);
            }
            RECT box;
            kind = GetRgnBox(dst.handle, &box);
            break;
        }
        case 7: {
            // A new region from a handful of small rectangles.
            const std::size_t n = in.Byte() % 8;
            std::vector<std::uint8_t> data(sizeof(RGNDATAHEADER) + n * sizeof(RECT));
            RGNDATAHEADER header{sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(n), 0, RECT{0, 0, 0, 0}};
            std::memcpy(data.data(), &header, sizeof header);
            Mask mask;
            for (std::size_t i = 0; i < n; ++i) {
                const RECT r = SmallRect(in);
                std::memcpy(data.data() + sizeof header + i * sizeof(RECT), &r, sizeof r);
                if (!EmptyRect(r))
                    Fill(mask, r);
            }
            HRGN made = ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()),
                                        reinterpret_cast<const RGNDATA*>(data.data()));
            FUZZ_CHECK(made != nullptr);
            DeleteObject(dst.handle);
            dst.handle = made;
            dst.mask = mask;
            RECT box;
            kind = GetRgnBox(made, &box);
            break;
        }
        }
        CheckSlot(dst, kind);
        // Membership at one point of the grid, through the handle.
        const LONG x = kGridLow + in.Byte() % kGridSize, y = kGridLow + in.Byte() % kGridSize;
        FUZZ_CHECK((PtInRegion(dst.handle, x, y) != FALSE) == dst.mask.test(Bit(x, y)));
    }
    for (Slot& s : slots)
        FUZZ_CHECK(DeleteObject(s.handle) == TRUE);
}

class RegionFuzz {
public:
    void Run(Input input)
    {
        InputReader in(input);
        const std::size_t rawLength = in.Word();
        RunRaw(InputReader(in.Take(rawLength)));
        RunProgram(in);
    }
};

}  // namespace
}  // namespace fuzz

VARNEK_FUZZ_TARGET(region, fuzz::RegionFuzz)
