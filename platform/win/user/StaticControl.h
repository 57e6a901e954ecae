// The "Static" class: a text (SS_LEFT, SS_CENTER, SS_RIGHT, SS_NOPREFIX) or
// an icon (SS_ICON). A static never takes the mouse: its hit test answers
// HTTRANSPARENT, so presses on it reach the window beneath.
//
// The icon is kept in the window's extra bytes at kStaticIcon, the font at
// kStaticFont. An icon static created with the title 0xFFFF n (an ordinal
// title in a dialog template) or a resource name loads that icon from the
// creating instance; icons from LoadIconW are shared and never freed here.
#pragma once

#include "platform/win/user/WinUser.h"

namespace win {

inline constexpr int kStaticIcon = 0;
inline constexpr int kStaticFont = 8;
inline constexpr int kStaticExtraBytes = 16;

LRESULT CALLBACK StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win
