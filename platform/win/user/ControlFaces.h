// The faces of the predefined controls. The window system's button and
// static window procedures call these from WM_PAINT; GDI implements them with
// cairo and Pango on the context's surface.
#pragma once

#include "platform/win/base/WinDef.h"

#include <string>

namespace win {

enum class ButtonState { Normal, Pressed, Default, Disabled };

struct ButtonFace {
    RECT rect{};  // the button's client rectangle
    ButtonState state = ButtonState::Normal;
    bool focused = false;
    std::u16string text;        // shown when there is no picture
    HBITMAP picture = nullptr;  // BS_BITMAP: drawn centred and clipped, never freed
};

void DrawButtonFace(HDC hdc, const ButtonFace& face);

// Static text in the dialog font; `style` carries SS_LEFT/SS_CENTER/SS_RIGHT
// and SS_NOPREFIX.
void DrawStaticText(HDC hdc, const RECT& rect, const std::u16string& text, DWORD style, bool enabled);

// SS_ICON: the icon at the top-left corner of the control.
void DrawStaticIcon(HDC hdc, const RECT& rect, HICON icon);

// The dialog background before children paint.
void FillDialogBackground(HDC hdc, const RECT& rect);

}  // namespace win
