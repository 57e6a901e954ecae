// Region handles: the Win32-shaped calls over Region, and the context clip.
#pragma once

#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/Region.h"

namespace win::gdi {

struct RegionObject : GdiObject {
    static constexpr ObjectKind kKind = ObjectKind::Region;
    RegionObject() : GdiObject(kKind) {}
    Region region;
};

// The region behind a handle, or null; for code inside platform/ that needs
// the rectangles without copying them out through GetRegionData.
const Region* RegionOf(HRGN hrgn);

// A new handle holding `region`; null when the region is broken.
HRGN NewRegionHandle(Region region);

}  // namespace win::gdi
