// The "Button" class: push buttons (BS_PUSHBUTTON, BS_DEFPUSHBUTTON), with
// an optional picture (BS_BITMAP) that the button shows but neither copies
// nor frees.
//
// State lives in the window's extra bytes: the BST_ flags and the tracking
// state at kButtonState, the picture at kButtonImage, the font at
// kButtonFont. BST_PUSHED is set while a press is held over the button
// (mouse with capture, or Space held down); a click is sent only when the
// press that set it ends over the button.
#pragma once

#include "platform/win/user/WinUser.h"

namespace win {

inline constexpr int kButtonState = 0;
inline constexpr int kButtonImage = 8;
inline constexpr int kButtonFont = 16;
inline constexpr int kButtonExtraBytes = 24;

LRESULT CALLBACK ButtonWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win
