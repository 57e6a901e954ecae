// On Windows the Win32 surface is the SDK's. This adds the launcher's text
// names, WCHAR (wchar_t) here, and the two message crackers the framework
// uses (windowsx.h would also bring macros such as SubclassWindow that
// clash with the framework's members).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#define WTEXT(text) L##text
using WString = std::basic_string<WCHAR>;
using WStringView = std::basic_string_view<WCHAR>;

#ifndef GET_X_LPARAM
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
#endif
