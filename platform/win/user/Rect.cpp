// Rectangle helpers and MulDiv. Rectangles are half-open: right and bottom
// lie outside.

#include "platform/win/user/WinUser.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom)
{
    if (!lprc) {
        return FALSE;
    }
    *lprc = {xLeft, yTop, xRight, yBottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT lprc) { return SetRect(lprc, 0, 0, 0, 0); }

// Null and inverted rectangles count as empty too, not just those of zero width or height.
BOOL IsRectEmpty(const RECT* lprc)
{
    return (!lprc || lprc->right <= lprc->left || lprc->bottom <= lprc->top) ? TRUE : FALSE;
}

BOOL PtInRect(const RECT* lprc, POINT pt)
{
    return (lprc && pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom) ? TRUE
                                                                                                          : FALSE;
}

BOOL OffsetRect(LPRECT lprc, int dx, int dy)
{
    if (!lprc) {
        return FALSE;
    }
    lprc->left += dx;
    lprc->right += dx;
    lprc->top += dy;
    lprc->bottom += dy;
    return TRUE;
}

// Negative amounts shrink, and nothing stops the edges from crossing: {0,0,10,10} with dx -6 and
// dy 0 becomes {6,0,4,10}, which IsRectEmpty reports as empty.
BOOL InflateRect(LPRECT lprc, int dx, int dy)
{
    if (!lprc) {
        return FALSE;
    }
    lprc->left -= dx;
    lprc->right += dx;
    lprc->top -= dy;
    lprc->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2)
{
    if (!lprcDst || !lprcSrc1 || !lprcSrc2) {
        return FALSE;
    }
    // Computed into a local first, so lprcDst may be one of the sources. Rectangles that only
    // touch do not intersect: {0,0,10,10} and {10,0,20,10} give left 10 and right 10.
    const RECT r{std::max(lprcSrc1->left, lprcSrc2->left), std::max(lprcSrc1->top, lprcSrc2->top),
                 std::min(lprcSrc1->right, lprcSrc2->right), std::min(lprcSrc1->bottom, lprcSrc2->bottom)};
    if (IsRectEmpty(&r) || IsRectEmpty(lprcSrc1) || IsRectEmpty(lprcSrc2)) {
        SetRectEmpty(lprcDst);
        return FALSE;
    }
    *lprcDst = r;
    return TRUE;
}

BOOL UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2)
{
    if (!lprcDst || !lprcSrc1 || !lprcSrc2) {
        return FALSE;
    }
    // An empty source is left out so that its position cannot stretch the result: {0,0,0,0} with
    // {20,20,30,30} gives {20,20,30,30}.
    const bool empty1 = IsRectEmpty(lprcSrc1);
    const bool empty2 = IsRectEmpty(lprcSrc2);
    if (empty1 && empty2) {
        SetRectEmpty(lprcDst);
        return FALSE;
    }
    if (empty1) {
        *lprcDst = *lprcSrc2;
    } else if (empty2) {
        *lprcDst = *lprcSrc1;
    } else {
        *lprcDst = {std::min(lprcSrc1->left, lprcSrc2->left), std::min(lprcSrc1->top, lprcSrc2->top),
                    std::max(lprcSrc1->right, lprcSrc2->right), std::max(lprcSrc1->bottom, lprcSrc2->bottom)};
    }
    return TRUE;
}

// Compares coordinates, not areas, so two empty rectangles at different places are unequal. Two
// null pointers are unequal as well.
BOOL EqualRect(const RECT* lprc1, const RECT* lprc2)
{
    if (!lprc1 || !lprc2) {
        return FALSE;
    }
    return (lprc1->left == lprc2->left && lprc1->top == lprc2->top && lprc1->right == lprc2->right &&
            lprc1->bottom == lprc2->bottom)
               ? TRUE
               : FALSE;
}

// number * numerator / denominator with a 64-bit intermediate, rounded to
// the nearest integer, halves away from zero; -1 for a zero denominator or
// a result outside int.
int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    if (nDenominator == 0) {
        return -1;
    }
    const long long product = static_cast<long long>(nNumber) * nNumerator;
    // Sign and magnitude are handled apart, so that halves round away from zero on both sides.
    const bool negative = (product < 0) != (nDenominator < 0);
    const unsigned long long p = static_cast<unsigned long long>(product < 0 ? -product : product);
    const unsigned long long d = static_cast<unsigned long long>(std::llabs(static_cast<long long>(nDenominator)));
    // Adding half the divisor rounds to nearest: for -7 * 1 / 2, p is 7 and d is 2, so q is (7 +
    // 1) / 2 = 4 and the result is -4.
    const unsigned long long q = (p + d / 2) / d;
    // Checked before the cast, so neither the narrowing nor the negation can overflow.
    if (q > static_cast<unsigned long long>(INT_MAX)) {
        return -1;
    }
    return negative ? -static_cast<int>(q) : static_cast<int>(q);
}
