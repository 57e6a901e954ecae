/*
 * Runs the push button as a state machine over one word in the window's extra bytes.
 * ButtonWindowProc first offers each message to the helper shared with other controls, then passes
 * it to a handler or to the default processing. Mouse, key and focus handlers read that word
 * through StateOf and write it through SetState, which asks for a repaint when it changes. Paint
 * later turns the word, the style and the title into a face to draw. A press therefore runs from
 * button or key down, through moves or loss of capture, to a release that may notify the parent.
 */
#include "platform/win/user/ButtonControl.h"

#include "platform/win/user/ControlCommon.h"
#include "platform/win/user/ControlFaces.h"
#include "platform/win/gdi/WinGdi.h"

#include <optional>

namespace win {
namespace {

// Beyond the BST_ flags: who is holding the button down.
constexpr LONG_PTR kTrackingMouse = 0x100;
// Both holder bits share the kButtonState word with BST_PUSHED and BST_FOCUS, so they must not
// overlap them. BM_GETSTATE masks them off.
constexpr LONG_PTR kHeldBySpace = 0x200;

LONG_PTR StateOf(HWND hwnd) { return GetWindowLongPtrW(hwnd, kButtonState); }

// Repaints only on a real change, so mouse moves that leave the button pressed cost no drawing.
void SetState(HWND hwnd, LONG_PTR state)
{
    if (state != StateOf(hwnd)) {
        SetWindowLongPtrW(hwnd, kButtonState, state);
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

LONG_PTR TypeOf(HWND hwnd) { return GetWindowLongPtrW(hwnd, GWL_STYLE) & BS_TYPEMASK; }

bool InsideClient(HWND hwnd, LPARAM lParam)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    // While captured, the mouse can be left of or above the button, so the coordinates must be
    // read as signed. PtInRect leaves out the right and bottom edges: in a button 75 wide, x = 74
    // is inside and 75 is not.
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&client, point) != FALSE;
}

// Last thing a handler does: the parent may destroy the button in answer.
void NotifyClicked(HWND hwnd)
{
    SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED),
                 reinterpret_cast<LPARAM>(hwnd));
}

void Paint(HWND hwnd)
{
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(hwnd, &ps);
    if (!hdc)
        return;
    LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    LONG_PTR state = StateOf(hwnd);
    ButtonFace face;
    GetClientRect(hwnd, &face.rect);
    // The order is the precedence: disabled hides pressed, and pressed hides default.
    if (!IsWindowEnabled(hwnd))
        face.state = ButtonState::Disabled;
    else if (state & BST_PUSHED)
        face.state = ButtonState::Pressed;
    else if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
        face.state = ButtonState::Default;
    face.focused = (state & BST_FOCUS) != 0;
    face.text = ControlText(hwnd);
    if (style & BS_BITMAP)
        face.picture = reinterpret_cast<HBITMAP>(GetWindowLongPtrW(hwnd, kButtonImage));
    DrawButtonFace(hdc, face);
    EndPaint(hwnd, &ps);
}

// Focus survives: a focused, tracked press of 0x10C becomes 0x008.
void EndMouseTracking(HWND hwnd) { SetState(hwnd, StateOf(hwnd) & ~(kTrackingMouse | BST_PUSHED)); }

// The button's messages, one handler each. The key handlers answer nothing
// for keys other than Space, which go on to the default processing.

LRESULT OnGetDlgCode(HWND hwnd)
{
    LONG_PTR type = TypeOf(hwnd);
    if (type == BS_DEFPUSHBUTTON)
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (type == BS_PUSHBUTTON)
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    return DLGC_BUTTON;
}

LRESULT OnLButtonDown(HWND hwnd)
{
    SetFocus(hwnd);
    // SetFocus sends messages before it returns, and a handler of one may destroy the button.
    if (!IsWindow(hwnd))
        return 0;
    SetCapture(hwnd);
    SetState(hwnd, StateOf(hwnd) | kTrackingMouse | BST_PUSHED);
    return 0;
}

LRESULT OnMouseMove(HWND hwnd, LPARAM lParam)
{
    LONG_PTR state = StateOf(hwnd);
    // Dragging off lifts the button but keeps the tracking bit, so dragging back presses it again.
    if (state & kTrackingMouse)
        SetState(hwnd, InsideClient(hwnd, lParam) ? state | BST_PUSHED : state & ~BST_PUSHED);
    return 0;
}

LRESULT OnLButtonUp(HWND hwnd, LPARAM lParam)
{
    LONG_PTR state = StateOf(hwnd);
    if (!(state & kTrackingMouse))
        return 0;
    bool clicked = InsideClient(hwnd, lParam);
    // Cleared before the capture goes, so WM_CAPTURECHANGED finds
    // nothing left to cancel.
    EndMouseTracking(hwnd);
    // Another window may have taken the capture already; it must not lose it here.
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (clicked)
        NotifyClicked(hwnd);
    return 0;
}

// Losing the capture in mid-press cancels it, with no click sent.
LRESULT OnCaptureChanged(HWND hwnd)
{
    if (StateOf(hwnd) & kTrackingMouse)
        EndMouseTracking(hwnd);
    return 0;
}

std::optional<LRESULT> OnKeyDown(HWND hwnd, WPARAM key)
{
    // Space is left alone during a mouse press, so one press has one holder. Auto-repeat sets the
    // same bits again and changes nothing.
    if (key != VK_SPACE || (StateOf(hwnd) & kTrackingMouse))
        return std::nullopt;
    SetState(hwnd, StateOf(hwnd) | kHeldBySpace | BST_PUSHED);
    return 0;
}

std::optional<LRESULT> OnKeyUp(HWND hwnd, WPARAM key)
{
    // A Space pressed elsewhere and released here has no kHeldBySpace bit and does not click.
    if (key != VK_SPACE || !(StateOf(hwnd) & kHeldBySpace))
        return std::nullopt;
    SetState(hwnd, StateOf(hwnd) & ~(kHeldBySpace | BST_PUSHED));
    NotifyClicked(hwnd);
    return 0;
}

LRESULT OnSetFocus(HWND hwnd)
{
    SetState(hwnd, StateOf(hwnd) | BST_FOCUS);
    return 0;
}

LRESULT OnKillFocus(HWND hwnd)
{
    LONG_PTR state = StateOf(hwnd) & ~BST_FOCUS;
    if (state & kHeldBySpace)
        state &= ~(kHeldBySpace | BST_PUSHED);
    SetState(hwnd, state);
    // The tracking bit is still stored at this point; releasing the capture brings
    // WM_CAPTURECHANGED, whose handler clears it and BST_PUSHED.
    if ((state & kTrackingMouse) && GetCapture() == hwnd)
        ReleaseCapture();
    return 0;
}

LRESULT OnEnable(HWND hwnd)
{
    // The state word has no bit for enabled, so SetState would see no change; Paint asks the
    // window itself.
    InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

LRESULT OnClick(HWND hwnd)
{
    if (IsWindowEnabled(hwnd))
        NotifyClicked(hwnd);
    return 0;
}

LRESULT OnSetState(HWND hwnd, bool pushed)
{
    LONG_PTR state = StateOf(hwnd);
    SetState(hwnd, pushed ? state | BST_PUSHED : state & ~BST_PUSHED);
    return 0;
}

LRESULT OnSetStyle(HWND hwnd, WPARAM type, bool redraw)
{
    LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    // Only the type bits are replaced: 0x50010000 with type 1 becomes 0x50010001.
    LONG_PTR updated = (style & ~BS_TYPEMASK) | (static_cast<LONG_PTR>(type) & BS_TYPEMASK);
    if (updated != style)
        SetWindowLongPtrW(hwnd, GWL_STYLE, updated);
    if (redraw)
        InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

LRESULT OnSetImage(HWND hwnd, WPARAM type, LPARAM image)
{
    if (type != IMAGE_BITMAP)
        return 0;
    // The old handle goes back to the caller, who still owns it.
    LRESULT previous = SetWindowLongPtrW(hwnd, kButtonImage, image);
    InvalidateRect(hwnd, nullptr, FALSE);
    return previous;
}

LRESULT OnGetImage(HWND hwnd, WPARAM type) { return type == IMAGE_BITMAP ? GetWindowLongPtrW(hwnd, kButtonImage) : 0; }

LRESULT OnPaint(HWND hwnd)
{
    Paint(hwnd);
    return 0;
}

}  // namespace

LRESULT CALLBACK ButtonWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (std::optional<LRESULT> answer = HandleFontAndText(hwnd, message, wParam, lParam, kButtonFont, FALSE))
        return *answer;
    std::optional<LRESULT> answer;
    switch (message) {
    case WM_GETDLGCODE:
        return OnGetDlgCode(hwnd);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        return OnLButtonDown(hwnd);
    case WM_MOUSEMOVE:
        return OnMouseMove(hwnd, lParam);
    case WM_LBUTTONUP:
        return OnLButtonUp(hwnd, lParam);
    case WM_CAPTURECHANGED:
        return OnCaptureChanged(hwnd);
    case WM_KEYDOWN:
        answer = OnKeyDown(hwnd, wParam);
        break;
    case WM_KEYUP:
        answer = OnKeyUp(hwnd, wParam);
        break;
    case WM_SETFOCUS:
        return OnSetFocus(hwnd);
    case WM_KILLFOCUS:
        return OnKillFocus(hwnd);
    case WM_ENABLE:
        return OnEnable(hwnd);
    case BM_CLICK:
        return OnClick(hwnd);
    case BM_GETSTATE:
        return StateOf(hwnd) & (BST_PUSHED | BST_FOCUS);
    case BM_SETSTATE:
        return OnSetState(hwnd, wParam != 0);
    case BM_SETSTYLE:
        return OnSetStyle(hwnd, wParam, lParam != 0);
    case BM_SETIMAGE:
        return OnSetImage(hwnd, wParam, lParam);
    case BM_GETIMAGE:
        return OnGetImage(hwnd, wParam);
    case WM_ERASEBKGND:
        // The face covers the whole button.
        return 1;
    case WM_PAINT:
        return OnPaint(hwnd);
    default:
        break;
    }
    // An empty answer means a key the button does not use.
    return answer ? *answer : DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace win
