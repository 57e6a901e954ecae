/*
 * Stands in for minimized top-level windows when the presenter does not show them, with a small
 * popup bar at the bottom of the monitor's work area. UpdateMinimizedTitleBar compares what a
 * window needs with the records in minimizedBars and makes or removes its bar. A bar keeps no copy
 * of title or icon; it finds its window through the record each time it paints or is clicked. A
 * click posts SC_RESTORE to that window, and a context menu request opens its system menu. The
 * window class has to be registered before the first bar is made.
 */
#include "platform/win/user/MinimizedTitleBar.h"

#include "platform/win/gdi/ScopedGdi.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/user/Metrics.h"
#include "platform/win/user/WindowSystemState.h"

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace win;
using win::detail::Get;

namespace {

constexpr char16_t kClassName[] = u"MinimizedTitleBar";
// Between two bars of a row, so that they read as two.
constexpr int kGap = 2;
constexpr int kIconLeft = 4;
// 4 + 16 + 4 = 24 pixels from the left edge.
constexpr int kTextLeft = kIconLeft + metrics::kSmallIcon + 4;
constexpr COLORREF kFace = RGB(191, 205, 219);
constexpr COLORREF kEdge = RGB(112, 128, 144);
constexpr COLORREF kText = RGB(32, 32, 32);

LRESULT CALLBACK BarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Told by the window procedure, so that a bar is never given a bar of its own.
bool IsBar(const Window& w) { return w.cls && w.cls->proc == &BarProc; }

// Yields end() when there is no record. The iterator holds only until minimizedBars changes, so
// look it up again after any call that may create or destroy a bar.
std::vector<MinimizedBar>::iterator RecordOfWindow(HWND window)
{
    auto& bars = System()->minimizedBars;
    return std::find_if(bars.begin(), bars.end(), [window](const MinimizedBar& b) { return b.window == window; });
}

// A record whose bar is still being created has a null handle and is not found here.
std::vector<MinimizedBar>::iterator RecordOfBar(HWND bar)
{
    auto& bars = System()->minimizedBars;
    return std::find_if(bars.begin(), bars.end(), [bar](const MinimizedBar& b) { return b.bar && b.bar == bar; });
}

bool WantsBar(const Window& w)
{
    return detail::IsTopLevel(w) && !IsBar(w) && w.IsVisibleFlag() && w.IsMinimized() && !w.destroying &&
           !System()->presenter.ShowsMinimizedWindows();
}

// The lowest place in the row of `monitor` that no other bar holds.
int FreeSlot(std::size_t monitor)
{
    // Bars keep their slot when others go, and a gap is filled first: with 0 and 2 taken the
    // result is 1.
    std::vector<int> taken;
    for (const MinimizedBar& b : System()->minimizedBars) {
        if (b.monitor == monitor) {
            taken.push_back(b.slot);
        }
    }
    int slot = 0;
    while (std::find(taken.begin(), taken.end(), slot) != taken.end()) {
        ++slot;
    }
    return slot;
}

// Slots run from left to right, and full rows stack upwards. The gap is added to the width because
// the last bar of a row needs none after it: 322 pixels hold two bars, as 324 / 162 = 2. In a work
// area from 0,0 to 1920,1080 a row holds 11, so slot 12 is the second bar of the second row, with
// left 162, top 1022 and bottom 1050. A very narrow area still gets one bar per row.
RECT SlotRect(const display::Rect& work, int slot)
{
    const int pitch = metrics::kMinimizedWidth + kGap;
    const int perRow = std::max(1, (work.Width() + kGap) / pitch);
    const int left = work.left + (slot % perRow) * pitch;
    const int bottom = work.bottom - (slot / perRow) * (metrics::kMinimizedHeight + kGap);
    return {left, bottom - metrics::kMinimizedHeight, left + metrics::kMinimizedWidth, bottom};
}

// The window must exist and have no record yet, which UpdateMinimizedTitleBar checks before the
// call.
void MakeBar(HWND window)
{
    WindowSystemState* sys = System();
    Window* w = Get(window);
    // A minimized window belongs to the monitor it comes back to.
    const std::size_t monitor = detail::MonitorIndexOf(w->restoreRect);
    const int slot = FreeSlot(monitor);
    const std::vector<display::Monitor> monitors = detail::Monitors();
    const RECT r = SlotRect(monitors[std::min(monitor, monitors.size() - 1)].workArea, slot);
    // Entered before the bar exists, so that whatever its creation sets off
    // does not make a second one.
    sys->minimizedBars.push_back({window, nullptr, monitor, slot});
    // Untitled: the bar draws its window's title, but is not that window
    // to anything that lists windows by their titles.
    HWND bar = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClassName, u"", WS_POPUP, r.left, r.top,
                               r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    // Looked up afresh, because creating the bar may have changed the list and ended earlier
    // iterators.
    auto it = RecordOfWindow(window);
    if (it == sys->minimizedBars.end()) {
        // The window went or was restored meanwhile.
        if (bar) {
            DestroyWindow(bar);
        }
        return;
    }
    // Taking the record back frees the slot and lets a later update try again.
    if (!bar) {
        sys->minimizedBars.erase(it);
        return;
    }
    // Only from here on can RecordOfBar lead from the bar to its window, so this comes before the
    // bar is shown and painted.
    it->bar = bar;
    sys->presenter.WindowIsDesktopPart(WindowIdOf(bar));
    ShowWindow(bar, SW_SHOWNOACTIVATE);
}

// The record goes first, so that WM_NCDESTROY finds none and does not erase it a second time. The
// handle is copied out because the erase ends the iterator. A null bar means MakeBar is still at
// work; it will notice that the record is gone and destroy the bar itself.
void RemoveBar(std::vector<MinimizedBar>::iterator it)
{
    const HWND bar = it->bar;
    System()->minimizedBars.erase(it);
    if (bar) {
        DestroyWindow(bar);
    }
}

// The icon drawn at its own size over the face, then each pixel of the
// small icon the mean of the pixels it covers; nothing when the icon
// cannot be had.
void PaintIcon(HDC hdc, HICON icon, int x, int y)
{
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) {
        return;
    }
    BITMAP bm{};
    const bool sized = GetObjectW(info.hbmColor, sizeof bm, &bm) != 0;
    // GetIconInfo hands out bitmaps that the caller owns, so both are deleted on every path, once
    // the size has been read.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    const int width = bm.bmWidth;
    const int height = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
    if (!sized || width <= 0 || height <= 0) {
        return;
    }
    auto dib = [hdc](int cx, int cy, std::uint32_t*& bits) {
        BITMAPINFO bmi{};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = cx;
        // A negative height puts the top row first, so that pixel x, y is at y * width + x.
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        void* p = nullptr;
        HBITMAP b = CreateDIBSection(hdc, &bmi, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<std::uint32_t*>(p);
        return b;
    };
    constexpr int kSize = metrics::kSmallIcon;
    std::uint32_t* big = nullptr;
    std::uint32_t* small = nullptr;
    // The order of these declarations matters: they are undone in reverse, the selection before
    // the bitmaps and the bitmaps before the device context.
    const gdi::ScopedDc memory(CreateCompatibleDC(hdc));
    HDC dc = memory.get();
    const gdi::ScopedObject<HBITMAP> bigBitmap(dc ? dib(width, height, big) : nullptr);
    const gdi::ScopedObject<HBITMAP> smallBitmap(dc ? dib(kSize, kSize, small) : nullptr);
    if (bigBitmap && smallBitmap && big && small) {
        const gdi::ScopedSelection selection(dc, bigBitmap.get());
        // The pixels hold red in the high place, 0xRRGGBB, while a COLORREF holds it in the low
        // one, so the face colour is put together anew as 0xBFCDDB.
        const std::uint32_t face = (GetRValue(kFace) << 16) | (GetGValue(kFace) << 8) | GetBValue(kFace);
        std::fill(big, big + static_cast<std::size_t>(width) * height, face);
        if (DrawIcon(dc, 0, 0, icon)) {
            for (int sy = 0; sy < kSize; ++sy) {
                for (int sx = 0; sx < kSize; ++sx) {
                    // For a 32 pixel icon, column 3 covers source columns 6 and 7, so each result
                    // is the mean of four pixels. An icon smaller than 16 pixels would give empty
                    // ranges; the max makes each at least one pixel wide and high, which also
                    // keeps n from being 0.
                    const int x0 = sx * width / kSize;
                    const int x1 = std::max(x0 + 1, (sx + 1) * width / kSize);
                    const int y0 = sy * height / kSize;
                    const int y1 = std::max(y0 + 1, (sy + 1) * height / kSize);
                    unsigned sum[3] = {};
                    for (int by = y0; by < y1; ++by) {
                        for (int bx = x0; bx < x1; ++bx) {
                            const std::uint32_t v = big[static_cast<std::size_t>(by) * width + bx];
                            sum[0] += v & 0xFF;
                            sum[1] += (v >> 8) & 0xFF;
                            sum[2] += (v >> 16) & 0xFF;
                        }
                    }
                    const unsigned n = static_cast<unsigned>((x1 - x0) * (y1 - y0));
                    small[sy * kSize + sx] = (sum[0] / n) | ((sum[1] / n) << 8) | ((sum[2] / n) << 16);
                }
            }
            // Takes the big bitmap's place in the device context, so that the copy below reads the
            // small one.
            SelectObject(dc, smallBitmap.get());
            BitBlt(hdc, x, y, kSize, kSize, dc, 0, 0, SRCCOPY);
        }
    }
}

// BeginPaint and EndPaint run even when the window is gone; without them the bar would stay in
// need of painting and WM_PAINT would keep coming.
void Paint(HWND bar)
{
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(bar, &ps);
    auto it = RecordOfBar(bar);
    const Window* target = it != System()->minimizedBars.end() ? Get(it->window) : nullptr;
    if (hdc && target) {
        RECT box{};
        GetClientRect(bar, &box);
        {
            const gdi::ScopedObject<HBRUSH> edge(CreateSolidBrush(kEdge));
            const gdi::ScopedObject<HBRUSH> face(CreateSolidBrush(kFace));
            // The edge colour fills the whole bar and the face all but the outer pixel, which
            // leaves a one pixel line around it.
            FillRect(hdc, &box, edge.get());
            RECT inner = box;
            InflateRect(&inner, -metrics::kBorder, -metrics::kBorder);
            FillRect(hdc, &inner, face.get());
        }
        PaintIcon(hdc, target->iconSmall ? target->iconSmall : target->iconBig, kIconLeft,
                  (box.bottom - metrics::kSmallIcon) / 2);
        // On a bar 160 wide the title runs from 24 to 156, with the icon's left margin repeated on
        // the right.
        RECT title{kTextLeft, 0, box.right - kIconLeft, box.bottom};
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, kText);
        DrawTextW(hdc, target->text.c_str(), static_cast<int>(target->text.size()), &title,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    EndPaint(bar, &ps);
}

LRESULT CALLBACK BarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
        // With the capture, the release comes here even when the pointer has left the bar; it then
        // fails the test against the client area and nothing is restored.
        SetCapture(hwnd);
        return 0;
    case WM_LBUTTONUP: {
        // A click: pressed and let go on the bar. Acting on the press would
        // hand the release to whatever the restored window puts under it.
        if (GetCapture() != hwnd) {
            return 0;
        }
        ReleaseCapture();
        RECT box{};
        GetClientRect(hwnd, &box);
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        HWND target = detail::MinimizedTitleBarTarget(hwnd);
        if (target && PtInRect(&box, p)) {
            // The button message has client coordinates, which the test above needs, while
            // WM_SYSCOMMAND carries screen coordinates.
            POINT screen = p;
            ClientToScreen(hwnd, &screen);
            // Posted, not sent: restoring the window removes this bar, which should not happen
            // while its own procedure is still running.
            PostMessageW(target, WM_SYSCOMMAND, SC_RESTORE, MAKELPARAM(screen.x, screen.y));
        }
        return 0;
    }
    // Here lParam is already in screen coordinates and is passed on unconverted.
    case WM_CONTEXTMENU:
        // Only from the mouse: the bar never has the keyboard.
        if (HWND target = detail::MinimizedTitleBarTarget(hwnd)) {
            // NOLINTNEXTLINE(readability-suspicious-call-argument): the menu is the target's, over the bar.
            detail::OpenSystemMenu(target, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, hwnd);
        }
        return 0;
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the paint covers every pixel
    case WM_NCDESTROY:
        // Destroyed from outside (the window system uninstalled): forgotten.
        if (auto it = RecordOfBar(hwnd); it != System()->minimizedBars.end()) {
            System()->minimizedBars.erase(it);
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

namespace win::detail {

void RegisterMinimizedTitleBarClass()
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &BarProc;
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);
}

// Call this after any change to whether a window is visible, minimized or being destroyed. Calling
// it again without a change does nothing. A call made while the bar is being created finds the
// record already entered, and so makes no second bar.
void UpdateMinimizedTitleBar(HWND hwnd)
{
    WindowSystemState* sys = System();
    const Window* w = Get(hwnd);
    if (!sys || !w || IsBar(*w)) {
        return;
    }
    const bool wants = WantsBar(*w);
    auto it = RecordOfWindow(hwnd);
    const bool has = it != sys->minimizedBars.end();
    if (wants && !has) {
        MakeBar(hwnd);
    } else if (!wants && has) {
        RemoveBar(it);
    }
}

// For a change of title or icon: the bar reads both when it paints, so marking it for painting is
// enough. A bar still being created is passed over, as its first paint will show the new state.
void RepaintMinimizedTitleBar(HWND hwnd)
{
    WindowSystemState* sys = System();
    if (!sys) {
        return;
    }
    if (auto it = RecordOfWindow(hwnd); it != sys->minimizedBars.end() && it->bar) {
        InvalidateRect(it->bar, nullptr, TRUE);
    }
}

// Null for a window that is not a bar and for a bar whose window no longer exists.
HWND MinimizedTitleBarTarget(HWND hwnd)
{
    WindowSystemState* sys = System();
    if (!sys || !hwnd) {
        return nullptr;
    }
    auto it = RecordOfBar(hwnd);
    return it != sys->minimizedBars.end() && Get(it->window) ? it->window : nullptr;
}

}  // namespace win::detail
