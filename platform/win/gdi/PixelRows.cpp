// The row is widened eight pixels at a time: two 16-byte reads (12 bytes of
// each used) fill the two halves of a 32-byte vector, one byte shuffle
// within each half places the pixels and one 32-byte store writes them, so
// the loop has no per-pixel branch and runs at memory speed where the
// processor shuffles 32 bytes at once (AVX2; SSSE3 does it in two halves).
// The build makes a copy for each such processor beside the portable one,
// and the loader picks one at start.
#include "platform/win/gdi/PixelRows.h"

#include <cstring>

namespace win::gdi {

namespace {

using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Bytes32 = std::uint8_t __attribute__((vector_size(32)));

}  // namespace

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target_clones("avx2", "ssse3", "default")))
#endif
void WidenBgr24Row(const std::uint8_t* __restrict src, std::uint8_t* __restrict dst, int pixels)
{
    // Source byte i of pixel k is byte 3k + i; the fourth byte of each
    // output pixel is cleared by the mask. Eight pixels a step: the two
    // halves of the vector take 16 bytes each, from pixels i and i + 4.
    const Bytes32 keep = {0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0,
                          0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0};
    int i = 0;
    // Each step reads 16 bytes from pixel i + 4 on: pixels i .. i + 9 must exist.
    for (; i + 10 <= pixels; i += 8) {
        Bytes16 lo, hi;
        std::memcpy(&lo, src + 3 * i, sizeof lo);
        std::memcpy(&hi, src + 3 * i + 12, sizeof hi);
        const Bytes32 in = __builtin_shufflevector(lo, hi, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
                                                   18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
        // Constant indices, so GCC and clang both lower it to the byte shuffle.
        const Bytes32 out = __builtin_shufflevector(in, in, 0, 1, 2, 0, 3, 4, 5, 0, 6, 7, 8, 0, 9, 10, 11, 0, 16, 17,
                                                    18, 16, 19, 20, 21, 16, 22, 23, 24, 16, 25, 26, 27, 16) &
                            keep;
        std::memcpy(dst + 4 * i, &out, sizeof out);
    }
    for (; i < pixels; ++i) {
        const std::uint8_t* s = src + 3 * i;
        const std::uint32_t v = s[0] | (std::uint32_t{s[1]} << 8) | (std::uint32_t{s[2]} << 16);
        std::memcpy(dst + 4 * i, &v, 4);
    }
}

}  // namespace win::gdi
