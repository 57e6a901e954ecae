// System metrics, the work area and the monitors, all derived from the
// presenter's screen and monitors so that a test's SetScreen changes every
// answer. The system metrics are the primary monitor's; a window's monitor
// is the one it overlaps most, else the nearest.

#include "platform/win/user/Metrics.h"

#include "platform/win/user/WindowSystemState.h"

#include <algorithm>

using namespace win;

namespace {

// The primary monitor's handle, the others' following it: values the
// caller cannot mistake for a window.
HMONITOR const kMonitor = reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(0x1001));

RECT ToRect(const display::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

// Gives 0 both for an index not listed here and when there is no window system, so a caller cannot
// tell these from a metric that is 0.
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
        // The client height of a maximized window: a work area 1040 high less the 23 of the
        // caption gives 1017.
        return work.Height() - kCaption;
    case SM_CXMAXTRACK:
        // Room for a sizing frame beyond both edges: a screen 1920 wide gives 1920 + 2 * 4 = 1928.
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

// Only the work area query is answered, with the presenter's own work area; any other action fails
// and leaves the caller's buffer untouched.
BOOL SystemParametersInfoW(UINT uiAction, UINT, LPVOID pvParam, UINT)
{
    WindowSystemState* sys = System();
    if (!sys || uiAction != SPI_GETWORKAREA || !pvParam) {
        return FALSE;
    }
    *static_cast<RECT*>(pvParam) = ToRect(sys->presenter.WorkArea());
    return TRUE;
}

namespace win::detail {

// Never empty: a presenter that lists no monitors yields one made of its screen and work area.
// WorkAreaOf and MonitorIndexOf rely on this when they take the front or index 0. System() must
// not be null.
std::vector<display::Monitor> Monitors()
{
    std::vector<display::Monitor> monitors = System()->presenter.Monitors();
    if (monitors.empty()) {
        monitors.push_back({System()->presenter.ScreenRect(), System()->presenter.WorkArea()});
    }
    return monitors;
}

std::size_t MonitorIndexOf(const RECT& r)
{
    const std::vector<display::Monitor> monitors = Monitors();
    std::size_t best = 0;
    // Below any real area, so the first monitor is always taken as the starting choice and the
    // distance of later ones has something to be compared with.
    long bestArea = -1;
    long bestDistance = 0;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const display::Rect& m = monitors[i].screen;
        // The overlap, cut off at 0 when the two are apart. A window from 1800 to 2200 overlaps a
        // monitor 0 to 1920 by 120 and its neighbour 1920 to 3840 by 280, so with equal heights
        // the neighbour wins.
        const long w = std::max(0L, std::min<long>(r.right, m.right) - std::max<long>(r.left, m.left));
        const long h = std::max(0L, std::min<long>(r.bottom, m.bottom) - std::max<long>(r.top, m.top));
        // Outside every monitor: the nearest one, by the gap to its edges.
        const long dx = std::max({0L, static_cast<long>(m.left) - r.right, static_cast<long>(r.left) - m.right});
        const long dy = std::max({0L, static_cast<long>(m.top) - r.bottom, static_cast<long>(r.top) - m.bottom});
        const long area = w * h;
        const long distance = dx * dx + dy * dy;
        // Distance decides only while nothing overlaps. For a window starting at x = 4000, level
        // with both of those monitors, the gaps are 2080 and 160, so the second is chosen. Equal
        // overlaps keep the lower index.
        if (area > bestArea || (area == 0 && bestArea == 0 && distance < bestDistance)) {
            best = i;
            bestArea = area;
            bestDistance = distance;
        }
    }
    return best;
}

// An unknown window gets the first monitor's work area, so callers always have a usable rectangle.
display::Rect WorkAreaOf(HWND hwnd)
{
    Window* w = Get(hwnd);
    const std::vector<display::Monitor> monitors = Monitors();
    if (!w) {
        return monitors.front().workArea;
    }
    // A minimized window belongs where it comes back to.
    const RECT r = w->IsMinimized() ? w->restoreRect : ScreenRectOf(*w);
    return monitors[MonitorIndexOf(r)].workArea;
}

}  // namespace win::detail

namespace {

// A handle is only the monitor's position in the list, index 2 being 0x1003. It keeps no link to a
// particular monitor: after the list changes, it names whichever one is at that position.
HMONITOR MonitorHandle(std::size_t index)
{
    return reinterpret_cast<HMONITOR>(reinterpret_cast<std::uintptr_t>(kMonitor) + index);
}

}  // namespace

HMONITOR MonitorFromWindow(HWND hwnd, DWORD dwFlags)
{
    if (!System()) {
        return nullptr;
    }
    win::Window* w = win::detail::Get(hwnd);
    if (!w) {
        // Without a window there is nothing to be nearest to, so both other flags give the first
        // monitor.
        return dwFlags == MONITOR_DEFAULTTONULL ? nullptr : MonitorHandle(0);
    }
    const RECT r = w->IsMinimized() ? w->restoreRect : win::detail::ScreenRectOf(*w);
    const std::vector<display::Monitor> monitors = win::detail::Monitors();
    const std::size_t index = win::detail::MonitorIndexOf(r);
    const display::Rect& m = monitors[index].screen;
    // MonitorIndexOf always names some monitor, so whether the window really touches it is tested
    // here. Sharing only an edge does not count: a window whose left equals the monitor's right is
    // outside.
    const bool inside = r.left < m.right && r.right > m.left && r.top < m.bottom && r.bottom > m.top;
    if (!inside && dwFlags != MONITOR_DEFAULTTONEAREST) {
        return dwFlags == MONITOR_DEFAULTTOPRIMARY ? MonitorHandle(0) : nullptr;
    }
    return MonitorHandle(index);
}

BOOL GetMonitorInfoW(HMONITOR hMonitor, MONITORINFO* lpmi)
{
    WindowSystemState* sys = System();
    // The caller must fill in cbSize first; a structure left at 0 is refused.
    if (!sys || !lpmi || lpmi->cbSize < sizeof(MONITORINFO)) {
        return FALSE;
    }
    const std::vector<display::Monitor> monitors = win::detail::Monitors();
    // The reverse of MonitorHandle. The subtraction is unsigned, so a handle below kMonitor, null
    // included, would wrap to a huge index; the test below refuses it, as it does an index past
    // the end.
    const auto index = reinterpret_cast<std::uintptr_t>(hMonitor) - reinterpret_cast<std::uintptr_t>(kMonitor);
    if (reinterpret_cast<std::uintptr_t>(hMonitor) < reinterpret_cast<std::uintptr_t>(kMonitor) ||
        index >= monitors.size()) {
        return FALSE;
    }
    lpmi->rcMonitor = ToRect(monitors[index].screen);
    lpmi->rcWork = ToRect(monitors[index].workArea);
    // The first monitor in the presenter's list counts as the primary, in agreement with
    // MonitorHandle(0).
    lpmi->dwFlags = index == 0 ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}
