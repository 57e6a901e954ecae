// The row is widened four pixels at a time with one byte shuffle of 16 bytes
// read (12 of them used) and one 16-byte store, so the loop has no per-pixel
// branch and runs at memory speed where the processor has a byte shuffle
// instruction; the build makes a copy for such processors beside the
// portable one and the loader picks it at start.
#include "platform/win/gdi/PixelRows.h"

#include <cstring>

namespace win::gdi {

namespace {

using Bytes16 = std::uint8_t __attribute__((vector_size(16)));

}  // namespace

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target_clones("ssse3", "default")))
#endif
void WidenBgr24Row(const std::uint8_t* __restrict src, std::uint8_t* __restrict dst, int pixels) {
    // Source byte i of pixel k is byte 3k + i; the fourth byte of each
    // output pixel is cleared by the mask.
    const Bytes16 order = {0, 1, 2, 0, 3, 4, 5, 0, 6, 7, 8, 0, 9, 10, 11, 0};
    const Bytes16 keep = {0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0};
    int i = 0;
    // Each step reads 16 bytes from pixel i on: pixels i .. i + 5 must exist.
    for (; i + 6 <= pixels; i += 4) {
        Bytes16 in;
        std::memcpy(&in, src + 3 * i, sizeof in);
        const Bytes16 out = __builtin_shuffle(in, order) & keep;
        std::memcpy(dst + 4 * i, &out, sizeof out);
    }
    for (; i < pixels; ++i) {
        const std::uint8_t* s = src + 3 * i;
        const std::uint32_t v = s[0] | (std::uint32_t{s[1]} << 8) | (std::uint32_t{s[2]} << 16);
        std::memcpy(dst + 4 * i, &v, 4);
    }
}

}  // namespace win::gdi
