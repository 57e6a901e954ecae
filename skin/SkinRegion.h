// The outline of a skinned window, cut from its skin picture.
#pragma once

#include "platform/win/Windows.h"

// The region covering every pixel of `picture` that is not pure white
// (red, green and blue all 255), as one-pixel-high row runs in picture
// coordinates. The picture is only read and ends up selected in no device
// context; the region belongs to the caller. A picture that is white all
// over gives an empty region, not null. Null when the device contexts, the
// working buffer or the first rectangle batch cannot be made; nothing made
// on the way is left behind.
HRGN BuildSkinRegion(HBITMAP picture);
