// CVARNEKServicesDlg: the server-list window. A skinned window showing the
// server-list page; a navigation of that page to a game address opens a game
// window on it instead, and a game window's reload request opens a fresh one.
// Its close button brings the main window back.
//
// Game windows: every game window object this window creates stays in
// m_vecGameDlgs, which owns it; m_pGameDlg only refers to the newest one
// and is null or an element of that list. An object whose window is gone
// (reloaded, or destroyed by the close steps) is deleted at the next safe
// point: when a game window is next opened, never while one of its own
// handlers can still be running. The rest are deleted after this window, and
// with it every game window it owns, is destroyed.
#pragma once

#include "browser/HtmlCtrl.h"
#include "skin/NoBorderDlg.h"

#include <memory>
#include <string>
#include <vector>

class CVARNEKGameDlg;

// Posted by a game window to its owner to have its game reopened on
// m_strGameUrl; both parameters 0, the handler returns 0.
#define WM_REOPENGAME (WM_USER + 100)

class CVARNEKServicesDlg : public CNoBorderDlg {
    DECLARE_DYNAMIC(CVARNEKServicesDlg)

public:
    CVARNEKServicesDlg(CWnd* pParent = nullptr);
    ~CVARNEKServicesDlg() override;

    // Creates a game window owned by this one, loads pszAddress in it, shows
    // it and makes it m_pGameDlg.
    void OpenGameWindow(LPCWSTR pszAddress);

    CVARNEKGameDlg* m_pGameDlg;
    WString m_strGameUrl;
    HICON m_hIcon;
    CHtmlCtrl m_browser;

protected:
    BOOL OnInitDialog() override;
    void InitBrowser();
    void InitSkinButtons();
    // Shows the main window again, destroys the newest game window and
    // hides this one.
    void RunCloseSteps();

    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnClose();
    afx_msg void OnBnClickedOk();
    afx_msg void OnBnClickedCancel();
    afx_msg LRESULT OnReopenGame(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void ReleaseGoneGameWindows();

    std::vector<std::unique_ptr<CVARNEKGameDlg>> m_vecGameDlgs;
    HBITMAP m_hbmClose;
    HBITMAP m_hbmMinimize;
};

// The server-list window's navigation hook: opens a game window and cancels
// the navigation when pszAddress is a game address. pContext is the
// server-list window.
bool ServerListBeforeNavigate(LPCWSTR pszAddress, void* pContext);

// True when pszAddress contains each of "seqid", "openid", "openkey" and
// "platform", case-sensitively, anywhere and in any order; null is not one.
bool IsGameAddress(LPCWSTR pszAddress);
