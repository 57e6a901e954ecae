// The dialog manager: dialogs created from DLGTEMPLATEEX bytes, the default
// dialog procedure of the "#32770" class, the dialog keys and the end state a
// modal loop watches.
//
// A dialog keeps its state in the window's extra bytes (DLGWINDOWEXTRA of the
// dialog class), so it lives and dies with the window and needs no release:
//   DWLP_MSGRESULT, DWLP_DLGPROC, DWLP_USER   the Win32 slots
//   kDwlDefId        the id set by DM_SETDEFID (valid with kDialogHasDefId)
//   kDwlSavedFocus   the control that had the focus when the dialog was
//                    last deactivated; restored on activation
//   kDwlFont         the font of WM_SETFONT
//   kDwlEndResult    the result given to EndDialog (valid with kDialogEnded)
//   kDwlFlags        DialogFlags
#pragma once

#include "platform/win/user/WinUser.h"

#include <span>

namespace win {

// Dialog units are converted with fixed base units, those of the dialog
// font "MS Shell Dlg" 8 pt at 96 dots per inch: an average character 6
// pixels wide and 13 high. A horizontal dialog unit is a quarter of the
// width, a vertical one an eighth of the height:
//   x pixels = MulDiv(x, 6, 4), y pixels = MulDiv(y, 13, 8).
inline constexpr int kDialogBaseUnitX = 6;
inline constexpr int kDialogBaseUnitY = 13;

inline constexpr int kDwlDefId = 24;
inline constexpr int kDwlSavedFocus = 32;
inline constexpr int kDwlFont = 40;
inline constexpr int kDwlEndResult = 48;
inline constexpr int kDwlFlags = 56;
static_assert(kDwlFlags + static_cast<int>(sizeof(LONG_PTR)) <= DLGWINDOWEXTRA);

enum DialogFlags : LONG_PTR { kDialogEnded = 1, kDialogHasDefId = 2 };

// CreateDialogIndirectParamW over bytes of known length: a template that
// does not parse within `bytes`, or names a control class that does not
// exist, gives null and leaves no window behind.
HWND CreateDialogFromBytes(HINSTANCE hInstance, std::span<const BYTE> bytes, HWND hWndParent, DLGPROC lpDialogFunc,
                           LPARAM dwInitParam);

// True once EndDialog was called for hDlg; *result (when given) receives
// the value passed to it. False for a dialog not ended and for a handle
// that is not a window.
[[nodiscard]] bool IsDialogEnded(HWND hDlg, INT_PTR* result);

}  // namespace win
