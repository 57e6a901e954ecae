// Each pixel is tested once, on its first three bytes: whole vectors of
// pixels have their fourth byte forced to 255, are compared with white and
// packed into one bit each; the pixels left over, one by one. The SSE2 form
// tests 16 pixels a step, the AVX2 form 32.
#include "skin/WhiteMasks.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

const BYTE kWhite = 255;

// The bits of pixels nFrom to nTo - 1, tested one by one, counted from
// pixel nBase.
uint64_t WhiteBits(const BYTE* pRow, LONG nFrom, LONG nTo, LONG nBase)
{
    uint64_t bits = 0;
    for (LONG x = nFrom; x < nTo; ++x) {
        const BYTE* p = pRow + 4 * static_cast<SIZE_T>(x);
        if (p[0] == kWhite && p[1] == kWhite && p[2] == kWhite)
            bits |= uint64_t{1} << (x - nBase);
    }
    return bits;
}

// The bits past the row's end in its last word, which holds nPixels.
uint64_t PastEnd(LONG nPixels) { return ~uint64_t{0} << nPixels; }

// Each form builds a whole word in a register and stores it once, so no
// step waits on the store of the one before.
void WhiteMasksPortable(const BYTE* pRow, LONG nWidth, uint64_t* pMasks)
{
    LONG x = 0;
    for (; x + kWhiteMaskPixels <= nWidth; x += kWhiteMaskPixels)
        *pMasks++ = WhiteBits(pRow, x, x + kWhiteMaskPixels, x);
    if (x < nWidth)
        *pMasks = PastEnd(nWidth - x) | WhiteBits(pRow, x, nWidth, x);
}

#if defined(__SSE2__)
void WhiteMasksSse2(const BYTE* pRow, LONG nWidth, uint64_t* pMasks)
{
    const __m128i fourth = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i white = _mm_set1_epi32(-1);
    auto test4 = [&](LONG k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pRow + 4 * static_cast<SIZE_T>(k)));
        return _mm_cmpeq_epi32(_mm_or_si128(v, fourth), white);
    };
    // Bit i: pixel x + i, for 16 pixels.
    auto test16 = [&](LONG k) {
        const __m128i lo = _mm_packs_epi32(test4(k), test4(k + 4));
        const __m128i hi = _mm_packs_epi32(test4(k + 8), test4(k + 12));
        return static_cast<uint64_t>(_mm_movemask_epi8(_mm_packs_epi16(lo, hi)));
    };
    LONG x = 0;
    for (; x + kWhiteMaskPixels <= nWidth; x += kWhiteMaskPixels)
        *pMasks++ = test16(x) | test16(x + 16) << 16 | test16(x + 32) << 32 | test16(x + 48) << 48;
    if (x == nWidth)
        return;
    uint64_t word = PastEnd(nWidth - x);
    LONG k = 0;
    for (; x + k + 16 <= nWidth; k += 16)
        word |= test16(x + k) << k;
    *pMasks = word | WhiteBits(pRow, x + k, nWidth, x);
}
#endif

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) void WhiteMasksAvx2(const BYTE* pRow, LONG nWidth, uint64_t* pMasks)
{
    const __m256i fourth = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i white = _mm256_set1_epi32(-1);
    // The packs work within each 128-bit half, so the eight groups of four
    // pixels come out in the order 0, 2, 4, 6, 1, 3, 5, 7.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    auto test8 = [&](LONG k) __attribute__((target("avx2")))
    {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pRow + 4 * static_cast<SIZE_T>(k)));
        return _mm256_cmpeq_epi32(_mm256_or_si256(v, fourth), white);
    };
    // Bit i: pixel x + i, for 32 pixels.
    auto test32 = [&](LONG k) __attribute__((target("avx2")))
    {
        const __m256i lo = _mm256_packs_epi32(test8(k), test8(k + 8));
        const __m256i hi = _mm256_packs_epi32(test8(k + 16), test8(k + 24));
        const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_packs_epi16(lo, hi), order);
        return static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(packed)));
    };
    LONG x = 0;
    for (; x + kWhiteMaskPixels <= nWidth; x += kWhiteMaskPixels)
        *pMasks++ = test32(x) | test32(x + 32) << 32;
    if (x < nWidth) {
        uint64_t word = PastEnd(nWidth - x);
        LONG k = 0;
        if (x + 32 <= nWidth) {
            word |= test32(x);
            k = 32;
        }
        *pMasks = word | WhiteBits(pRow, x + k, nWidth, x);
    }
    // The upper halves are left clean for the SSE code after this; the
    // compiler does not always see to it, and some processors make every
    // SSE instruction wait while they are dirty.
    _mm256_zeroupper();
}
#endif

}  // namespace

std::vector<WhiteMasksFn> WhiteMasksForms()
{
    std::vector<WhiteMasksFn> forms;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        forms.push_back(WhiteMasksAvx2);
#endif
#if defined(__SSE2__)
    forms.push_back(WhiteMasksSse2);
#endif
    forms.push_back(WhiteMasksPortable);
    return forms;
}

WhiteMasksFn FastestWhiteMasks()
{
    static const WhiteMasksFn fastest = WhiteMasksForms().front();
    return fastest;
}
