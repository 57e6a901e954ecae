#include "app/VARNEKDlg.h"

#include "app/AboutDlg.h"
#include "app/AboutItem.h"
#include "app/VARNEKServicesDlg.h"
#include "app/WebHost.h"
#include "platform/afx/AfxGlobals.h"
#include "res/SkinGeometry.h"
#include "res/resource.h"

#include <cstdlib>

namespace {

// Where the start page sits: its view reaches 10 rows below the window's
// bottom edge and the page inside is 10 rows taller still, so its lowest
// rows stay out of sight.
constexpr int kBrowserTop = skins::kLauncherSkin.pageTop;
constexpr int kBrowserRight = 800;
constexpr int kBrowserBottom = 520;
constexpr LONG kPageWidth = 800;
constexpr LONG kPageHeight = 400;

}  // namespace

CVARNEKDlg::CVARNEKDlg(CWnd* pParent)
    : CNoBorderDlg(IDD_LAUNCHER, pParent),
      m_hIcon(::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_APP))),
      m_pServerListDlg(nullptr),
      m_hbmClose(nullptr),
      m_hbmMinimize(nullptr)
{
}

CVARNEKDlg::~CVARNEKDlg()
{
    // The server-list window is owned by this one, so it goes first.
    delete m_pServerListDlg;
    m_pServerListDlg = nullptr;
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    if (m_hbmClose != nullptr)
        ::DeleteObject(m_hbmClose);
    if (m_hbmMinimize != nullptr)
        ::DeleteObject(m_hbmMinimize);
}

BEGIN_MESSAGE_MAP(CVARNEKDlg, CNoBorderDlg)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_LBUTTONDOWN()
    ON_BN_CLICKED(IDOK, &CVARNEKDlg::OnBnClickedOk)
    ON_BN_CLICKED(IDCANCEL, &CVARNEKDlg::OnBnClickedCancel)
    ON_WM_LBUTTONDBLCLK()
    ON_WM_ACTIVATE()
    ON_WM_SIZE()
    ON_WM_ACTIVATEAPP()
    ON_WM_CLOSE()
    ON_WM_ENABLE()
    ON_WM_SETFOCUS()
    ON_WM_SHOWWINDOW()
    ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL CVARNEKDlg::OnInitDialog()
{
    CNoBorderDlg::OnInitDialog();

    AppendAboutItem(this);

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    InitSkinButtons();
    ApplySkinShape(IDB_SKIN_LAUNCHER);
    InitBrowser();
    return TRUE;
}

void CVARNEKDlg::InitSkinButtons()
{
    const skins::Box& close = skins::kLauncherSkin.close;
    const skins::Box& minimize = skins::kLauncherSkin.minimize;
    m_hbmClose = SetSkinButton(IDOK, IDB_BUTTON_CLOSE, close.x, close.y, close.width, close.height);
    m_hbmMinimize =
        SetSkinButton(IDCANCEL, IDB_BUTTON_MINIMIZE, minimize.x, minimize.y, minimize.width, minimize.height);
}

void CVARNEKDlg::InitBrowser()
{
    if (!PlaceBrowserControl(this, m_browser, kBrowserTop, kBrowserRight, kBrowserBottom))
        return;
    if (m_browser.m_pBrowserApp != nullptr) {
        m_browser.m_pBrowserApp->put_Width(kPageWidth);
        m_browser.m_pBrowserApp->put_Height(kPageHeight);
    }
    m_browser.m_pfnBeforeNavigate = &LauncherBeforeNavigate;
    m_browser.m_pHookContext = this;
    m_browser.m_strUrl = StartPageUrl();
    m_browser.Navigate2(m_browser.m_strUrl.c_str(), 0, nullptr, nullptr, nullptr, 0);
}

bool LauncherBeforeNavigate(LPCWSTR pszAddress, void* pContext)
{
    if (pszAddress == nullptr)
        return false;
    if (ServerListUrl() != pszAddress)
        return false;
    static_cast<CVARNEKDlg*>(pContext)->OpenServerListWindow();
    return true;
}

void CVARNEKDlg::OpenServerListWindow()
{
    // Hidden first, so the new window centres on the work area, not over us.
    ShowWindow(SW_HIDE);
    // Deleting the old window object destroys its window and, before it,
    // every game window it owns.
    delete m_pServerListDlg;
    m_pServerListDlg = nullptr;
    m_pServerListDlg = new CVARNEKServicesDlg();
    m_pServerListDlg->Create(IDD_SERVERLIST, this);
    m_pServerListDlg->ShowWindow(SW_SHOW);
}

void CVARNEKDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    if ((nID & 0xFFF0) == IDM_ABOUT) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
        return;
    }
    CNoBorderDlg::OnSysCommand(nID, lParam);
}

void CVARNEKDlg::OnPaint() { PaintSkinOrIcon(IDB_SKIN_LAUNCHER, m_hIcon); }

HCURSOR CVARNEKDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

void CVARNEKDlg::OnBnClickedOk()
{
    // Ends the process at once: no window is closed or destroyed first.
    std::exit(0);
}

void CVARNEKDlg::OnBnClickedCancel() { ShowWindow(SW_MINIMIZE); }

void CVARNEKDlg::OnSize(UINT /*nType*/, int /*cx*/, int /*cy*/) { Default(); }

void CVARNEKDlg::OnClose() { Default(); }

void CVARNEKDlg::OnEnable(BOOL /*bEnable*/) { Default(); }

void CVARNEKDlg::OnTimer(UINT_PTR /*nIDEvent*/) { Default(); }
