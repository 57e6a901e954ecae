#include "app/VARNEKGameDlg.h"

#include "app/VARNEKServicesDlg.h"
#include "platform/afx/AfxGlobals.h"
#include "res/resource.h"

#include <algorithm>

namespace {

constexpr int kMaxWidth = 1024;
constexpr int kMaxHeight = 780;
// The browser reaches past the right edge by this much even at its least
// width, so its own border never shows.
constexpr int kExtraWidth = 20;

}  // namespace

CSize GameBrowserSize(int cx, int cy) { return CSize(std::max(cx, kMaxWidth) + kExtraWidth, std::max(cy, kMaxHeight)); }

CVARNEKGameDlg::CVARNEKGameDlg()
    : CDialogEx(IDD_GAME, nullptr),
      m_hIcon(::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_APP))),
      m_bLaidOut(false),
      m_bFullScreen(false),
      m_dwStyleBeforeFullScreen(0)
{
}

CVARNEKGameDlg::~CVARNEKGameDlg() = default;

BEGIN_MESSAGE_MAP(CVARNEKGameDlg, CDialogEx)
    ON_WM_SYSCOMMAND()
    ON_WM_SIZING()
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_ACTIVATE()
    ON_MESSAGE(WM_HTMLFULLSCREEN, &CVARNEKGameDlg::OnHtmlFullScreen)
END_MESSAGE_MAP()

BOOL CVARNEKGameDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    SetInitialGeometry();
    return TRUE;
}

void CVARNEKGameDlg::SetInitialGeometry()
{
    const int cx = std::min(::GetSystemMetrics(SM_CXFULLSCREEN), kMaxWidth);
    const int cy = std::min(::GetSystemMetrics(SM_CYFULLSCREEN), kMaxHeight);
    PlaceBrowserControl(this, m_browser, 0, cx, cy);
    SetWindowPos(&CWnd::wndTop, 0, 0, cx, cy, 0);
    CenterWindow();
    LayoutBrowser();
    m_bLaidOut = true;
}

void CVARNEKGameDlg::LayoutBrowser()
{
    CWnd* pBrowserWnd = GetDlgItem(-1);
    if (pBrowserWnd == nullptr)
        return;
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    CSize size = GameBrowserSize(rcWindow.Width(), rcWindow.Height());
    if (m_bFullScreen) {
        // The page shows at the monitor's size, nothing of it cut off.
        CRect rcClient;
        GetClientRect(&rcClient);
        size = rcClient.Size();
    }
    if (m_browser.m_pBrowserApp != nullptr) {
        m_browser.m_pBrowserApp->put_Width(size.cx);
        m_browser.m_pBrowserApp->put_Height(size.cy);
    }
    pBrowserWnd->MoveWindow(0, 0, size.cx, size.cy, TRUE);
}

BOOL CVARNEKGameDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        switch (pMsg->wParam) {
        case VK_RETURN:
            return FALSE;
        case VK_ESCAPE:
            EndFullScreen();
            return TRUE;
        case VK_F11:
            if (!m_bFullScreen)
                break;
            EndFullScreen();
            return TRUE;
        case VK_F5:
            // The window is gone when this returns; consuming the key keeps
            // it from being dispatched to it.
            ReloadGame();
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
}

CVARNEKServicesDlg* CVARNEKGameDlg::GetServerListDlg() const
{
    return DYNAMIC_DOWNCAST(CVARNEKServicesDlg, GetParent());
}

void CVARNEKGameDlg::ReloadGame()
{
    if (CVARNEKServicesDlg* pOwner = GetServerListDlg()) {
        pOwner->m_strGameUrl = m_browser.m_strUrl;
        pOwner->PostMessage(WM_REOPENGAME, 0, 0);
    }
    DestroyWindow();
}

void CVARNEKGameDlg::OnSizing(UINT fwSide, LPRECT pRect)
{
    CDialogEx::OnSizing(fwSide, pRect);
    LayoutBrowser();
}

void CVARNEKGameDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    // The desktop gave the window another size: full screen is over.
    if (m_bFullScreen && nType != SIZE_MINIMIZED) {
        CRect rcWindow;
        GetWindowRect(&rcWindow);
        MONITORINFO mi{};
        mi.cbSize = sizeof mi;
        if (::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &mi) &&
            rcWindow != CRect(mi.rcMonitor)) {
            EndFullScreen();
            return;
        }
    }
    if (m_bLaidOut)
        LayoutBrowser();
}

void CVARNEKGameDlg::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CDialogEx::OnActivate(nState, pWndOther, bMinimized);
    if (m_bLaidOut)
        LayoutBrowser();
    UpdateWindow();
}

void CVARNEKGameDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    // The About command has no meaning here and the menu carries no item
    // for it.
    if ((nID & 0xFFF0) == IDM_ABOUT)
        return;
    // Restore is how the desktop ends full screen; a maximize starts from
    // the window's own rectangle.
    if (m_bFullScreen && !IsIconic() && ((nID & 0xFFF0) == SC_RESTORE || (nID & 0xFFF0) == SC_MAXIMIZE)) {
        EndFullScreen();
        if ((nID & 0xFFF0) == SC_RESTORE)
            return;
    }
    CDialogEx::OnSysCommand(nID, lParam);
}

LRESULT CVARNEKGameDlg::OnHtmlFullScreen(WPARAM wParam, LPARAM)
{
    switch (wParam) {
    case HTMLFULLSCREEN_QUERY:
        return TRUE;
    case HTMLFULLSCREEN_ENTER:
        return EnterFullScreen() ? TRUE : FALSE;
    case HTMLFULLSCREEN_LEAVE:
        LeaveFullScreen();
        return TRUE;
    default:
        return FALSE;
    }
}

bool CVARNEKGameDlg::EnterFullScreen()
{
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (m_bFullScreen || IsIconic() || !::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &mi))
        return false;
    GetWindowRect(&m_rcBeforeFullScreen);
    m_dwStyleBeforeFullScreen = GetStyle();
    m_bFullScreen = true;
    ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, m_dwStyleBeforeFullScreen & ~(WS_CAPTION | WS_THICKFRAME));
    const CRect rcMonitor(mi.rcMonitor);
    SetWindowPos(&CWnd::wndTop, rcMonitor.left, rcMonitor.top, rcMonitor.Width(), rcMonitor.Height(), SWP_FRAMECHANGED);
    LayoutBrowser();
    return true;
}

void CVARNEKGameDlg::LeaveFullScreen()
{
    if (!m_bFullScreen)
        return;
    m_bFullScreen = false;
    ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, m_dwStyleBeforeFullScreen);
    SetWindowPos(nullptr, m_rcBeforeFullScreen.left, m_rcBeforeFullScreen.top, m_rcBeforeFullScreen.Width(),
                 m_rcBeforeFullScreen.Height(), SWP_NOZORDER | SWP_FRAMECHANGED);
    LayoutBrowser();
}

void CVARNEKGameDlg::EndFullScreen()
{
    if (!m_bFullScreen)
        return;
    // The window first, so no page can stay in full screen in a window
    // that has left it; the page's own leave then finds nothing to do.
    LeaveFullScreen();
    m_browser.ExitFullScreen();
}

void CVARNEKGameDlg::OnClose()
{
    if (CVARNEKServicesDlg* pOwner = GetServerListDlg())
        pOwner->m_pGameDlg = nullptr;
    // The window stays, hidden, until its server list goes, but nothing can
    // show it again: its page goes now, so a closed game neither talks to
    // the game server nor plays, and gives back what it held.
    m_browser.DestroyWindow();
    // Posts IDCANCEL; the framework's cancel handling hides this window.
    CDialogEx::OnClose();
}
