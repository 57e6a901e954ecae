// The default window procedure, the default hit test and the non-client
// painting of framed windows.

#include "platform/win/user/Metrics.h"
#include "platform/win/user/MinimizedTitleBar.h"
#include "platform/win/gdi/ScopedGdi.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/user/WindowSystemState.h"

#include <algorithm>

using namespace win;
using win::detail::Get;

namespace {

// The styles are tested from the thickest frame down because they overlap. WS_CAPTION contains
// both WS_BORDER and WS_DLGFRAME, so a captioned window without WS_THICKFRAME takes the fixed
// frame and never reaches the WS_BORDER test.
int FrameThickness(DWORD style, DWORD exStyle)
{
    if (style & WS_THICKFRAME) {
        return metrics::kSizingFrame;
    }
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
        return metrics::kFixedFrame;
    }
    return (style & WS_BORDER) ? metrics::kBorder : 0;
}

// The caption band in window coordinates; empty without WS_CAPTION.
RECT CaptionRect(const Window& w)
{
    if (!detail::HasCaption(w.style)) {
        return {0, 0, 0, 0};
    }
    const int f = FrameThickness(w.style, w.exStyle);
    const int width = w.rect.right - w.rect.left;
    return {f, f, width - f, f + metrics::kCaption};
}

// The caption buttons, shared by layout, painting and hit testing. None has an empty rectangle and
// no glyph.
enum class CaptionButton { None, Close, Maximize, Minimize };

// Right to left: close, then the maximize and minimize slots when either box is there.
RECT ButtonRect(const Window& w, CaptionButton which)
{
    // Without a caption or WS_SYSMENU there are no buttons. The empty rectangle tells
    // PaintNonClient to skip the button and never matches a point in HitTest.
    const RECT cap = CaptionRect(w);
    if (IsRectEmpty(&cap) || !(w.style & WS_SYSMENU)) {
        return {0, 0, 0, 0};
    }
    int slot = 0;
    switch (which) {
    case CaptionButton::Close:
        slot = 0;
        break;
    case CaptionButton::Maximize:
        slot = 1;
        break;
    case CaptionButton::Minimize:
        slot = 2;
        break;
    case CaptionButton::None:
        return {0, 0, 0, 0};
    }
    // Either box style reserves both slots, so the minimize button keeps its place when the window
    // has no maximize box. HitTest then treats the slot without its style as plain caption.
    if (slot > 0 && !(w.style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX))) {
        return {0, 0, 0, 0};
    }
    const int b = metrics::kCaptionButton;
    // Slots count leftwards from the right end: with cap.right at 200 and b at 20, close spans 180
    // to 200 and minimize 140 to 160. The left edge is clamped to the caption, so on a window too
    // narrow for a slot the rectangle comes out empty and the button drops away.
    const int right = cap.right - slot * b;
    return {std::max(cap.left, right - b), cap.top, right, cap.bottom};
}

// Names the sizing edge or corner under a point, with x, y and r in the same coordinates, or
// HTNOWHERE when the point is inside the frame. A corner reaches kCaption pixels along both of its
// edges although the frame is just kSizingFrame thick, which makes diagonal sizing easier to grab.
LRESULT HitCorner(int x, int y, const RECT& r)
{
    const int f = metrics::kSizingFrame;
    const int corner = metrics::kCaption;
    const bool left = x < r.left + f;
    const bool right = x >= r.right - f;
    const bool top = y < r.top + f;
    const bool bottom = y >= r.bottom - f;
    // Horizontal edges go first and top and left win ties, so a window smaller than two frames
    // still gets one definite answer.
    if (top || bottom) {
        if (x < r.left + corner) {
            return top ? HTTOPLEFT : HTBOTTOMLEFT;
        }
        if (x >= r.right - corner) {
            return top ? HTTOPRIGHT : HTBOTTOMRIGHT;
        }
        return top ? HTTOP : HTBOTTOM;
    }
    if (left || right) {
        if (y < r.top + corner) {
            return left ? HTTOPLEFT : HTTOPRIGHT;
        }
        if (y >= r.bottom - corner) {
            return left ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
        }
        return left ? HTLEFT : HTRIGHT;
    }
    return HTNOWHERE;
}

// A class background is either a real brush or a system colour index plus one, stored in the
// handle itself. The offset keeps index 0 distinct from a null brush: COLOR_WINDOW + 1 is 6 and
// yields the system brush for 5. Null passes through and means no background.
HBRUSH ClassBrush(const Window& w)
{
    HBRUSH brush = w.cls->background;
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    if (value > 0 && value <= 31) {
        return GetSysColorBrush(static_cast<int>(value) - 1);  // COLOR_x + 1
    }
    return brush;
}

// The result is the WM_ERASEBKGND answer: 1 when the background was filled, 0 when the class has
// no brush or there is no context, which leaves the erasing to whoever paints.
LRESULT EraseBackground(HWND hwnd, HDC hdc)
{
    Window* w = Get(hwnd);
    HBRUSH brush = w ? ClassBrush(*w) : nullptr;
    if (!brush || !hdc) {
        return 0;
    }
    RECT box{};
    GetClientRect(hwnd, &box);
    FillRect(hdc, &box, brush);
    return 1;
}

// Right and bottom are exclusive, as in FillRect, so a box from 3 to 4 is one pixel wide.
void FillBox(HDC hdc, HBRUSH brush, int left, int top, int right, int bottom)
{
    const RECT r{left, top, right, bottom};
    FillRect(hdc, &r, brush);
}

// An outline one pixel wide.
void FrameBox(HDC hdc, HBRUSH brush, int left, int top, int right, int bottom)
{
    FillBox(hdc, brush, left, top, right, top + 1);
    FillBox(hdc, brush, left, bottom - 1, right, bottom);
    // The sides leave out the first and last rows, which the two horizontal lines have already
    // painted.
    FillBox(hdc, brush, left, top + 1, left + 1, bottom - 1);
    FillBox(hdc, brush, right - 1, top + 1, right, bottom - 1);
}

// The glyph of a caption button, centred in `button`, drawn from whole
// pixels so it stays sharp: a bar, a box (two overlapping boxes when the
// window is maximized, for restore) or a cross.
void PaintCaptionGlyph(HDC hdc, CaptionButton which, bool maximized, const RECT& button, HBRUSH ink)
{
    constexpr int kGlyph = 10;
    // Centres the glyph's 10 by 10 cell: a button from 0 to 30 puts left at 10, and the glyph
    // covers columns 10 to 19.
    const int left = button.left + (button.right - button.left - kGlyph) / 2;
    const int top = button.top + (button.bottom - button.top - kGlyph) / 2;
    switch (which) {
    case CaptionButton::Minimize:
        FillBox(hdc, ink, left, top + kGlyph / 2, left + kGlyph, top + kGlyph / 2 + 1);
        break;
    case CaptionButton::Maximize:
        if (maximized) {
            // The box behind shows only where the front one does not cover it.
            constexpr int kShift = 2;
            // The front box is 8 by 8, moved down by kShift. Of the box behind, just the top edge
            // and the right edge are drawn, ending where the front box begins to cover it.
            FillBox(hdc, ink, left + kShift, top, left + kGlyph, top + 1);
            FillBox(hdc, ink, left + kGlyph - 1, top + 1, left + kGlyph, top + kGlyph - kShift);
            FrameBox(hdc, ink, left, top + kShift, left + kGlyph - kShift, top + kGlyph);
        } else {
            FrameBox(hdc, ink, left, top, left + kGlyph, top + kGlyph);
        }
        break;
    case CaptionButton::Close:
        // Each row gets one pixel of either diagonal: row 0 fills columns 0 and 9, row 9 fills
        // columns 9 and 0.
        for (int i = 0; i < kGlyph; ++i) {
            FillBox(hdc, ink, left + i, top + i, left + i + 1, top + i + 1);
            FillBox(hdc, ink, left + kGlyph - 1 - i, top + i, left + kGlyph - i, top + i + 1);
        }
        break;
    case CaptionButton::None:
        break;
    }
}

// Paints the frame bands first, then the buttons, and the title last in the space they leave.
// There is no return between GetWindowDC and ReleaseDC; keep it so, or the context is not given
// back.
void PaintNonClient(HWND hwnd)
{
    Window* w = Get(hwnd);
    if (!w) {
        return;
    }
    HDC hdc = GetWindowDC(hwnd);
    if (!hdc) {
        return;
    }
    // Activity is judged by the root window, so a captioned child takes the active colours
    // whenever its top-level window is active.
    const bool active = System()->active == detail::Root(hwnd);
    const int width = w->rect.right - w->rect.left;
    const int height = w->rect.bottom - w->rect.top;
    RECT client = w->client;
    // Window and client rectangles share one coordinate space, while the window context starts at
    // the window's own corner. A window at 100 with its client at 108 gives a client left of 8.
    OffsetRect(&client, -w->rect.left, -w->rect.top);
    const COLORREF frameColor = active ? RGB(0, 84, 153) : RGB(191, 205, 219);
    {
        const gdi::ScopedObject<HBRUSH> frame(CreateSolidBrush(frameColor));
        // Four bands surround the client area without overlapping it, so client pixels stay
        // untouched. The top band runs the full width and includes the caption; the side bands
        // cover just the client's height. A side without a frame gives an empty band, which is
        // skipped.
        const RECT bands[] = {{0, 0, width, client.top},
                              {0, client.bottom, width, height},
                              {0, client.top, client.left, client.bottom},
                              {client.right, client.top, width, client.bottom}};
        for (const RECT& band : bands) {
            if (!IsRectEmpty(&band)) {
                FillRect(hdc, &band, frame.get());
            }
        }
    }
    RECT caption = CaptionRect(*w);
    if (!IsRectEmpty(&caption)) {
        const COLORREF textColor = active ? RGB(255, 255, 255) : RGB(64, 64, 64);
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, textColor);
        const gdi::ScopedObject<HBRUSH> button(CreateSolidBrush(active ? RGB(0, 102, 184) : RGB(210, 220, 230)));
        const gdi::ScopedObject<HBRUSH> ink(CreateSolidBrush(textColor));
        const bool maximized = (w->style & WS_MAXIMIZE) != 0;
        RECT titleArea = caption;
        for (const CaptionButton which : {CaptionButton::Close, CaptionButton::Maximize, CaptionButton::Minimize}) {
            RECT b = ButtonRect(*w, which);
            if (IsRectEmpty(&b)) {
                continue;
            }
            // Taken before the button is shrunk for painting, so the title stops at the edge of
            // the leftmost slot and not inside the gap around its button.
            titleArea.right = std::min(titleArea.right, b.left);
            InflateRect(&b, -2, -2);
            FillRect(hdc, &b, button.get());
            PaintCaptionGlyph(hdc, which, maximized, b, ink.get());
        }
        titleArea.left += 6;
        DrawTextW(hdc, w->text.c_str(), static_cast<int>(w->text.size()), &titleArea,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    ReleaseDC(hwnd, hdc);
}

// The icon as pixels for the presenter, drawn over a colour key that then
// becomes transparent. nullopt when it cannot be drawn.
void PresentIcon(HWND hwnd)
{
    WindowSystemState* sys = System();
    Window* w = Get(hwnd);
    if (!w || !detail::IsTopLevel(*w)) {
        return;
    }
    // The big icon is preferred and the small one stands in. With neither, the presenter is told
    // to drop the icon it may be showing.
    HICON icon = w->iconBig ? w->iconBig : w->iconSmall;
    if (!icon) {
        sys->presenter.WindowIcon(WindowIdOf(hwnd), std::nullopt);
        return;
    }
    constexpr int kSize = metrics::kIcon;
    constexpr std::uint32_t kKey = 0x00FF00FF;
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = kSize;
    // A negative height makes the bitmap top-down, so row 0 in memory is the top row and the
    // pixels can be copied in index order.
    bmi.bmiHeader.biHeight = -kSize;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const gdi::ScopedDc memory(CreateCompatibleDC(nullptr));
    HDC dc = memory.get();
    const gdi::ScopedObject<HBITMAP> bitmap(dc ? CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0)
                                               : nullptr);
    bool drawn = false;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSize) * kSize * 4);
    if (bitmap && bits) {
        // The selection lives in this inner block, so it ends before the bitmap and the memory
        // context declared outside are destroyed.
        const gdi::ScopedSelection selection(dc, bitmap.get());
        auto* p = static_cast<std::uint32_t*>(bits);
        std::fill(p, p + kSize * kSize, kKey);
        drawn = DrawIcon(dc, 0, 0, icon) != FALSE;
        for (int i = 0; drawn && i < kSize * kSize; ++i) {
            // The top byte of a 32-bit BI_RGB pixel carries no colour, so it is masked off before
            // the comparison with the key.
            const std::uint32_t v = p[i] & 0x00FFFFFF;
            const bool clear = v == kKey;
            // Bytes go out as blue, green, red, alpha: 0x00112233 becomes 33, 22, 11, FF. A pixel
            // still holding the key was not drawn on and becomes four zeros.
            pixels[i * 4 + 0] = clear ? 0 : static_cast<std::uint8_t>(v);
            pixels[i * 4 + 1] = clear ? 0 : static_cast<std::uint8_t>(v >> 8);
            pixels[i * 4 + 2] = clear ? 0 : static_cast<std::uint8_t>(v >> 16);
            pixels[i * 4 + 3] = clear ? 0 : 255;
        }
    }
    if (drawn) {
        sys->presenter.WindowIcon(WindowIdOf(hwnd), display::IconPixels{pixels.data(), kSize, kSize, kSize * 4});
    } else {
        sys->presenter.WindowIcon(WindowIdOf(hwnd), std::nullopt);
    }
}

// Stores the title and passes it on to the presenter for a top-level window. The handle must name
// a live window, which DefWindowProcW has checked before its handlers run. Null text clears the
// title. A captioned window is marked for a frame repaint, not painted here.
void SetText(HWND hwnd, LPCWSTR text)
{
    Window* w = Get(hwnd);
    w->text = text ? text : u"";
    if (detail::IsTopLevel(*w)) {
        System()->presenter.WindowTitle(WindowIdOf(hwnd), w->text);
        detail::RepaintMinimizedTitleBar(hwnd);
    }
    if (detail::HasCaption(w->style)) {
        w->frameNeeded = true;
    }
}

LRESULT SysCommand(HWND hwnd, WPARAM wParam)
{
    // The low four bits of a system command carry extra data and must be masked before comparing:
    // SC_MOVE | HTCAPTION is 0xF012 and matches SC_MOVE, 0xF010.
    switch (wParam & 0xFFF0) {
    case SC_CLOSE:
        return SendMessageW(hwnd, WM_CLOSE, 0, 0);
    case SC_MINIMIZE:
        ShowWindow(hwnd, SW_MINIMIZE);
        return 0;
    case SC_MAXIMIZE:
        ShowWindow(hwnd, SW_MAXIMIZE);
        return 0;
    case SC_RESTORE:
        ShowWindow(hwnd, SW_RESTORE);
        return 0;
    case SC_MOVE:
        detail::StartTracking(hwnd, 0);
        return 0;
    case SC_SIZE:
        // The low bits name the edge to drag. Zero is what SC_MOVE passes to StartTracking, so a
        // size command without an edge is ignored and does not turn into a move.
        if (wParam & 0xF) {
            detail::StartTracking(hwnd, static_cast<int>(wParam & 0xF));
        }
        return 0;
    default:
        return 0;
    }
}

}  // namespace

namespace win::detail {

// Classifies a screen point, and the order of tests decides the answer: outside, minimized,
// client, sizing edges, caption, then HTBORDER for the rest. A minimized window is caption all
// over, so it can be dragged or double-clicked anywhere.
LRESULT HitTest(const Window& w, POINT pt)
{
    const RECT r = ScreenRectOf(w);
    if (!PtInRect(&r, pt)) {
        return HTNOWHERE;
    }
    if (w.IsMinimized()) {
        return HTCAPTION;
    }
    const RECT c = ScreenClientOf(w);
    if (PtInRect(&c, pt)) {
        return HTCLIENT;
    }
    // A maximized window keeps its WS_THICKFRAME style but offers no sizing edges.
    if ((w.style & WS_THICKFRAME) && !w.IsMaximized()) {
        if (LRESULT edge = HitCorner(pt.x, pt.y, r); edge != HTNOWHERE) {
            return edge;
        }
    }
    // CaptionRect and ButtonRect work in window coordinates, so the screen point is moved to the
    // window's corner first.
    const POINT local{pt.x - r.left, pt.y - r.top};
    RECT cap = CaptionRect(w);
    if (PtInRect(&cap, local)) {
        // Pairs a button with its hit code and the style that enables it.
        struct Slot {
            CaptionButton which;
            LRESULT code;
            DWORD needs;
        };
        for (const Slot& s : {Slot{CaptionButton::Close, HTCLOSE, WS_SYSMENU},
                              Slot{CaptionButton::Maximize, HTMAXBUTTON, WS_MAXIMIZEBOX},
                              Slot{CaptionButton::Minimize, HTMINBUTTON, WS_MINIMIZEBOX}}) {
            const RECT b = ButtonRect(w, s.which);
            if (PtInRect(&b, local)) {
                // The slot of a missing box counts as caption: with WS_MINIMIZEBOX alone, a point
                // in the maximize slot returns HTCAPTION.
                return (w.style & s.needs) ? s.code : HTCAPTION;
            }
        }
        if ((w.style & WS_SYSMENU) && local.x < cap.left + metrics::kCaption) {
            return HTSYSMENU;
        }
        return HTCAPTION;
    }
    return HTBORDER;
}

}  // namespace win::detail

// The default processing, one handler per message, each named after it.
namespace {

LRESULT OnNcCreate(HWND hWnd, const CREATESTRUCTW* cs)
{
    // The name can be a small integer resource value in place of a pointer, and such a value must
    // not be read as a string. The title is set directly, without sending WM_SETTEXT.
    if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
        SetText(hWnd, cs->lpszName);
    }
    return TRUE;
}

LRESULT OnNcCalcSize(const Window& w, RECT* r)
{
    // The rectangle comes in as the window's and goes out as the client's. NCCALCSIZE_PARAMS
    // begins with the same rectangle, so one cast serves both forms of the message.
    if (r) {
        *r = detail::ComputeClient(w.style, w.exStyle, *r);
    }
    return 0;
}

LRESULT OnNcActivate(Window& w)
{
    // Equal rectangles mean there is no frame whose colours could change. TRUE lets the activation
    // change go ahead.
    if (!EqualRect(&w.rect, &w.client)) {
        w.frameNeeded = true;
    }
    return TRUE;
}

LRESULT OnNcLButtonDown(HWND hWnd, WPARAM hit, LPARAM lParam)
{
    if (hit == HTCAPTION) {
        SendMessageW(hWnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
    } else if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) {
        // The hit codes from HTLEFT to HTBOTTOMRIGHT run in the same order as the WMSZ_ edges.
        // HTLEFT, 10, maps to 1 and HTBOTTOMRIGHT, 17, to 8, so the edge fits in the low four bits
        // that SysCommand reads.
        SendMessageW(hWnd, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + WMSZ_LEFT), lParam);
    }
    return 0;
}

// The caption buttons act on release, as posted commands.
LRESULT OnNcLButtonUp(HWND hWnd, const Window& w, WPARAM hit, LPARAM lParam)
{
    switch (hit) {
    case HTCLOSE:
        // Posting lets the handling of the release finish before the command runs, which may
        // destroy the window.
        PostMessageW(hWnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        break;
    case HTMINBUTTON:
        PostMessageW(hWnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
        break;
    case HTMAXBUTTON:
        PostMessageW(hWnd, WM_SYSCOMMAND, w.IsMaximized() ? SC_RESTORE : SC_MAXIMIZE, lParam);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT OnNcLButtonDblClk(HWND hWnd, const Window& w, WPARAM hit, LPARAM lParam)
{
    if (hit == HTCAPTION && (w.style & WS_MAXIMIZEBOX)) {
        // HitTest reports a minimized window as caption, so a double click there restores it, just
        // as on a maximized one.
        SendMessageW(hWnd, WM_SYSCOMMAND, w.IsMaximized() || w.IsMinimized() ? SC_RESTORE : SC_MAXIMIZE, lParam);
    }
    return 0;
}

LRESULT OnClose(HWND hWnd)
{
    // The window may be gone after this call, so nothing here touches it again. A procedure that
    // wants to keep its window open handles WM_CLOSE itself.
    DestroyWindow(hWnd);
    return 0;
}

// Alt+F4 closes the top-level window the key was in; Shift+F10 asks for
// the context menu from the keyboard.
LRESULT OnSysKeyDown(HWND hWnd, WPARAM key, LPARAM lParam)
{
    // Bit 29 of lParam is set while Alt is held, which tells Alt+F4 from F4 alone.
    if (key == VK_F4 && (lParam & (1L << 29))) {
        SendMessageW(detail::Root(hWnd), WM_SYSCOMMAND, SC_CLOSE, 0);
    } else if (key == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000)) {
        // The point (-1, -1) marks a menu request from the keyboard, which has no mouse position.
        SendMessageW(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(-1, -1));
    }
    return 0;
}

// A right-button release asks for the context menu at its screen point.
LRESULT OnRButtonUp(HWND hWnd, LPARAM lParam)
{
    // The macros sign-extend each half, so negative coordinates, as with a captured mouse left of
    // the window, survive.
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(hWnd, &p);
    SendMessageW(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(p.x, p.y));
    return 0;
}

LRESULT OnNcRButtonUp(HWND hWnd, WPARAM hit, LPARAM lParam)
{
    if (hit == HTCAPTION || hit == HTSYSMENU) {
        // Non-client mouse messages already carry screen coordinates, so lParam goes on
        // unconverted, unlike in OnRButtonUp.
        SendMessageW(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), lParam);
    }
    return 0;
}

LRESULT OnSetText(HWND hWnd, LPCWSTR text)
{
    SetText(hWnd, text);
    return TRUE;
}

LRESULT OnGetText(const Window& w, WPARAM size, WCHAR* buffer)
{
    // The size counts the terminator. Zero has to leave here, because size - 1 would wrap to a
    // huge value below.
    if (!buffer || size == 0) {
        return 0;
    }
    // With a size of 4, "Hello" is cut to "Hel" plus the terminator, and 3 is returned.
    const std::size_t n = std::min(w.text.size(), static_cast<std::size_t>(size) - 1);
    std::copy_n(w.text.begin(), n, buffer);
    buffer[n] = 0;
    return static_cast<LRESULT>(n);
}

LRESULT OnSetIcon(HWND hWnd, Window& w, WPARAM which, HICON icon)
{
    HICON previous = nullptr;
    if (which == ICON_BIG) {
        previous = w.iconBig;
        w.iconBig = icon;
    } else if (which == ICON_SMALL) {
        previous = w.iconSmall;
        w.iconSmall = icon;
    } else {
        // An unknown kind changes nothing, so neither the presenter nor the minimized title bar is
        // updated.
        return 0;
    }
    PresentIcon(hWnd);
    detail::RepaintMinimizedTitleBar(hWnd);
    // The replaced icon goes back to the caller and is not destroyed here.
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT OnGetIcon(const Window& w, WPARAM which)
{
    if (which == ICON_BIG) {
        return reinterpret_cast<LRESULT>(w.iconBig);
    }
    if (which == ICON_SMALL) {
        return reinterpret_cast<LRESULT>(w.iconSmall);
    }
    // Other kinds, such as ICON_SMALL2, get the small icon, or the big one when there is no small
    // one.
    return reinterpret_cast<LRESULT>(w.iconSmall ? w.iconSmall : w.iconBig);
}

LRESULT OnPaint(HWND hWnd)
{
    PAINTSTRUCT ps{};
    // The empty pair validates the update region. Without it WM_PAINT would keep coming back.
    BeginPaint(hWnd, &ps);
    EndPaint(hWnd, &ps);
    return 0;
}

// An owned window hides while its owner is minimized and returns with it.
LRESULT OnShowWindow(HWND hWnd, Window& w, BOOL show, LPARAM status)
{
    if (!show && status == SW_PARENTCLOSING && w.IsVisibleFlag()) {
        // Remembers that the owner's minimizing hid this window. One that was already hidden does
        // not get the flag, so it stays hidden when the owner returns.
        w.hiddenByOwner = true;
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    } else if (show && status == SW_PARENTOPENING && w.hiddenByOwner) {
        w.hiddenByOwner = false;
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    }
    return 0;
}

// A window with a sizing frame or an overlapped one grows no larger than its
// maximum tracking size.
LRESULT OnWindowPosChanging(HWND hWnd, const Window& w, WINDOWPOS* wp)
{
    // With SWP_NOSIZE the sizes in the structure do not count, and a minimized window is exempt
    // from the limit.
    if (wp && !(wp->flags & SWP_NOSIZE) && !w.IsMinimized() && detail::HasTrackedSize(w.style)) {
        const MINMAXINFO mmi = detail::MinMaxInfo(hWnd);
        wp->cx = std::min(wp->cx, mmi.ptMaxTrackSize.x);
        wp->cy = std::min(wp->cy, mmi.ptMaxTrackSize.y);
    }
    return 0;
}

// WM_MOVE and WM_SIZE for what the change did.
LRESULT OnWindowPosChanged(HWND hWnd, const Window& w, const WINDOWPOS* wp)
{
    if (!wp) {
        return 0;
    }
    if (!(wp->flags & SWP_NOMOVE)) {
        SendMessageW(hWnd, WM_MOVE, 0, MAKELPARAM(w.client.left, w.client.top));
    }
    // The WM_MOVE handler may have destroyed the window, so it is looked up again; from here on
    // the reference w must not be used.
    const Window* after = Get(hWnd);
    if (after && !(wp->flags & SWP_NOSIZE)) {
        const WPARAM type = after->IsMinimized()   ? SIZE_MINIMIZED
                            : after->IsMaximized() ? SIZE_MAXIMIZED
                                                   : SIZE_RESTORED;
        SendMessageW(hWnd, WM_SIZE, type,
                     MAKELPARAM(after->client.right - after->client.left, after->client.bottom - after->client.top));
    }
    return 0;
}

// A child asks its parent first; the first answer other than 0 stands.
LRESULT OnMouseActivate(const Window& w, WPARAM wParam, LPARAM lParam)
{
    if (w.IsChild() && Get(w.parent)) {
        // A parent that leaves the message to this default asks its own parent in turn, so the
        // question climbs the chain of children.
        if (LRESULT r = SendMessageW(w.parent, WM_MOUSEACTIVATE, wParam, lParam)) {
            return r;
        }
    }
    return MA_ACTIVATE;
}

// An activated window not minimized takes the focus unless it is inside already.
LRESULT OnActivate(HWND hWnd, WPARAM wParam)
{
    // The low word is the activation state and the high word is nonzero for a minimized window.
    if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
        HWND focus = System()->focus;
        // NOLINTNEXTLINE(readability-suspicious-call-argument): hWnd is the parent asked about.
        if (!focus || (focus != hWnd && !IsChild(hWnd, focus))) {
            SetFocus(hWnd);
        }
    }
    return 0;
}

LRESULT OnCtlColor(HDC hdc)
{
    // Text background and brush use the same colour, so text blends into the filled control. The
    // brush belongs to the system and must not be deleted by the receiver.
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

}  // namespace

// Dispatches on the message; an unknown window or message gives 0. The window pointer is looked up
// once, before the switch, and a handler that sends messages can lose the window, so code after
// such a call has to look it up again.
LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = Get(hWnd);
    if (!w) {
        return 0;
    }
    switch (Msg) {
    case WM_NCCREATE:
        return OnNcCreate(hWnd, reinterpret_cast<const CREATESTRUCTW*>(lParam));
    case WM_NCCALCSIZE:
        return OnNcCalcSize(*w, reinterpret_cast<RECT*>(lParam));
    case WM_NCHITTEST:
        return detail::HitTest(*w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT:
        PaintNonClient(hWnd);
        return 0;
    case WM_NCACTIVATE:
        return OnNcActivate(*w);
    case WM_NCLBUTTONDOWN:
        return OnNcLButtonDown(hWnd, wParam, lParam);
    case WM_NCLBUTTONUP:
        return OnNcLButtonUp(hWnd, *w, wParam, lParam);
    case WM_RBUTTONUP:
        return OnRButtonUp(hWnd, lParam);
    case WM_NCRBUTTONUP:
        return OnNcRButtonUp(hWnd, wParam, lParam);
    case WM_CONTEXTMENU:
        return detail::DefaultContextMenu(hWnd, wParam, lParam);
    case WM_NCLBUTTONDBLCLK:
        return OnNcLButtonDblClk(hWnd, *w, wParam, lParam);
    case WM_SYSCOMMAND:
        return SysCommand(hWnd, wParam);
    case WM_CLOSE:
        return OnClose(hWnd);
    case WM_SYSKEYDOWN:
        return OnSysKeyDown(hWnd, wParam, lParam);
    case WM_SETTEXT:
        return OnSetText(hWnd, reinterpret_cast<LPCWSTR>(lParam));
    case WM_GETTEXT:
        return OnGetText(*w, wParam, reinterpret_cast<WCHAR*>(lParam));
    case WM_GETTEXTLENGTH:
        // The length is in UTF-16 units without the terminator, so a buffer for WM_GETTEXT needs
        // one more.
        return static_cast<LRESULT>(w->text.size());
    case WM_SETICON:
        return OnSetIcon(hWnd, *w, wParam, reinterpret_cast<HICON>(lParam));
    case WM_GETICON:
        return OnGetIcon(*w, wParam);
    case WM_QUERYDRAGICON:
        return 0;
    case WM_PAINT:
        return OnPaint(hWnd);
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND:
        return EraseBackground(hWnd, reinterpret_cast<HDC>(wParam));
    case WM_SHOWWINDOW:
        return OnShowWindow(hWnd, *w, static_cast<BOOL>(wParam), lParam);
    case WM_WINDOWPOSCHANGING:
        return OnWindowPosChanging(hWnd, *w, reinterpret_cast<WINDOWPOS*>(lParam));
    case WM_WINDOWPOSCHANGED:
        return OnWindowPosChanged(hWnd, *w, reinterpret_cast<const WINDOWPOS*>(lParam));
    case WM_MOUSEACTIVATE:
        return OnMouseActivate(*w, wParam, lParam);
    case WM_ACTIVATE:
        return OnActivate(hWnd, wParam);
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        return OnCtlColor(reinterpret_cast<HDC>(wParam));
    default:
        return 0;
    }
}
