#include "platform/afx/ViewSiteWindow.h"

#include "platform/win/base/WinBase.h"
#include "platform/win/gdi/Surface.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/user/WinUser.h"
#include "platform/win/user/WindowSystem.h"

namespace afx {
namespace {

constexpr const WCHAR* kInnerClass = WTEXT("VarnekEngineView");

class ViewSiteWindow final : public web::ViewSite {
public:
    explicit ViewSiteWindow(web::ViewEvents& events) : m_events(events) {}
    ~ViewSiteWindow() override;

    [[nodiscard]] bool Build(HWND view);

    HWND Window() const override { return m_hwnd; }
    display::WindowId WindowId() const override { return win::WindowIdOf(m_hwnd); }
    display::WindowId TopLevelId() const override
    {
        return m_hwnd ? win::WindowIdOf(::GetAncestor(m_hwnd, GA_ROOT)) : 0;
    }
    std::optional<web::ViewPlace> Placement() const override;
    void SetBounds(const RECT& rect) override;
    void FocusFromPage() override;
    void SetBackground(COLORREF colour) override;

private:
    static void RegisterInnerClass();
    static LRESULT CALLBACK InnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    web::ViewEvents& m_events;
    HWND m_hwnd = nullptr;
    HBRUSH m_hbrBackground = nullptr;
};

// Into whichever window system is installed now; a second registration
// into the same one fails harmlessly, and the creation below tells.
void ViewSiteWindow::RegisterInnerClass()
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &ViewSiteWindow::InnerProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kInnerClass;
    ::RegisterClassExW(&wc);
}

bool ViewSiteWindow::Build(HWND view)
{
    RegisterInnerClass();
    RECT client{};
    ::GetClientRect(view, &client);
    m_hwnd = ::CreateWindowExW(0, kInnerClass, WTEXT(""), WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom,
                               view, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (!m_hwnd)
        return false;
    // Messages of the creation itself need no engine.
    ::SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
}

ViewSiteWindow::~ViewSiteWindow()
{
    if (m_hbrBackground)
        ::DeleteObject(m_hbrBackground);
    if (!m_hwnd)
        return;
    // Ended while an ancestor is being destroyed (the view ends its engine
    // on its own WM_DESTROY), the window gets its WM_DESTROY only after the
    // site is gone, and must not find it then.
    ::SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
    ::DestroyWindow(m_hwnd);
}

// A child window shows only inside the client area of each window above it:
// the launcher's views are made larger than their windows on purpose, and
// what reaches past a window's client area must not cover its frame. The
// window system's surface target of the inner window gives both: its origin
// in the top-level window and that cut (the surface is the top-level
// window's rectangle).
std::optional<web::ViewPlace> ViewSiteWindow::Placement() const
{
    if (!m_hwnd || !::IsWindowVisible(m_hwnd))
        return std::nullopt;
    RECT inner{};
    const auto target = win::GetWindowSurface(m_hwnd, win::SurfaceArea::Window);
    if (!target || !::GetWindowRect(m_hwnd, &inner))
        return std::nullopt;
    const POINT o = target->origin;
    const RECT& c = target->clip;
    return web::ViewPlace{{o.x, o.y, o.x + inner.right - inner.left, o.y + inner.bottom - inner.top},
                          {c.left, c.top, c.right, c.bottom}};
}

void ViewSiteWindow::SetBounds(const RECT& rect)
{
    if (m_hwnd)
        ::MoveWindow(m_hwnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

void ViewSiteWindow::FocusFromPage()
{
    if (m_hwnd && ::GetFocus() != m_hwnd && ::GetActiveWindow() == ::GetAncestor(m_hwnd, GA_ROOT))
        ::SetFocus(m_hwnd);
}

void ViewSiteWindow::SetBackground(COLORREF colour)
{
    if (HBRUSH brush = ::CreateSolidBrush(colour)) {
        if (m_hbrBackground)
            ::DeleteObject(m_hbrBackground);
        m_hbrBackground = brush;
    }
    if (m_hwnd)
        ::InvalidateRect(m_hwnd, nullptr, TRUE);
}

LRESULT CALLBACK ViewSiteWindow::InnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* site = reinterpret_cast<ViewSiteWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (site) {
        switch (msg) {
        case WM_GETDLGCODE:
            // A page takes every key itself, arrows and Tab included, as a
            // browser window does in a dialog.
            return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
        case WM_SETFOCUS:
            site->m_events.ViewFocused();
            return 0;
        case WM_PAINT:
            // Painted, not erased: the view's parent may have drawn over
            // this window's place after the erase.
            if (site->m_hbrBackground) {
                PAINTSTRUCT ps{};
                if (HDC hdc = ::BeginPaint(hwnd, &ps)) {
                    ::FillRect(hdc, &ps.rcPaint, site->m_hbrBackground);
                    ::EndPaint(hwnd, &ps);
                }
                return 0;
            }
            break;
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            // Input dispatched to the page's window belongs to the page: the
            // backend's view takes the event it came from (the window system
            // tells the presenter so).
            return 0;
        case WM_WINDOWPOSCHANGED:
        case WM_SHOWWINDOW:
            site->m_events.ViewPlaced();
            break;
        case WM_DESTROY:
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            site->m_hwnd = nullptr;
            site->m_events.ViewGone();
            break;
        default:
            break;
        }
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

std::unique_ptr<web::ViewSite> MakeViewSite(HWND view, web::ViewEvents& events)
{
    auto site = std::make_unique<ViewSiteWindow>(events);
    if (!site->Build(view))
        return nullptr;
    return site;
}

}  // namespace afx
