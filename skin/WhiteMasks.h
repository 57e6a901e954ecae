// The pure-white pixels of one row of 32-bit pixels, as bit masks, which
// the skin's row runs are cut from.
#pragma once

#include "platform/win/Windows.h"

#include <cstdint>
#include <vector>

const LONG kWhiteMaskPixels = 64;

// Fills the (nWidth + 63) / 64 words at pMasks: bit i of word k set iff
// pixel 64k + i of the row is pure white (its blue, green and red bytes all
// 255; the fourth byte is not looked at), and every bit past the row's end
// set, so a run reaching the row's end stops there.
using WhiteMasksFn = void (*)(const BYTE* pRow, LONG nWidth, uint64_t* pMasks);

// Every form this processor runs, the fastest first, the portable one last.
std::vector<WhiteMasksFn> WhiteMasksForms();

// The fastest form, chosen at the first call.
WhiteMasksFn FastestWhiteMasks();
