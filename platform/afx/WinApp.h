// CWinApp: the application object. Exactly one exists at a time; its
// constructor makes it the one AfxGetApp returns. AfxWinMain runs it:
// InitInstance, then Run's message loop unless InitInstance returned FALSE.
#pragma once

#include "platform/afx/CmdTarget.h"
#include "platform/afx/Wnd.h"

#include <string>

// Restart-manager support flags (m_dwRestartManagerSupportFlags).
#define AFX_RESTART_MANAGER_SUPPORT_RESTART 0x01
#define AFX_RESTART_MANAGER_SUPPORT_RECOVERY 0x02
#define AFX_RESTART_MANAGER_AUTOSAVE_AT_RESTART 0x04
#define AFX_RESTART_MANAGER_AUTOSAVE_AT_INTERVAL 0x08
#define AFX_RESTART_MANAGER_REOPEN_PREVIOUS_FILES 0x10
#define AFX_RESTART_MANAGER_RESTORE_AUTOSAVED_FILES 0x20
#define AFX_RESTART_MANAGER_SUPPORT_NO_AUTOSAVE                                                                        \
    (AFX_RESTART_MANAGER_SUPPORT_RESTART | AFX_RESTART_MANAGER_SUPPORT_RECOVERY |                                      \
     AFX_RESTART_MANAGER_REOPEN_PREVIOUS_FILES)
#define AFX_RESTART_MANAGER_SUPPORT_ALL_ASPECTS                                                                        \
    (AFX_RESTART_MANAGER_SUPPORT_NO_AUTOSAVE | AFX_RESTART_MANAGER_AUTOSAVE_AT_RESTART |                               \
     AFX_RESTART_MANAGER_AUTOSAVE_AT_INTERVAL | AFX_RESTART_MANAGER_RESTORE_AUTOSAVED_FILES)
#define AFX_RESTART_MANAGER_SUPPORT_RESTART_ASPECTS                                                                    \
    (AFX_RESTART_MANAGER_SUPPORT_RESTART | AFX_RESTART_MANAGER_AUTOSAVE_AT_RESTART |                                   \
     AFX_RESTART_MANAGER_REOPEN_PREVIOUS_FILES | AFX_RESTART_MANAGER_RESTORE_AUTOSAVED_FILES)
#define AFX_RESTART_MANAGER_SUPPORT_RECOVERY_ASPECTS                                                                   \
    (AFX_RESTART_MANAGER_SUPPORT_RECOVERY | AFX_RESTART_MANAGER_AUTOSAVE_AT_INTERVAL |                                 \
     AFX_RESTART_MANAGER_REOPEN_PREVIOUS_FILES | AFX_RESTART_MANAGER_RESTORE_AUTOSAVED_FILES)

// The framework's help command.
#define ID_HELP 0xE146

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)

public:
    explicit CWinApp(LPCTSTR lpszAppName = NULL);
    ~CWinApp() override;

    // The base performs the restart registration when
    // m_dwRestartManagerSupportFlags asks for restart support: the command
    // line plus "/RestartByRestartManager:" and a fresh GUID in braces
    // (m_strRestartIdentifier). Returns TRUE.
    virtual BOOL InitInstance();
    // The process's exit code; the base returns Run's WM_QUIT code, 0 when
    // Run never ran.
    virtual int ExitInstance();
    // A message loop with the pre-translate walk until WM_QUIT, then ExitInstance.
    virtual int Run();
    // The walk from the message's window up to the main window.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    // ID_HELP. The launcher has no help, so the command is taken and nothing
    // is shown.
    afx_msg void OnHelp();

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPCTSTR m_pszAppName = nullptr;
    // The arguments after the program name, separated by spaces; those with
    // spaces in double quotes.
    LPTSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    DWORD m_dwRestartManagerSupportFlags = 0;
    WString m_strRestartIdentifier;

    // Records the command line from main's arguments (UTF-8).
    void SetCommandLine(int argc, char* argv[]);

    DECLARE_MESSAGE_MAP()

private:
    WString m_strAppName;
    WString m_strCmdLine;
    int m_nExitCode = 0;  // the WM_QUIT code Run ended with
};
