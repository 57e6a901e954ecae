// System metrics, the work area and the one monitor, all derived from the
// presenter's screen so that a test's SetScreen changes every answer.

#include "platform/win/user/Metrics.h"

#include "platform/win/user/WindowSystemState.h"

using namespace win;

namespace {

// The single monitor's handle: any non-null value the caller cannot mistake
// for a window.
HMONITOR const kMonitor = reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(0x1001));

RECT ToRect(const display::Rect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

}  // namespace

int GetSystemMetrics(int nIndex)
{
    WindowSystemState* sys = System();
    if (!sys) {
        return 0;
    }
    const display::Rect screen = sys->presenter.ScreenRect();
    const display::Rect work = sys->presenter.WorkArea();
    using namespace win::metrics;
    switch (nIndex) {
    case SM_CXSCREEN:
        return screen.Width();
    case SM_CYSCREEN:
        return screen.Height();
    case SM_CXFULLSCREEN:
        return work.Width();
    case SM_CYFULLSCREEN:
        return work.Height() - kCaption;
    case SM_CXMAXTRACK:
        return screen.Width() + 2 * kSizingFrame;
    case SM_CYMAXTRACK:
        return screen.Height() + 2 * kSizingFrame;
    case SM_CXMAXIMIZED:
        return work.Width();
    case SM_CYMAXIMIZED:
        return work.Height();
    case SM_CYCAPTION:
        return kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return kBorder;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return kFixedFrame;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return kSizingFrame;
    case SM_CXPADDEDBORDER:
        return 0;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return kCaptionButton;
    case SM_CXICON:
    case SM_CYICON:
        return kIcon;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return kSmallIcon;
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return kCursor;
    case SM_CXMIN:
        return kMinTrackWidth;
    case SM_CYMIN:
        return kMinTrackHeight;
    case SM_CXMINIMIZED:
        return kMinimizedWidth;
    case SM_CYMINIMIZED:
        return kMinimizedHeight;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return kDoubleClickSize;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return 17;
    case SM_CYMENU:
        return 20;
    default:
        return 0;
    }
}

BOOL SystemParametersInfoW(UINT uiAction, UINT, LPVOID pvParam, UINT)
{
    WindowSystemState* sys = System();
    if (!sys || uiAction != SPI_GETWORKAREA || !pvParam) {
        return FALSE;
    }
    *static_cast<RECT*>(pvParam) = ToRect(sys->presenter.WorkArea());
    return TRUE;
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD dwFlags)
{
    if (!System()) {
        return nullptr;
    }
    if (!IsWindow(hwnd) && dwFlags == MONITOR_DEFAULTTONULL) {
        return nullptr;
    }
    return kMonitor;
}

BOOL GetMonitorInfoW(HMONITOR hMonitor, MONITORINFO* lpmi)
{
    WindowSystemState* sys = System();
    if (!sys || hMonitor != kMonitor || !lpmi || lpmi->cbSize < sizeof(MONITORINFO)) {
        return FALSE;
    }
    lpmi->rcMonitor = ToRect(sys->presenter.ScreenRect());
    lpmi->rcWork = ToRect(sys->presenter.WorkArea());
    lpmi->dwFlags = MONITORINFOF_PRIMARY;
    return TRUE;
}
