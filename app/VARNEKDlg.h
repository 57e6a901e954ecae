// CVARNEKDlg: the main launcher window. A skinned window showing the start
// page over its lower part; when that page navigates to exactly the
// server-list address the window hides itself and opens a fresh server-list
// window in its place. Its close button ends the process; its minimize
// button and the system's Close minimize it.
//
// It owns the server-list window object it created last (m_pServerListDlg)
// and is the owner of that window in the platform's sense.
#pragma once

#include "browser/HtmlCtrl.h"
#include "skin/NoBorderDlg.h"

class CVARNEKServicesDlg;

class CVARNEKDlg : public CNoBorderDlg {
public:
    CVARNEKDlg(CWnd* pParent = nullptr);
    ~CVARNEKDlg() override;

    // Hides this window and replaces the server-list window by a new one.
    void OpenServerListWindow();

    HICON m_hIcon;
    CHtmlCtrl m_browser;
    CVARNEKServicesDlg* m_pServerListDlg;

protected:
    BOOL OnInitDialog() override;
    void InitBrowser();
    void InitSkinButtons();

    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnBnClickedOk();
    afx_msg void OnBnClickedCancel();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    // The button pictures, in use by their buttons until the window is gone.
    HBITMAP m_hbmClose;
    HBITMAP m_hbmMinimize;
};

// The main window's navigation hook: opens the server-list window and
// cancels the navigation when pszAddress is exactly the server-list address.
// pContext is the main window.
bool LauncherBeforeNavigate(LPCWSTR pszAddress, void* pContext);
