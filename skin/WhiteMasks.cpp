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

void WhiteTail(const BYTE* pRow, LONG nFrom, LONG nWidth, uint64_t* pMasks)
{
    for (LONG x = nFrom; x < nWidth; ++x) {
        const BYTE* p = pRow + 4 * static_cast<SIZE_T>(x);
        if (p[0] == kWhite && p[1] == kWhite && p[2] == kWhite)
            pMasks[x / kWhiteMaskPixels] |= uint64_t{1} << (x % kWhiteMaskPixels);
    }
}

void ClearMasks(LONG nWidth, uint64_t* pMasks)
{
    const LONG nWords = (nWidth + kWhiteMaskPixels - 1) / kWhiteMaskPixels;
    for (LONG k = 0; k < nWords; ++k)
        pMasks[k] = 0;
    if (nWidth % kWhiteMaskPixels)
        pMasks[nWords - 1] = ~uint64_t{0} << (nWidth % kWhiteMaskPixels);
}

#if defined(__SSE2__)
void WhiteMasksSse2(const BYTE* pRow, LONG nWidth, uint64_t* pMasks)
{
    ClearMasks(nWidth, pMasks);
    const __m128i fourth = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i white = _mm_set1_epi32(-1);
    auto test4 = [&](LONG k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pRow + 4 * static_cast<SIZE_T>(k)));
        return _mm_cmpeq_epi32(_mm_or_si128(v, fourth), white);
    };
    LONG x = 0;
    for (; x + 16 <= nWidth; x += 16) {
        const __m128i lo = _mm_packs_epi32(test4(x), test4(x + 4));
        const __m128i hi = _mm_packs_epi32(test4(x + 8), test4(x + 12));
        pMasks[x / kWhiteMaskPixels] |= static_cast<uint64_t>(_mm_movemask_epi8(_mm_packs_epi16(lo, hi)))
                                        << (x % kWhiteMaskPixels);
    }
    WhiteTail(pRow, x, nWidth, pMasks);
}
#endif

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) void WhiteMasksAvx2(const BYTE* pRow, LONG nWidth, uint64_t* pMasks)
{
    ClearMasks(nWidth, pMasks);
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
    LONG x = 0;
    for (; x + 32 <= nWidth; x += 32) {
        const __m256i lo = _mm256_packs_epi32(test8(x), test8(x + 8));
        const __m256i hi = _mm256_packs_epi32(test8(x + 16), test8(x + 24));
        const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_packs_epi16(lo, hi), order);
        pMasks[x / kWhiteMaskPixels] |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(packed)))
                                        << (x % kWhiteMaskPixels);
    }
    // The compiler leaves the upper halves dirty before a tail call, which
    // makes every SSE instruction after it wait on some processors.
    _mm256_zeroupper();
    WhiteTail(pRow, x, nWidth, pMasks);
}
#endif

void WhiteMasksPortable(const BYTE* pRow, LONG nWidth, uint64_t* pMasks)
{
    ClearMasks(nWidth, pMasks);
    WhiteTail(pRow, 0, nWidth, pMasks);
}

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
