// Regions: sets of pixels held as y-x-banded rectangles.
//
// A region is a list of rectangles (right and bottom exclusive) grouped into
// bands. Every rectangle of a band has the band's top and bottom; within a
// band the rectangles are sorted by left and neither overlap nor touch (two
// rectangles that would touch are one). Bands are sorted by top and do not
// overlap. Two bands that touch vertically never have the same spans: they
// are coalesced into one. So each set of pixels has exactly one
// representation, and two regions are equal iff their lists are equal.
//
//        x: 0   4 6      12
//   y 0     +---+ +------+      band 1, rows 0-2: [0,4) [6,12)
//           |   | |      |
//   y 3     +---+-+--+ +-+      band 2, rows 3-4: [0,9) [10,12)
//           |        | | |
//   y 5     +--------+ +-+
//
// The extents are the bounding box of all rectangles, (0,0,0,0) when empty.
//
// Every operation is one band sweep over its operands (Combine), its result
// decided per pixel span by a boolean callback, so it runs in time linear in
// the rectangles involved. When memory runs out the result is a broken region:
// it is neither empty nor any set of pixels, every operation on it yields a
// broken region again, and queries answer as for an error. Nothing here calls
// the platform; this is integer geometry.
#pragma once

#include "platform/win/base/WinDef.h"

#include <span>
#include <vector>

namespace win::gdi {

enum class RegionOp { And, Or, Xor, Diff };
enum class RegionShape { Broken, Empty, Simple, Complex };

class Region {
public:
    Region() = default;
    // The pixels of a rectangle, its corners put in order first (an inverted
    // rectangle covers what its normal form does); an empty one gives the
    // empty region.
    static Region FromRect(const RECT& r);
    // The union of the rectangles, given in any order, overlapping or empty.
    static Region FromRects(std::span<const RECT> rects);
    static Region Broken();

    static Region Combine(const Region& a, const Region& b, RegionOp op);

    [[nodiscard]] bool IsBroken() const { return m_broken; }
    [[nodiscard]] bool IsEmpty() const { return !m_broken && m_rects.empty(); }
    [[nodiscard]] RegionShape Shape() const;
    [[nodiscard]] const RECT& Extents() const { return m_extents; }
    [[nodiscard]] std::span<const RECT> Rects() const { return m_rects; }

    // True iff pixel (x, y) belongs to the region.
    [[nodiscard]] bool Contains(LONG x, LONG y) const;
    // True iff some pixel of q belongs to the region.
    [[nodiscard]] bool Overlaps(const RECT& q) const;
    // Moves the region; false, leaving it unchanged, when a coordinate would overflow.
    [[nodiscard]] bool Translate(LONG dx, LONG dy);

    // True iff the representation keeps every invariant above.
    [[nodiscard]] bool Valid() const;

    friend bool operator==(const Region& a, const Region& b);

private:
    std::vector<RECT> m_rects;
    RECT m_extents{0, 0, 0, 0};
    bool m_broken = false;

    void ComputeExtents();
};

}  // namespace win::gdi
