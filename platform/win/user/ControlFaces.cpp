// The faces of push buttons and statics, in the classic raised style: a
// button face of COLOR_BTNFACE framed light above and left, dark below and
// right, with a black outer frame when it is the default button and a sunken
// frame while it is pressed.
#include "platform/win/user/ControlFaces.h"

#include "platform/win/gdi/BitBlt.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/user/WinUser.h"

namespace win {

namespace {

void Fill(HDC hdc, const RECT& r, int sysColor) { FillRect(hdc, &r, GetSysColorBrush(sysColor)); }

// A one-pixel frame: `topLeft` on the top and left edges, `bottomRight` on
// the others.
void Frame(HDC hdc, const RECT& r, int topLeft, int bottomRight)
{
    if (r.right - r.left < 1 || r.bottom - r.top < 1)
        return;
    Fill(hdc, RECT{r.left, r.top, r.right, r.top + 1}, topLeft);
    Fill(hdc, RECT{r.left, r.top, r.left + 1, r.bottom}, topLeft);
    Fill(hdc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    Fill(hdc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

RECT Inset(const RECT& r, int d) { return RECT{r.left + d, r.top + d, r.right - d, r.bottom - d}; }

// The dotted rectangle of the keyboard focus: every other pixel.
void FocusFrame(HDC hdc, const RECT& r)
{
    for (int x = r.left; x < r.right; x += 2) {
        SetPixel(hdc, x, r.top, RGB(0, 0, 0));
        SetPixel(hdc, x, r.bottom - 1, RGB(0, 0, 0));
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        SetPixel(hdc, r.left, y, RGB(0, 0, 0));
        SetPixel(hdc, r.right - 1, y, RGB(0, 0, 0));
    }
}

// The picture centred on the rectangle and cut to it, read in place: the
// button neither copies it nor selects it anywhere, so it stays the
// caller's, wherever else it is in use.
void DrawPicture(HDC hdc, HBITMAP picture, const RECT& r, int shift)
{
    gdi::BitmapObject* bm = gdi::Find<gdi::BitmapObject>(picture);
    std::optional<gdi::DrawTarget> t = bm ? gdi::Resolve(hdc) : std::nullopt;
    if (!t)
        return;
    int w = r.right - r.left, h = r.bottom - r.top;
    int x = r.left + (w - bm->width) / 2 + shift;
    int y = r.top + (h - bm->height) / 2 + shift;
    RECT dest{x + t->offset.x, y + t->offset.y, x + t->offset.x + bm->width, y + t->offset.y + bm->height};
    RECT limit{r.left + t->offset.x, r.top + t->offset.y, r.right + t->offset.x, r.bottom + t->offset.y};
    dest = gdi::Intersect(dest, limit);
    gdi::MonoMapping mapping{t->dc->state.textColor, t->dc->state.bkColor, RGB(255, 255, 255)};
    for (const RECT& c : t->clip) {
        RECT part = gdi::Intersect(dest, c);
        if (gdi::IsEmpty(part))
            continue;
        int sx = part.left - (x + t->offset.x), sy = part.top - (y + t->offset.y);
        gdi::CopyPixels(bm->View(), sx, sy, t->pixels, part.left, part.top, part.right - part.left,
                        part.bottom - part.top, mapping);
    }
}

}  // namespace

void DrawButtonFace(HDC hdc, const ButtonFace& face)
{
    if (SaveDC(hdc) == 0)
        return;
    RECT r = face.rect;
    bool pressed = face.state == ButtonState::Pressed;
    Fill(hdc, r, COLOR_BTNFACE);
    RECT inner = r;
    if (face.state == ButtonState::Default || (pressed && face.focused)) {
        Frame(hdc, inner, COLOR_WINDOWTEXT, COLOR_WINDOWTEXT);
        inner = Inset(inner, 1);
    }
    if (pressed) {
        Frame(hdc, inner, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
    } else {
        Frame(hdc, inner, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
        Frame(hdc, Inset(inner, 1), COLOR_3DLIGHT, COLOR_BTNSHADOW);
    }
    int shift = pressed ? 1 : 0;
    if (face.picture) {
        DrawPicture(hdc, face.picture, r, shift);
    } else {
        RECT text{r.left + shift, r.top + shift, r.right + shift, r.bottom + shift};
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(face.state == ButtonState::Disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
        DrawTextW(hdc, face.text.c_str(), static_cast<int>(face.text.size()), &text,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (face.focused)
            FocusFrame(hdc, Inset(r, 3));
    }
    RestoreDC(hdc, -1);
}

void DrawStaticText(HDC hdc, const RECT& rect, const std::u16string& text, DWORD style, bool enabled)
{
    if (SaveDC(hdc) == 0)
        return;
    FillDialogBackground(hdc, rect);
    UINT format = DT_WORDBREAK;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER:
        format |= DT_CENTER;
        break;
    case SS_RIGHT:
        format |= DT_RIGHT;
        break;
    default:
        format |= DT_LEFT;
        break;
    }
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    RECT r = rect;
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &r, format);
    RestoreDC(hdc, -1);
}

void DrawStaticIcon(HDC hdc, const RECT& rect, HICON icon)
{
    FillDialogBackground(hdc, rect);
    DrawIcon(hdc, rect.left, rect.top, icon);
}

void FillDialogBackground(HDC hdc, const RECT& rect) { Fill(hdc, rect, COLOR_BTNFACE); }

}  // namespace win
