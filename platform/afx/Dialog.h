// CDialog: a window built from a dialog template of the resource module.
//
// DoModal creates the window and runs the modal loop, the owner disabled
// meanwhile, until EndDialog; Create makes a modeless window whose owner is
// the given parent. Either way the object is attached before the window's
// first message, and messages that no map handles get the dialog class's
// default processing (DefDlgProcW). IDOK and IDCANCEL reach OnOK and OnCancel
// unless the derived map binds them.
#pragma once

#include "platform/afx/Wnd.h"

#include <span>

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    CDialog() = default;
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    ~CDialog() override;

    // The EndDialog result; -1 when the template is missing, the window
    // cannot be created, or WM_QUIT ends the loop (it is posted again so
    // enclosing loops end too).
    virtual INT_PTR DoModal();

    // A modeless window; pParentWnd becomes the owner of a popup.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    virtual BOOL CreateIndirect(LPCVOID lpDialogTemplate, CWnd* pParentWnd = NULL, HINSTANCE hInst = NULL);
    using CWnd::Create;

    // WM_INITDIALOG. The base returns TRUE: the dialog manager then focuses
    // the first tab-stop control.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    // Modal: ends the loop with nResult (the owner is enabled again before
    // the window hides). Modeless: hides the window, which stays.
    void EndDialog(int nResult);

    // The dialog keys: IsDialogMessageW on this window for key messages of
    // this window and the windows inside it.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Commands this window's map leaves go on to the application object.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Begins and ends painting (CPaintDC), nothing else.
    afx_msg void OnPaint();

    LPCTSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;

protected:
    // The owner a modal run would use: the parent given, else the main window,
    // raised to its top-level window; null when there is none.
    HWND GetModalOwner() const;

    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateFromTemplate(LPCVOID lpTemplate, HWND hWndOwner, HINSTANCE hInst);
    // From a resource: the resource's size bounds every read of the template.
    BOOL CreateFromTemplate(std::span<const BYTE> templateBytes, HWND hWndOwner, HINSTANCE hInst);

    HWND m_hWndOwnerDisabled = nullptr;  // the owner DoModal disabled, until enabled again
};

// The dialog procedure under every framework dialog: WM_INITDIALOG calls
// OnInitDialog; everything else is left to the dialog manager.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
