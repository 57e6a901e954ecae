// The one step of the framework's message loops (the application's Run,
// a window's modal loop, and the pump the tests drive): the next queued
// message through the pre-translate walk, then translated and dispatched
// unless a filter on the way consumed it. The loops differ only in what
// they do when the queue is empty and when WM_QUIT comes.
#pragma once

#include "platform/win/user/WinUser.h"

namespace afx {

enum class PumpResult {
    Dispatched,  // a message was taken (and dispatched, or consumed by the walk)
    Empty,       // nothing queued; nothing was waited for
    Quit,        // WM_QUIT was taken: `msg` holds it, nothing was dispatched
};

PumpResult PumpMessage(MSG& msg);

}  // namespace afx
