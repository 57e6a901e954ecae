#include "platform/win/gdi/Region.h"

#include "platform/win/base/AllocationFaults.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>

namespace win::gdi {

namespace {

constexpr LONG kMaxCoord = std::numeric_limits<LONG>::max();

struct Span {
    LONG left;
    LONG right;
    friend bool operator==(const Span&, const Span&) = default;
};

bool EmptyRect(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// Index one past the band that starts at `i`.
std::size_t BandEnd(std::span<const RECT> rects, std::size_t i) {
    std::size_t j = i + 1;
    while (j < rects.size() && rects[j].top == rects[i].top)
        ++j;
    return j;
}

// Appends bands in increasing y, coalescing a band into the one above when
// they touch and have the same spans.
class BandBuilder {
public:
    explicit BandBuilder(std::vector<RECT>& out) : m_out(out) {}

    void AddBand(LONG top, LONG bottom, std::span<const Span> spans) {
        if (spans.empty() || top >= bottom)
            return;
        if (m_hasPrev && m_prevBottom == top && SameAsPrev(spans)) {
            for (std::size_t i = m_prevStart; i < m_out.size(); ++i)
                m_out[i].bottom = bottom;
            m_prevBottom = bottom;
            return;
        }
        m_prevStart = m_out.size();
        for (const Span& s : spans)
            m_out.push_back(RECT{s.left, top, s.right, bottom});
        m_hasPrev = true;
        m_prevBottom = bottom;
    }

private:
    bool SameAsPrev(std::span<const Span> spans) const {
        if (m_out.size() - m_prevStart != spans.size())
            return false;
        for (std::size_t i = 0; i < spans.size(); ++i) {
            const RECT& r = m_out[m_prevStart + i];
            if (r.left != spans[i].left || r.right != spans[i].right)
                return false;
        }
        return true;
    }

    std::vector<RECT>& m_out;
    std::size_t m_prevStart = 0;
    LONG m_prevBottom = 0;
    bool m_hasPrev = false;
};

// The spans of one band of the result: the x ranges where op(inA, inB)
// holds, given the sorted, disjoint spans of each operand in that band.
template <class Op>
void MergeSpans(const RECT* a, const RECT* aEnd, const RECT* b, const RECT* bEnd, Op op, std::vector<Span>& out) {
    out.clear();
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
                out.push_back(Span{start, x});
            inOut = now;
        }
    }
    assert(!inOut);
}

// The sweep: walks the bands of both operands from the top, cutting y at
// every band edge of either, and builds each piece of the result from the
// spans that cover it.
template <class Op>
void Sweep(std::span<const RECT> a, std::span<const RECT> b, Op op, std::vector<RECT>& out) {
    BandBuilder builder(out);
    std::vector<Span> spans;
    std::size_t ai = 0, bi = 0;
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
        std::size_t aEnd = haveA ? BandEnd(a, ai) : ai;
        std::size_t bEnd = haveB ? BandEnd(b, bi) : bi;
        const RECT* pa = a.data() + ai;
        const RECT* pb = b.data() + bi;
        MergeSpans(pa, aOn ? a.data() + aEnd : pa, pb, bOn ? b.data() + bEnd : pb, op, spans);
        builder.AddBand(top, bottom, spans);
        y = bottom;
        if (aOn && a[ai].bottom == bottom)
            ai = aEnd;
        if (bOn && b[bi].bottom == bottom)
            bi = bEnd;
    }
}

// Asks the allocation gate and the heap for room for n rectangles.
bool Reserve(std::vector<RECT>& v, std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(RECT) / 2)
        return false;
    if (!AllocationAllowed(n * sizeof(RECT)))
        return false;
    v.reserve(n);
    return true;
}

}  // namespace

Region Region::Broken() {
    Region r;
    r.m_broken = true;
    return r;
}

Region Region::FromRect(const RECT& r) {
    Region out;
    RECT n{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
    if (EmptyRect(n))
        return out;
    out.m_rects.push_back(n);
    out.m_extents = n;
    return out;
}

Region Region::FromRects(std::span<const RECT> rects) {
    try {
        std::vector<RECT> sorted;
        if (!Reserve(sorted, rects.size()))
            return Broken();
        for (const RECT& r : rects)
            if (!EmptyRect(r))
                sorted.push_back(r);
        std::sort(sorted.begin(), sorted.end(), [](const RECT& p, const RECT& q) {
            return p.top != q.top ? p.top < q.top : p.left < q.left;
        });

        // Cut the sorted list into chunks that already form bands (the usual
        // case: rows of runs, top to bottom, left to right), then unite the
        // chunks pairwise.
        std::vector<Region> chunks;
        std::vector<Span> spans;
        std::size_t i = 0;
        while (i < sorted.size()) {
            Region chunk;
            BandBuilder builder(chunk.m_rects);
            LONG prevBottom = std::numeric_limits<LONG>::min();
            while (i < sorted.size()) {
                const RECT& first = sorted[i];
                if (first.top < prevBottom)
                    break;
                std::size_t j = i;
                spans.clear();
                while (j < sorted.size() && sorted[j].top == first.top && sorted[j].bottom == first.bottom) {
                    if (!spans.empty() && sorted[j].left <= spans.back().right)
                        spans.back().right = std::max(spans.back().right, sorted[j].right);
                    else
                        spans.push_back(Span{sorted[j].left, sorted[j].right});
                    ++j;
                }
                // Rectangles of the same top but another height start a new chunk.
                builder.AddBand(first.top, first.bottom, spans);
                prevBottom = first.bottom;
                i = j;
                if (j < sorted.size() && sorted[j].top == first.top)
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

Region Region::Combine(const Region& a, const Region& b, RegionOp op) {
    if (a.m_broken || b.m_broken)
        return Broken();
    try {
        Region out;
        if (!Reserve(out.m_rects, a.m_rects.size() + b.m_rects.size()))
            return Broken();
        switch (op) {
        case RegionOp::And: Sweep(a.m_rects, b.m_rects, [](bool x, bool y) { return x && y; }, out.m_rects); break;
        case RegionOp::Or: Sweep(a.m_rects, b.m_rects, [](bool x, bool y) { return x || y; }, out.m_rects); break;
        case RegionOp::Xor: Sweep(a.m_rects, b.m_rects, [](bool x, bool y) { return x != y; }, out.m_rects); break;
        case RegionOp::Diff: Sweep(a.m_rects, b.m_rects, [](bool x, bool y) { return x && !y; }, out.m_rects); break;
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

void Region::ComputeExtents() {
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

RegionShape Region::Shape() const {
    if (m_broken)
        return RegionShape::Broken;
    if (m_rects.empty())
        return RegionShape::Empty;
    return m_rects.size() == 1 ? RegionShape::Simple : RegionShape::Complex;
}

bool Region::Contains(LONG x, LONG y) const {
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

bool Region::Overlaps(const RECT& q) const {
    RECT r{std::min(q.left, q.right), std::min(q.top, q.bottom), std::max(q.left, q.right), std::max(q.top, q.bottom)};
    if (m_broken || m_rects.empty() || EmptyRect(r))
        return false;
    if (r.right <= m_extents.left || r.left >= m_extents.right || r.bottom <= m_extents.top || r.top >= m_extents.bottom)
        return false;
    auto it = std::partition_point(m_rects.begin(), m_rects.end(), [&](const RECT& x) { return x.bottom <= r.top; });
    for (; it != m_rects.end() && it->top < r.bottom; ++it)
        if (it->left < r.right && it->right > r.left)
            return true;
    return false;
}

bool Region::Translate(LONG dx, LONG dy) {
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

bool Region::Valid() const {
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
            if (m_rects[i].top == prev.bottom && end - i == prevEnd - prevStart &&
                std::equal(m_rects.begin() + i, m_rects.begin() + end, m_rects.begin() + prevStart,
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
    return e.left == m_extents.left && e.top == m_extents.top && e.right == m_extents.right && e.bottom == m_extents.bottom;
}

bool operator==(const Region& a, const Region& b) {
    if (a.m_broken || b.m_broken || a.m_rects.size() != b.m_rects.size())
        return false;
    return std::equal(a.m_rects.begin(), a.m_rects.end(), b.m_rects.begin(), [](const RECT& p, const RECT& q) {
        return p.left == q.left && p.top == q.top && p.right == q.right && p.bottom == q.bottom;
    });
}

}  // namespace win::gdi
