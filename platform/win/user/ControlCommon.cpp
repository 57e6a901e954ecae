/*
 * Reads a control's title into a string and handles the font and title messages, storing the font
 * handle in the window's extra bytes.
 */
#include "platform/win/user/ControlCommon.h"

namespace win {

std::u16string ControlText(HWND hwnd)
{
    int length = GetWindowTextLengthW(hwnd);
    if (length <= 0)
        return {};
    // One extra unit holds the terminator; the resize below drops it and whatever was not copied.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    int copied = GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return text;
}

std::optional<LRESULT> HandleFontAndText(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, int fontIndex,
                                         BOOL erase)
{
    switch (message) {
    case WM_SETFONT:
        SetWindowLongPtrW(hwnd, fontIndex, static_cast<LONG_PTR>(wParam));
        if (lParam)
            InvalidateRect(hwnd, nullptr, erase);
        return 0;
    case WM_GETFONT:
        return GetWindowLongPtrW(hwnd, fontIndex);
    case WM_SETTEXT: {
        // The title is stored first, so the repaint shows the new one.
        LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, erase);
        return result;
    }
    default:
        return std::nullopt;
    }
}

}  // namespace win
