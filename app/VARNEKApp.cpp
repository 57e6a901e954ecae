#include "app/VARNEKApp.h"

#include "app/VARNEKDlg.h"
#include "platform/afx/AfxGlobals.h"
#include "platform/win/base/WinBase.h"

BEGIN_MESSAGE_MAP(CVARNEKApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CVARNEKApp::CVARNEKApp() { m_dwRestartManagerSupportFlags = AFX_RESTART_MANAGER_SUPPORT_RESTART; }

CVARNEKApp::~CVARNEKApp() = default;

CVARNEKApp theApp;

BOOL CVARNEKApp::InitInstance()
{
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof(icc);
    icc.dwICC = ICC_WIN95_CLASSES;
    ::InitCommonControlsEx(&icc);

    CWinApp::InitInstance();
    AfxEnableControlContainer();

    // Nothing in the launcher ends this run: the main window's close button
    // ends the process, so DoModal returns only when something outside does.
    CVARNEKDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
