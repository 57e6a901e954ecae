// What a headless world holds alive right now: its windows (every window
// under the desktop, owned and child windows included, the desktop itself
// not) and the GDI objects and memory blocks. Long runs compare it with a
// bound after every step.
#pragma once

#include "platform/win/base/GdiObserver.h"

#include <ostream>

namespace test {

struct WindowCensus {
    int windows = 0;
    int topLevel = 0;
    win::GdiLiveCounts gdi;
};

[[nodiscard]] WindowCensus TakeWindowCensus();

std::ostream& operator<<(std::ostream& out, const WindowCensus& census);

}  // namespace test
