// Whole-row pixel conversions, shared by the bitmap loader and BitBlt.
#pragma once

#include <cstdint>

namespace win::gdi {

// Widens `pixels` blue-green-red triples into 32-bit pixels whose fourth
// byte is 0. The rows must not overlap.
void WidenBgr24Row(const std::uint8_t* src, std::uint8_t* dst, int pixels);

}  // namespace win::gdi
