// Copying pixels between buffers of any formats.
#pragma once

#include "platform/win/gdi/Bitmap.h"

namespace win::gdi {

// How monochrome pixels meet colour ones: a monochrome source paints its 0
// bits in `textColor` and its 1 bits in `bkColor` of the destination context;
// a colour source gives 1 where it equals `srcBkColor` of the source context
// and 0 elsewhere.
struct MonoMapping {
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF srcBkColor = RGB(255, 255, 255);
};

// Copies a w x h block; the caller has clipped both rectangles to their
// buffers. Overlapping blocks of one buffer are copied as if through a copy.
void CopyPixels(const PixelBuffer& src, int sx, int sy, const PixelBuffer& dst, int dx, int dy, int w, int h,
                const MonoMapping& mapping);

}  // namespace win::gdi
