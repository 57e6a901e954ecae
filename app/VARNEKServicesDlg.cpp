#include "app/VARNEKServicesDlg.h"

#include "app/AboutDlg.h"
#include "app/AboutItem.h"
#include "app/VARNEKGameDlg.h"
#include "app/WebHost.h"
#include "platform/afx/AfxGlobals.h"
#include "res/SkinGeometry.h"
#include "res/resource.h"

#include <algorithm>
#include <string_view>

namespace {

// The page's view ends at the window's bottom edge; the page inside is
// taller, so its lower part stays out of sight.
constexpr int kBrowserTop = skins::kServerListSkin.pageTop;
constexpr int kBrowserRight = 800;
constexpr int kBrowserBottom = 510;
constexpr LONG kPageWidth = 800;
constexpr LONG kPageHeight = 500;

}  // namespace

IMPLEMENT_DYNAMIC(CVARNEKServicesDlg, CDialogEx)

CVARNEKServicesDlg::CVARNEKServicesDlg(CWnd* pParent)
    : CNoBorderDlg(IDD_SERVERLIST, pParent),
      m_pGameDlg(nullptr),
      m_hIcon(::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_APP))),
      m_hbmClose(nullptr),
      m_hbmMinimize(nullptr)
{
}

CVARNEKServicesDlg::~CVARNEKServicesDlg()
{
    // Destroying our window destroys every game window we own before it, so
    // the game objects below are all windowless when they go.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    m_pGameDlg = nullptr;
    m_vecGameDlgs.clear();
    if (m_hbmClose != nullptr)
        ::DeleteObject(m_hbmClose);
    if (m_hbmMinimize != nullptr)
        ::DeleteObject(m_hbmMinimize);
}

BEGIN_MESSAGE_MAP(CVARNEKServicesDlg, CNoBorderDlg)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_CLOSE()
    ON_WM_LBUTTONDOWN()
    ON_BN_CLICKED(IDOK, &CVARNEKServicesDlg::OnBnClickedOk)
    ON_BN_CLICKED(IDCANCEL, &CVARNEKServicesDlg::OnBnClickedCancel)
    ON_MESSAGE(WM_REOPENGAME, &CVARNEKServicesDlg::OnReopenGame)
    ON_WM_ACTIVATE()
    ON_WM_ACTIVATEAPP()
    ON_WM_PARENTNOTIFY()
END_MESSAGE_MAP()

BOOL CVARNEKServicesDlg::OnInitDialog()
{
    CNoBorderDlg::OnInitDialog();

    AppendAboutItem(this);

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    InitSkinButtons();
    // Our owner, the main window, is hidden now, so this centres on the
    // work area.
    ApplySkinShape(IDB_SKIN_SERVERLIST);
    InitBrowser();
    return TRUE;
}

void CVARNEKServicesDlg::InitSkinButtons()
{
    const skins::Box& close = skins::kServerListSkin.close;
    const skins::Box& minimize = skins::kServerListSkin.minimize;
    m_hbmClose = SetSkinButton(IDOK, IDB_BUTTON_CLOSE, close.x, close.y, close.width, close.height);
    m_hbmMinimize =
        SetSkinButton(IDCANCEL, IDB_BUTTON_MINIMIZE, minimize.x, minimize.y, minimize.width, minimize.height);
}

void CVARNEKServicesDlg::InitBrowser()
{
    if (!PlaceBrowserControl(this, m_browser, kBrowserTop, kBrowserRight, kBrowserBottom))
        return;
    if (m_browser.m_pBrowserApp != nullptr) {
        m_browser.m_pBrowserApp->put_Width(kPageWidth);
        m_browser.m_pBrowserApp->put_Height(kPageHeight);
    }
    m_browser.m_pfnBeforeNavigate = &ServerListBeforeNavigate;
    m_browser.m_pHookContext = this;
    m_browser.m_strUrl = ServerListUrl();
    m_browser.Navigate2(m_browser.m_strUrl.c_str(), 0, nullptr, nullptr, nullptr, 0);
}

bool IsGameAddress(LPCWSTR pszAddress)
{
    if (pszAddress == nullptr)
        return false;
    const WStringView strAddress(pszAddress);
    constexpr WStringView kKeys[] = {WTEXT("seqid"), WTEXT("openid"), WTEXT("openkey"), WTEXT("platform")};
    return std::ranges::all_of(kKeys, [&](WStringView strKey) { return strAddress.find(strKey) != WStringView::npos; });
}

bool ServerListBeforeNavigate(LPCWSTR pszAddress, void* pContext)
{
    if (!IsGameAddress(pszAddress))
        return false;
    static_cast<CVARNEKServicesDlg*>(pContext)->OpenGameWindow(pszAddress);
    return true;
}

void CVARNEKServicesDlg::ReleaseGoneGameWindows()
{
    if (m_pGameDlg != nullptr && m_pGameDlg->GetSafeHwnd() == nullptr)
        m_pGameDlg = nullptr;
    std::erase_if(m_vecGameDlgs,
                  [](const std::unique_ptr<CVARNEKGameDlg>& pDlg) { return pDlg->GetSafeHwnd() == nullptr; });
}

void CVARNEKServicesDlg::OpenGameWindow(LPCWSTR pszAddress)
{
    if (pszAddress == nullptr)
        return;
    // The address may be ours (m_strGameUrl) or the engine's; keep a copy
    // before anything else runs.
    const WString strAddress(pszAddress);
    ReleaseGoneGameWindows();

    auto pNew = std::make_unique<CVARNEKGameDlg>();
    if (!pNew->Create(IDD_GAME, this))
        return;
    CVARNEKGameDlg* pGameDlg = pNew.get();
    m_vecGameDlgs.push_back(std::move(pNew));

    pGameDlg->m_browser.m_pfnBeforeNavigate = nullptr;
    pGameDlg->m_browser.m_pHookContext = nullptr;
    pGameDlg->m_browser.m_strUrl = strAddress;
    pGameDlg->m_browser.Navigate2(pGameDlg->m_browser.m_strUrl.c_str(), 0, nullptr, nullptr, nullptr, 0);
    pGameDlg->ShowWindow(SW_SHOW);
    m_pGameDlg = pGameDlg;
}

void CVARNEKServicesDlg::RunCloseSteps()
{
    if (CWnd* pOwner = GetParent()) {
        pOwner->ShowWindow(SW_SHOW);
        pOwner->ShowWindow(SW_RESTORE);
    }
    if (m_pGameDlg != nullptr) {
        if (m_pGameDlg->GetSafeHwnd() != nullptr)
            m_pGameDlg->DestroyWindow();
        m_pGameDlg = nullptr;
    }
    ShowWindow(SW_HIDE);
}

void CVARNEKServicesDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    // Owned by this window rather than the hidden main window, so that it
    // opens over the list and the list waits for it.
    if ((nID & 0xFFF0) == IDM_ABOUT) {
        CAboutDlg dlgAbout(this);
        dlgAbout.DoModal();
        return;
    }
    CNoBorderDlg::OnSysCommand(nID, lParam);
}

void CVARNEKServicesDlg::OnPaint() { PaintSkinOrIcon(IDB_SKIN_SERVERLIST, m_hIcon); }

HCURSOR CVARNEKServicesDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

void CVARNEKServicesDlg::OnClose()
{
    RunCloseSteps();
    // Posts IDCANCEL, whose handler leaves this window minimized.
    Default();
}

void CVARNEKServicesDlg::OnBnClickedOk() { RunCloseSteps(); }

void CVARNEKServicesDlg::OnBnClickedCancel() { ShowWindow(SW_SHOWMINIMIZED); }

LRESULT CVARNEKServicesDlg::OnReopenGame(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    // The game window that asked has already destroyed its own window.
    OpenGameWindow(m_strGameUrl.c_str());
    return 0;
}
