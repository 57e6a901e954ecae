// CWnd: a window object, the framework's side of one window.
//
// An object is attached to at most one window and a window to at most one
// object (the permanent map). The framework attaches an object to the window
// it creates before the window's first message, and subclasses that window:
// its window procedure becomes the framework's, which hands every message to
// the object's WindowProc -> OnWndMsg (the message map) -> DefWindowProc (the
// window procedure the window had before, for dialogs the dialog class's).
//
// Objects outlive their windows. Destroying the window detaches the object
// (at WM_NCDESTROY) and then calls PostNcDestroy, which does nothing here; a
// class whose objects live exactly as long as their windows deletes itself
// there. Deleting an object whose window still exists destroys the window
// first.
//
// FromHandle gives a temporary object for a window no object is attached
// to; temporaries own nothing, never destroy their window, and are freed
// when the message loop next goes idle (DeleteTempMap).
#pragma once

#include "platform/afx/AfxString.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CmdTarget.h"
#include "platform/win/user/WinUser.h"

class CMenu;
class CDC;
struct CCreateContext;

// RunModalLoop flags: show the window at the first idle moment if it is hidden.
#define MLF_SHOWONIDLE 0x0004

// A notification reflected from a parent to the child it is about arrives
// at the child as WM_REFLECT_BASE + the parent's message.
#define WM_REFLECT_BASE 0xBC00

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)

public:
    CWnd() = default;
    ~CWnd() override;

    // Pseudo windows for SetWindowPos's insert-after argument.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // --- Objects and handles.
    // The attached object, else a temporary one; null for null.
    static CWnd* FromHandle(HWND hWnd);
    // The attached object, or null.
    static CWnd* FromHandlePermanent(HWND hWnd);
    // Frees every temporary window and menu object.
    static void DeleteTempMap();
    // Attaches without subclassing. FALSE when hWnd is null, not a window,
    // already attached, or this object already has a window.
    BOOL Attach(HWND hWndNew);
    // Detaches (restoring the window procedure if this object subclassed it).
    HWND Detach();
    // Attaches and routes the window's messages through this object.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    // --- Creation and destruction.
    // lpszClassName null means the framework's plain window class.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = NULL);
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                          int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = NULL);
    // Destroys the window, never the object.
    virtual BOOL DestroyWindow();

    // --- Message routing.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The message map search; TRUE with *pResult set when a handler took it.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The window procedure the window had before the framework's.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // WM_COMMAND: TRUE when the map (or the route beyond it) handled it.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // A notification this window's parent reflects to it; TRUE when taken.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The message filter of the pre-translate walk: TRUE consumes the message.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual void PostNcDestroy();
    // DefWindowProc with the message being handled now.
    LRESULT Default();

    // Offers pMsg to PreTranslateMessage of its window's object and of each
    // parent or owner in turn (::GetParent), up to and including hWndStop;
    // windows without an object are skipped. TRUE when one consumed it.
    static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);

    // --- The modal loop (CDialog::DoModal runs it).
    virtual int RunModalLoop(DWORD dwFlags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int nResult);

    // --- Window state.
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    CWnd* GetDlgItem(int nID) const;
    void GetDlgItem(int nID, HWND* phWnd) const;
    int GetDlgCtrlID() const;
    BOOL IsWindowVisible() const;
    BOOL IsWindowEnabled() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    BOOL IsChild(const CWnd* pWnd) const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL ShowWindow(int nCmdShow);

    // Over the owner (or pAlternateOwner) when it is visible and not
    // minimized, else over the work area of the main window's monitor; kept
    // inside the work area. Child windows centre in their parent.
    void CenterWindow(CWnd* pAlternateOwner = NULL);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    int SetWindowRgn(HRGN hRgn, BOOL bRedraw);
    int GetWindowRgn(HRGN hRgn) const;

    void SetWindowText(LPCTSTR lpszString);
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;

    // The previous icon of that size.
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    HICON GetIcon(BOOL bBigIcon) const;
    // A temporary object for the window's system menu, or null when it has none.
    CMenu* GetSystemMenu(BOOL bRevert) const;

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetActiveWindow();
    static CWnd* GetActiveWindow();
    BOOL SetForegroundWindow();
    void UpdateWindow();
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    BOOL RedrawWindow(LPCRECT lpRectUpdate = NULL, HRGN hrgnUpdate = NULL, UINT flags = RDW_INVALIDATE | RDW_ERASE);
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = NULL);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // --- Handlers. Each base version passes the message on (Default), except
    // where noted; derived classes bind them in their maps and call them.
    afx_msg int OnCreate(LPCREATESTRUCTW lpCreateStruct);
    afx_msg void OnDestroy();
    // Detaches the object, then PostNcDestroy.
    afx_msg void OnNcDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnClose();
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSizing(UINT fwSide, LPRECT pRect);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    // A child's creation or destruction notice goes to that child's object
    // first (OnChildNotify); what it does not take gets Default.
    afx_msg void OnParentNotify(UINT message, LPARAM lParam);

    // Modal-loop state.
    enum : UINT { WF_CONTINUEMODAL = 0x0001, WF_MODALLOOP = 0x0002 };
    UINT m_nFlags = 0;
    int m_nModalResult = -1;

    // The window procedure replaced when the framework subclassed the window.
    WNDPROC m_pfnSuper = nullptr;

    DECLARE_MESSAGE_MAP()

public:
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

private:
    explicit CWnd(HWND hWndPseudo) : m_hWnd(hWndPseudo) {}
};

// The framework's window procedure, installed on every window it subclasses.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The framework's plain window class (arrow cursor, no background brush),
// registered on first use in the current window system.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = NULL, HBRUSH hbrBackground = NULL, HICON hIcon = NULL);

#include "platform/afx/MsgCrackers.h"
