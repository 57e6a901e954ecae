// What the predefined controls share: reading their own title, and keeping
// the font and title that every control answers for.
#pragma once

#include "platform/win/user/WinUser.h"

#include <optional>
#include <string>

namespace win {

// The window's title, empty when it has none.
std::u16string ControlText(HWND hwnd);

// Answers WM_SETFONT, WM_GETFONT and WM_SETTEXT for a control that keeps its
// font in its extra bytes at fontIndex and repaints, erasing as `erase` says,
// when either changes. Any other message is not answered (nullopt).
std::optional<LRESULT> HandleFontAndText(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, int fontIndex,
                                         BOOL erase);

}  // namespace win
