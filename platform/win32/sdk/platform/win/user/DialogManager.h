// On Windows: the system's dialog manager makes dialogs from templates.
#pragma once

#include "platform/win/user/WinUser.h"

#include <span>

namespace win {

// CreateDialogIndirectParamW over the bytes of a template the executable's
// own resources hold.
inline HWND CreateDialogFromBytes(HINSTANCE hInstance, std::span<const BYTE> bytes, HWND hWndParent,
                                  DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    return ::CreateDialogIndirectParamW(hInstance, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), hWndParent,
                                        lpDialogFunc, dwInitParam);
}

}  // namespace win
