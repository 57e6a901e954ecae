// CVARNEKGameDlg: the game window. A captioned, resizable window whose
// client area is taken by a browser kept at least 1044 x 780 and always
// wider and taller than the client area, so a small window shows the page
// clipped rather than shrunk. F5 hands the game's address back to the owner,
// the server-list window, for a fresh game window, and destroys this one's
// window; closing the window hides it and ends its page (the browser
// control's window goes with its engine).
//
// A page may fill the screen: the window then covers its monitor without
// caption or frame, the browser exactly over it; the page's own exit, F11,
// Esc or the desktop's restore brings back the rectangle and the style the
// window had, and the usual layout.
//
// The object outlives its window in both cases; its owner decides when it
// goes.
#pragma once

#include "browser/HtmlCtrl.h"
#include "platform/afx/DialogEx.h"

class CVARNEKServicesDlg;

class CVARNEKGameDlg : public CDialogEx {
public:
    CVARNEKGameDlg();
    ~CVARNEKGameDlg() override;

    // Esc is swallowed, F5 reloads, Enter goes on to the owners and the page
    // without the dialog keys; the rest gets the dialog keys.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Sizes and places the browser from the window's current outer rectangle.
    void LayoutBrowser();
    // Writes the address this window was opened with into the owner, asks
    // it for a fresh game window and destroys this window.
    void ReloadGame();
    // Covers the monitor for the page; false when the window cannot (it is
    // minimized) or already does.
    bool EnterFullScreen();
    // Back to the rectangle and style from before; nothing when not in
    // full screen.
    void LeaveFullScreen();

    HICON m_hIcon;
    CHtmlCtrl m_browser;
    bool m_bLaidOut;
    bool m_bFullScreen;
    CRect m_rcBeforeFullScreen;
    DWORD m_dwStyleBeforeFullScreen;

protected:
    BOOL OnInitDialog() override;
    void SetInitialGeometry();

    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnSizing(UINT fwSide, LPRECT pRect);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg LRESULT OnHtmlFullScreen(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The page leaves full screen with the window: F11, Esc, the desktop.
    void EndFullScreen();

    // The owner, which is always the server-list window that opened this one.
    CVARNEKServicesDlg* GetServerListDlg() const;
};

// The browser size for an outer window size: width max(cx, 1024) + 20,
// height max(cy, 780).
CSize GameBrowserSize(int cx, int cy);
