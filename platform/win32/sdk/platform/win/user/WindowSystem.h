// On Windows the window system is the system's own. Input for a page's
// windows arrives in the thread's queue like any other, and the framework's
// pump already takes it through the pre-translate walk, so there is no input
// from outside the queue for a filter to see.
#pragma once

#include "platform/win/user/WinUser.h"

#include <functional>

namespace win {

inline void SetMessageFilter(std::function<bool(MSG&)>) {}

}  // namespace win
