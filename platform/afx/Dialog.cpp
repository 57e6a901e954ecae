/*
 * Creates dialogs from templates, either modeless through Create and CreateIndirect or modal
 * through DoModal. These paths meet in CreateFromTemplate, which makes the window inside
 * afx::CreateHooked with AfxDlgProc as its dialog procedure. DoModal disables the owner, runs the
 * loop and destroys the window; EndDialog stops that loop from within a handler. The two share
 * m_nFlags for the state of the run and m_hWndOwnerDisabled for the owner still to be enabled.
 */
#include "platform/afx/Dialog.h"

#include "platform/afx/AfxGlobals.h"
#include "platform/afx/Dc.h"
#include "platform/afx/ThreadState.h"
#include "platform/afx/WinApp.h"
#include "platform/win/user/DialogManager.h"
#include "platform/win/base/WinBase.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

namespace {

// The template's bytes from the module, empty when it has none by that name.
// The resource's own size bounds every read of the template.
std::span<const BYTE> LoadDialogTemplate(HINSTANCE hInst, LPCTSTR lpszTemplateName)
{
    if (lpszTemplateName == nullptr) {
        return {};
    }
    HRSRC hResource = ::FindResourceW(hInst, lpszTemplateName, RT_DIALOG);
    if (hResource == nullptr) {
        return {};
    }
    HGLOBAL hTemplate = ::LoadResource(hInst, hResource);
    const auto* pBytes = hTemplate != nullptr ? static_cast<const BYTE*>(::LockResource(hTemplate)) : nullptr;
    if (pBytes == nullptr) {
        return {};
    }
    return {pBytes, ::SizeofResource(hInst, hResource)};
}

}  // namespace

// Hands only WM_INITDIALOG to the object, which must already be attached to the handle by then for
// OnInitDialog to run. FALSE for other messages leaves them to the dialog manager's default
// handling.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG) {
        auto* pDialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hWnd));
        return pDialog != nullptr ? pDialog->OnInitDialog() : TRUE;
    }
    return FALSE;
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEW(nIDTemplate)),
      m_nIDHelp(nIDTemplate),
      m_pParentWnd(pParentWnd)
{
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName),
      m_pParentWnd(pParentWnd)
{
}

CDialog::~CDialog() = default;

// This form gets no size, so the caller must pass a complete template.
BOOL CDialog::CreateFromTemplate(LPCVOID lpTemplate, HWND hWndOwner, HINSTANCE hInst)
{
    if (m_hWnd != nullptr || lpTemplate == nullptr) {
        return FALSE;
    }
    return afx::CreateHooked(this, [&] {
        return ::CreateDialogIndirectParamW(hInst, static_cast<LPCDLGTEMPLATEW>(lpTemplate), hWndOwner, &AfxDlgProc, 0);
    });
}

BOOL CDialog::CreateFromTemplate(std::span<const BYTE> templateBytes, HWND hWndOwner, HINSTANCE hInst)
{
    // An empty span is how LoadDialogTemplate reports a missing resource, so Create returns FALSE
    // for it here.
    if (m_hWnd != nullptr || templateBytes.empty()) {
        return FALSE;
    }
    return afx::CreateHooked(
        this, [&] { return win::CreateDialogFromBytes(hInst, templateBytes, hWndOwner, &AfxDlgProc, 0); });
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCEW(nIDTemplate), pParentWnd); }

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    // Only a numeric template gives a help ID; with a named one, m_nIDHelp keeps its earlier
    // value.
    if (IS_INTRESOURCE(lpszTemplateName)) {
        m_nIDHelp = LOWORD(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
    }
    HINSTANCE hInst = AfxGetResourceHandle();
    m_pParentWnd = pParentWnd;
    return CreateFromTemplate(LoadDialogTemplate(hInst, lpszTemplateName),
                              pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr, hInst);
}

BOOL CDialog::CreateIndirect(LPCVOID lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst)
{
    m_pParentWnd = pParentWnd;
    return CreateFromTemplate(lpDialogTemplate, pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr,
                              hInst != nullptr ? hInst : AfxGetResourceHandle());
}

// Prefers the parent's window and falls back to the main window, unless this dialog is itself the
// main window and would own itself. The result may be null, which means no owner.
HWND CDialog::GetModalOwner() const
{
    HWND hWnd = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
    if (hWnd == nullptr) {
        CWnd* pMainWnd = AfxGetMainWnd();
        if (pMainWnd != nullptr && pMainWnd != this) {
            hWnd = pMainWnd->m_hWnd;
        }
    }
    // A popup cannot be owned by a child window.
    while (hWnd != nullptr && (::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_CHILD) != 0) {
        hWnd = ::GetParent(hWnd);
    }
    return hWnd;
}

INT_PTR CDialog::DoModal()
{
    // Both early returns come before the owner is disabled, so they have nothing to undo.
    if (m_hWnd != nullptr) {
        return -1;
    }
    HINSTANCE hInst = AfxGetResourceHandle();
    const std::span<const BYTE> templateBytes = LoadDialogTemplate(hInst, m_lpszTemplateName);
    if (templateBytes.empty()) {
        return -1;
    }

    HWND hWndOwner = GetModalOwner();
    // An owner that is already disabled, for example by another modal dialog, is not recorded and
    // therefore stays disabled when this one ends.
    if (hWndOwner != nullptr && ::IsWindowEnabled(hWndOwner)) {
        ::EnableWindow(hWndOwner, FALSE);
        m_hWndOwnerDisabled = hWndOwner;
    }

    // Marked modal before creation, so EndDialog in OnInitDialog ends the run.
    m_nModalResult = -1;
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    if (CreateFromTemplate(templateBytes, hWndOwner, hInst)) {
        // OnInitDialog runs during creation and may already have ended the run; the loop is then
        // skipped and the result kept.
        if ((m_nFlags & WF_CONTINUEMODAL) != 0) {
            RunModalLoop(MLF_SHOWONIDLE);
        }
        // The owner first, so that it takes the activation back when this
        // window hides.
        if (m_hWndOwnerDisabled != nullptr) {
            ::EnableWindow(m_hWndOwnerDisabled, TRUE);
            m_hWndOwnerDisabled = nullptr;
        }
        // The window may have been destroyed while the loop ran. Activation moves to the owner
        // only if this dialog holds it, so another active window is not disturbed.
        if (m_hWnd != nullptr) {
            if (hWndOwner != nullptr && ::GetActiveWindow() == m_hWnd) {
                ::SetActiveWindow(hWndOwner);
            }
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
            DestroyWindow();
        }
    } else {
        m_nModalResult = -1;
    }
    // Still set here only when creation failed; without this step the owner would stay disabled.
    if (m_hWndOwnerDisabled != nullptr) {
        ::EnableWindow(m_hWndOwnerDisabled, TRUE);
        m_hWndOwnerDisabled = nullptr;
    }
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

// Ends the dialog without destroying the window, which DoModal does after its loop returns. In a
// modal run the owner is enabled first, so it can take the activation when the dialog goes away.
// Clearing the handle keeps DoModal from enabling the owner a second time.
void CDialog::EndDialog(int nResult)
{
    if ((m_nFlags & WF_MODALLOOP) != 0) {
        EndModalLoop(nResult);
        if (m_hWndOwnerDisabled != nullptr) {
            ::EnableWindow(m_hWndOwnerDisabled, TRUE);
            m_hWndOwnerDisabled = nullptr;
        }
    }
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog() { return TRUE; }
void CDialog::OnOK() { EndDialog(IDOK); }
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// Offers only keyboard messages for this dialog or its descendants to the dialog manager, which
// handles keys such as Tab, Enter and Escape. TRUE means the message is used up and must not be
// dispatched again.
BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (m_hWnd == nullptr || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) {
        return FALSE;
    }
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) {
        return FALSE;
    }
    return ::IsDialogMessageW(m_hWnd, pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The dialog's own map and its bases come first, so the application object sees just the
    // commands left unhandled here. Notifications with another code, such as an edit control's
    // change, stop at the dialog.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) {
        return TRUE;
    }
    // System commands (0xF000 and up) never go to the application.
    if (nCode != CN_COMMAND || nID == 0 || nID >= 0xF000) {
        return FALSE;
    }
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Draws nothing, but the BeginPaint and EndPaint pair marks the window as painted; without it
// WM_PAINT would keep coming.
void CDialog::OnPaint() { CPaintDC dc(this); }
