// The control's IDocHostUIHandler::GetHostInfo answered from the engine
// host, as the WebKitGTK engine reads the same answer: the host fills a
// zero-filled record, and the control gets the host's flags, its
// double-click action and its two strings (which pass to the control, which
// frees them), always with no 3-D border and no scroll bars, the frame the
// launcher's pages are designed for.
#pragma once

#include "platform/web/Engine.h"

#include <mshtmhst.h>

namespace web {

inline constexpr DWORD kEngineHostUiFlags = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO;

// Fills the control's `info` (its cbSize stays the control's) from `host`;
// E_INVALIDARG for a record too small to hold the answer.
HRESULT AnswerHostInfo(EngineHost& host, DOCHOSTUIINFO* info);

}  // namespace web
