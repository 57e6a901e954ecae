// What the skin region tests share: a build watched by an observer, which
// sees the calls of the build and nothing else.
#pragma once

#include "platform/win/base/GdiObserver.h"
#include "skin/SkinRegion.h"

namespace skintest {

inline HRGN BuildObserved(HBITMAP bitmap, win::GdiObserver& observer)
{
    win::ScopedGdiObserver watch(observer);
    return BuildSkinRegion(bitmap);
}

}  // namespace skintest
