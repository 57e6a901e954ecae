// The launcher's colours: deep navy and teal with gold trim.
#pragma once

namespace pictures {

// Holds a colour as red, green and blue fractions from 0 to 1, the range cairo takes. The
// constants divide 8-bit channels by 255: 0x17 becomes 23 / 255, about 0.09.
struct Rgb {
    double r, g, b;
};

constexpr Rgb kNavy{0x0A / 255.0, 0x17 / 255.0, 0x2E / 255.0};
constexpr Rgb kDeepTeal{0x0E / 255.0, 0x3B / 255.0, 0x4F / 255.0};
constexpr Rgb kTeal{0x17 / 255.0, 0x6A / 255.0, 0x78 / 255.0};
constexpr Rgb kLightTeal{0x5F / 255.0, 0xB8 / 255.0, 0xB4 / 255.0};
constexpr Rgb kGold{0xD4 / 255.0, 0xA8 / 255.0, 0x4A / 255.0};
constexpr Rgb kBrightGold{0xF5 / 255.0, 0xDA / 255.0, 0x8C / 255.0};
constexpr Rgb kDarkGold{0x7A / 255.0, 0x55 / 255.0, 0x1C / 255.0};
constexpr Rgb kCream{0xFB / 255.0, 0xF1 / 255.0, 0xD0 / 255.0};

}  // namespace pictures
