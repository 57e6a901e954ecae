/*
 * Runs the window procedure for controls that show a text or an icon. Each message goes first to
 * the shared font and text handler, then to the switch, and to DefWindowProcW if neither answers.
 * The icon handle lives in the window's extra bytes, written at creation or by STM_SETICON and
 * read back when painting. Changing the icon or the enabled state only invalidates the window; the
 * drawing waits for WM_PAINT.
 */
#include "platform/win/user/StaticControl.h"

#include "platform/win/user/ControlCommon.h"
#include "platform/win/user/ControlFaces.h"
#include "platform/win/gdi/WinGdi.h"

#include <optional>

namespace win {
namespace {

constexpr WCHAR kOrdinalMarker = 0xFFFF;

bool IsIconStatic(HWND hwnd) { return (GetWindowLongPtrW(hwnd, GWL_STYLE) & SS_TYPEMASK) == SS_ICON; }

HICON IconFromTitle(const CREATESTRUCTW& cs)
{
    LPCWSTR name = cs.lpszName;
    if (!name || name[0] == 0)
        return nullptr;
    // The character after the marker is the ordinal itself, so it is passed as a number and not as
    // text.
    if (name[0] == kOrdinalMarker)
        return LoadIconW(cs.hInstance, MAKEINTRESOURCEW(name[1]));
    return LoadIconW(cs.hInstance, name);
}

void Paint(HWND hwnd)
{
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(hwnd, &ps);
    if (!hdc)
        return;
    RECT client{};
    GetClientRect(hwnd, &client);
    if (IsIconStatic(hwnd)) {
        // The handle is null when no icon was given or loading failed; then only the erased
        // background shows.
        if (HICON icon = reinterpret_cast<HICON>(GetWindowLongPtrW(hwnd, kStaticIcon)))
            DrawStaticIcon(hdc, client, icon);
    } else {
        DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
        DrawStaticText(hdc, client, ControlText(hwnd), style, IsWindowEnabled(hwnd) != FALSE);
    }
    EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT CALLBACK StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (std::optional<LRESULT> answer = HandleFontAndText(hwnd, message, wParam, lParam, kStaticFont, TRUE))
        return *answer;
    switch (message) {
    case WM_CREATE:
        if (IsIconStatic(hwnd) && lParam) {
            const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(hwnd, kStaticIcon, reinterpret_cast<LONG_PTR>(IconFromTitle(*cs)));
        }
        return 0;
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case STM_SETICON: {
        // The previous icon goes back to the sender and is not destroyed here.
        LRESULT previous = SetWindowLongPtrW(hwnd, kStaticIcon, static_cast<LONG_PTR>(wParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return previous;
    }
    case STM_GETICON:
        return GetWindowLongPtrW(hwnd, kStaticIcon);
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND: {
        // A static stands on the dialog's face.
        RECT client{};
        GetClientRect(hwnd, &client);
        FillDialogBackground(reinterpret_cast<HDC>(wParam), client);
        return 1;
    }
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace win
