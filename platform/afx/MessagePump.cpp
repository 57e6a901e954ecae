/*
 * Takes at most one queued message, without waiting, and reports the outcome.
 */
#include "platform/afx/MessagePump.h"

#include "platform/afx/AfxGlobals.h"

namespace afx {

PumpResult PumpMessage(MSG& msg)
{
    if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        return PumpResult::Empty;
    }
    // Tested before the walk, so no filter here can consume the quit.
    if (msg.message == WM_QUIT) {
        return PumpResult::Quit;
    }
    if (!AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return PumpResult::Dispatched;
}

}  // namespace afx
