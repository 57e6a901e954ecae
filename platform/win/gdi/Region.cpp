#include "platform/win/gdi/Region.h"

#include "platform/win/base/AllocationFaults.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <limits>
#include <new>
#include <span>
#include <stdexcept>

namespace win::gdi {

namespace {

constexpr LONG kMaxCoord = std::numeric_limits<LONG>::max();

bool EmptyRect(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// Index one past the band that starts at `i`.
std::size_t BandEnd(std::span<const RECT> rects, std::size_t i)
{
    std::size_t j = i + 1;
    while (j < rects.size() && rects[j].top == rects[i].top)
        ++j;
    return j;
}

// Appends bands in increasing y straight into the rectangle list, span by
// span, merging a span into the one before it when they touch and
// coalescing a finished band into the one above when they touch and have
// the same spans.
class BandBuilder {
public:
    explicit BandBuilder(std::vector<RECT>& out) : m_out(out) {}

    void BeginBand(LONG top, LONG bottom)
    {
        m_top = top;
        m_bottom = bottom;
        m_start = m_out.size();
    }

    // Spans come sorted by left; one that starts at or before the end of
    // the last one is merged into it.
    void AddSpan(LONG left, LONG right)
    {
        if (m_out.size() > m_start && left <= m_out.back().right) {
            m_out.back().right = std::max(m_out.back().right, right);
            return;
        }
        m_out.push_back(RECT{left, m_top, right, m_bottom});
    }

    void EndBand()
    {
        const std::size_t count = m_out.size() - m_start;
        if (count == 0)
            return;
        if (m_hasPrev && m_prevBottom == m_top && m_start - m_prevStart == count &&
            SameSpans(m_prevStart, m_start, count)) {
            m_out.resize(m_start);
            for (std::size_t i = m_prevStart; i < m_start; ++i)
                m_out[i].bottom = m_bottom;
        } else {
            m_prevStart = m_start;
            m_hasPrev = true;
        }
        m_prevBottom = m_bottom;
    }

private:
    bool SameSpans(std::size_t p, std::size_t q, std::size_t count) const
    {
        for (std::size_t i = 0; i < count; ++i)
            if (m_out[p + i].left != m_out[q + i].left || m_out[p + i].right != m_out[q + i].right)
                return false;
        return true;
    }

    std::vector<RECT>& m_out;
    LONG m_top = 0;
    LONG m_bottom = 0;
    std::size_t m_start = 0;
    std::size_t m_prevStart = 0;
    LONG m_prevBottom = 0;
    bool m_hasPrev = false;
};

// The spans of one band of the result: the x ranges where op(inA, inB)
// holds, given the sorted, disjoint spans of each operand in that band.
template <class Op>
void MergeSpans(const RECT* a, const RECT* aEnd, const RECT* b, const RECT* bEnd, Op op, BandBuilder& out)
{
    // A band of one operand alone is its own spans or none.
    if (a == aEnd || b == bEnd) {
        const bool alone = a == aEnd ? op(false, true) : op(true, false);
        if (alone)
            for (const RECT* r = a == aEnd ? b : a; r != (a == aEnd ? bEnd : aEnd); ++r)
                out.AddSpan(r->left, r->right);
        return;
    }
    bool inA = false, inB = false, inOut = false;
    LONG start = 0;
    while (a != aEnd || b != bEnd) {
        LONG xa = a != aEnd ? (inA ? a->right : a->left) : kMaxCoord;
        LONG xb = b != bEnd ? (inB ? b->right : b->left) : kMaxCoord;
        LONG x = std::min(xa, xb);
        if (a != aEnd && xa == x) {
            if (inA)
                ++a;
            inA = !inA;
        }
        if (b != bEnd && xb == x) {
            if (inB)
                ++b;
            inB = !inB;
        }
        bool now = op(inA, inB);
        if (now != inOut) {
            if (now)
                start = x;
            else if (x > start)
                out.AddSpan(start, x);
            inOut = now;
        }
    }
    assert(!inOut);
}

// The sweep: walks the bands of both operands from the top, cutting y at
// every band edge of either, and builds each piece of the result from the
// spans that cover it.
template <class Op>
void Sweep(std::span<const RECT> a, std::span<const RECT> b, Op op, std::vector<RECT>& out)
{
    BandBuilder builder(out);
    std::size_t ai = 0, bi = 0;
    // The end of the band starting at ai (bi), found once per band.
    std::size_t aEnd = a.empty() ? 0 : BandEnd(a, 0);
    std::size_t bEnd = b.empty() ? 0 : BandEnd(b, 0);
    LONG y = std::numeric_limits<LONG>::min();
    while (ai < a.size() || bi < b.size()) {
        bool haveA = ai < a.size(), haveB = bi < b.size();
        LONG aTop = haveA ? std::max(a[ai].top, y) : kMaxCoord;
        LONG bTop = haveB ? std::max(b[bi].top, y) : kMaxCoord;
        LONG top = std::min(aTop, bTop);
        bool aOn = haveA && aTop == top;
        bool bOn = haveB && bTop == top;
        LONG bottom = kMaxCoord;
        if (haveA)
            bottom = std::min(bottom, aOn ? a[ai].bottom : aTop);
        if (haveB)
            bottom = std::min(bottom, bOn ? b[bi].bottom : bTop);
        const RECT* pa = a.data() + ai;
        const RECT* pb = b.data() + bi;
        builder.BeginBand(top, bottom);
        MergeSpans(pa, aOn ? a.data() + aEnd : pa, pb, bOn ? b.data() + bEnd : pb, op, builder);
        builder.EndBand();
        y = bottom;
        if (aOn && a[ai].bottom == bottom) {
            ai = aEnd;
            if (ai < a.size())
                aEnd = BandEnd(a, ai);
        }
        if (bOn && b[bi].bottom == bottom) {
            bi = bEnd;
            if (bi < b.size())
                bEnd = BandEnd(b, bi);
        }
    }
}

// Asks the allocation gate and the heap for room for n rectangles.
bool Reserve(std::vector<RECT>& v, std::size_t n)
{
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(RECT) / 2)
        return false;
    if (!AllocationAllowed(n * sizeof(RECT)))
        return false;
    v.reserve(n);
    return true;
}

}  // namespace

Region Region::Broken()
{
    Region r;
    r.m_broken = true;
    return r;
}

Region Region::FromRect(const RECT& r)
{
    Region out;
    RECT n{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
    if (EmptyRect(n))
        return out;
    out.m_rects.push_back(n);
    out.m_extents = n;
    return out;
}

Region Region::FromRects(std::span<const RECT> rects)
{
    try {
        // Rectangles gathered row by row (as a shape is built from a
        // picture) come sorted by top, then left: they are taken as they
        // are, skipping the empty ones; others are sorted first.
        auto before = [](const RECT& p, const RECT& q) { return p.top != q.top ? p.top < q.top : p.left < q.left; };
        std::vector<RECT> sorted;
        std::span<const RECT> input = rects;
        if (!std::is_sorted(rects.begin(), rects.end(), before)) {
            if (!Reserve(sorted, rects.size()))
                return Broken();
            for (const RECT& r : rects)
                if (!EmptyRect(r))
                    sorted.push_back(r);
            std::sort(sorted.begin(), sorted.end(), before);
            input = sorted;
        }

        // Cut the sorted list into chunks that already form bands (the usual
        // case: rows of runs, top to bottom, left to right), then unite the
        // chunks pairwise.
        std::vector<Region> chunks;
        std::size_t i = 0;
        auto skipEmpty = [&] {
            while (i < input.size() && EmptyRect(input[i]))
                ++i;
        };
        skipEmpty();
        while (i < input.size()) {
            Region chunk;
            if (!Reserve(chunk.m_rects, input.size() - i))
                return Broken();
            BandBuilder builder(chunk.m_rects);
            LONG prevBottom = std::numeric_limits<LONG>::min();
            while (i < input.size()) {
                const RECT first = input[i];
                if (first.top < prevBottom)
                    break;
                builder.BeginBand(first.top, first.bottom);
                // Rectangles of the band's top and bottom, empty ones aside.
                while (i < input.size() && input[i].top == first.top &&
                       (input[i].bottom == first.bottom || EmptyRect(input[i]))) {
                    if (!EmptyRect(input[i]))
                        builder.AddSpan(input[i].left, input[i].right);
                    ++i;
                }
                builder.EndBand();
                prevBottom = first.bottom;
                skipEmpty();
                // Rectangles of the same top but another height start a new chunk.
                if (i < input.size() && input[i].top == first.top)
                    break;
            }
            chunk.ComputeExtents();
            chunks.push_back(std::move(chunk));
        }
        if (chunks.empty())
            return Region();
        while (chunks.size() > 1) {
            std::vector<Region> next;
            next.reserve((chunks.size() + 1) / 2);
            for (std::size_t k = 0; k + 1 < chunks.size(); k += 2) {
                next.push_back(Combine(chunks[k], chunks[k + 1], RegionOp::Or));
                if (next.back().IsBroken())
                    return Broken();
            }
            if (chunks.size() % 2)
                next.push_back(std::move(chunks.back()));
            chunks = std::move(next);
        }
        assert(chunks.front().Valid());
        return std::move(chunks.front());
    } catch (const std::bad_alloc&) {
        return Broken();
    } catch (const std::length_error&) {
        return Broken();
    }
}

Region Region::Combine(const Region& a, const Region& b, RegionOp op)
{
    if (a.m_broken || b.m_broken)
        return Broken();
    try {
        Region out;
        if (!Reserve(out.m_rects, a.m_rects.size() + b.m_rects.size()))
            return Broken();
        switch (op) {
        case RegionOp::And:
            Sweep(
                a.m_rects, b.m_rects, [](bool x, bool y) { return x && y; }, out.m_rects);
            break;
        case RegionOp::Or:
            Sweep(
                a.m_rects, b.m_rects, [](bool x, bool y) { return x || y; }, out.m_rects);
            break;
        case RegionOp::Xor:
            Sweep(
                a.m_rects, b.m_rects, [](bool x, bool y) { return x != y; }, out.m_rects);
            break;
        case RegionOp::Diff:
            Sweep(
                a.m_rects, b.m_rects, [](bool x, bool y) { return x && !y; }, out.m_rects);
            break;
        }
        out.ComputeExtents();
        assert(out.Valid());
        return out;
    } catch (const std::bad_alloc&) {
        return Broken();
    } catch (const std::length_error&) {
        return Broken();
    }
}

void Region::ComputeExtents()
{
    if (m_rects.empty()) {
        m_extents = RECT{0, 0, 0, 0};
        return;
    }
    m_extents = RECT{m_rects.front().left, m_rects.front().top, m_rects.front().right, m_rects.back().bottom};
    for (const RECT& r : m_rects) {
        m_extents.left = std::min(m_extents.left, r.left);
        m_extents.right = std::max(m_extents.right, r.right);
    }
}

RegionShape Region::Shape() const
{
    if (m_broken)
        return RegionShape::Broken;
    if (m_rects.empty())
        return RegionShape::Empty;
    return m_rects.size() == 1 ? RegionShape::Simple : RegionShape::Complex;
}

bool Region::Contains(LONG x, LONG y) const
{
    if (m_broken || m_rects.empty())
        return false;
    if (x < m_extents.left || x >= m_extents.right || y < m_extents.top || y >= m_extents.bottom)
        return false;
    // Bottoms never decrease along the list, so the first rectangle ending
    // below y starts the only band that can hold the row.
    auto it = std::partition_point(m_rects.begin(), m_rects.end(), [y](const RECT& r) { return r.bottom <= y; });
    if (it == m_rects.end() || it->top > y)
        return false;
    for (LONG top = it->top; it != m_rects.end() && it->top == top && it->left <= x; ++it)
        if (x < it->right)
            return true;
    return false;
}

bool Region::Overlaps(const RECT& q) const
{
    RECT r{std::min(q.left, q.right), std::min(q.top, q.bottom), std::max(q.left, q.right), std::max(q.top, q.bottom)};
    if (m_broken || m_rects.empty() || EmptyRect(r))
        return false;
    if (r.right <= m_extents.left || r.left >= m_extents.right || r.bottom <= m_extents.top ||
        r.top >= m_extents.bottom)
        return false;
    auto it = std::partition_point(m_rects.begin(), m_rects.end(), [&](const RECT& x) { return x.bottom <= r.top; });
    for (; it != m_rects.end() && it->top < r.bottom; ++it)
        if (it->left < r.right && it->right > r.left)
            return true;
    return false;
}

bool Region::Translate(LONG dx, LONG dy)
{
    if (m_broken)
        return false;
    if (m_rects.empty())
        return true;
    auto fits = [](std::int64_t v) {
        return v >= std::numeric_limits<LONG>::min() && v <= std::numeric_limits<LONG>::max();
    };
    if (!fits(std::int64_t{m_extents.left} + dx) || !fits(std::int64_t{m_extents.right} + dx) ||
        !fits(std::int64_t{m_extents.top} + dy) || !fits(std::int64_t{m_extents.bottom} + dy))
        return false;
    for (RECT& r : m_rects) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
    m_extents.left += dx;
    m_extents.right += dx;
    m_extents.top += dy;
    m_extents.bottom += dy;
    return true;
}

bool Region::Valid() const
{
    if (m_broken)
        return m_rects.empty();
    std::size_t prevStart = 0, prevEnd = 0;
    for (std::size_t i = 0; i < m_rects.size();) {
        std::size_t end = BandEnd(m_rects, i);
        for (std::size_t k = i; k < end; ++k) {
            const RECT& r = m_rects[k];
            if (EmptyRect(r) || r.bottom != m_rects[i].bottom)
                return false;
            if (k > i && r.left <= m_rects[k - 1].right)
                return false;
        }
        if (i > 0) {
            const RECT& prev = m_rects[prevStart];
            if (m_rects[i].top < prev.bottom)
                return false;
            const std::span<const RECT> all(m_rects);
            if (m_rects[i].top == prev.bottom &&
                std::ranges::equal(all.subspan(i, end - i), all.subspan(prevStart, prevEnd - prevStart),
                                   [](const RECT& p, const RECT& q) { return p.left == q.left && p.right == q.right; }))
                return false;
        }
        prevStart = i;
        prevEnd = end;
        i = end;
    }
    Region copy = *this;
    copy.ComputeExtents();
    const RECT& e = copy.m_extents;
    return e.left == m_extents.left && e.top == m_extents.top && e.right == m_extents.right &&
           e.bottom == m_extents.bottom;
}

bool operator==(const Region& a, const Region& b)
{
    if (a.m_broken || b.m_broken || a.m_rects.size() != b.m_rects.size())
        return false;
    return std::equal(a.m_rects.begin(), a.m_rects.end(), b.m_rects.begin(), [](const RECT& p, const RECT& q) {
        return p.left == q.left && p.top == q.top && p.right == q.right && p.bottom == q.bottom;
    });
}

}  // namespace win::gdi
