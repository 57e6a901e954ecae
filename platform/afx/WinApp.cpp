/*
 * Keeps the application object in a global slot and runs its message loop. SetCommandLine has to
 * come before InitInstance, because the restart registration copies the stored command line. Run
 * pumps messages until WM_QUIT, whose code passes through m_nExitCode to ExitInstance.
 */
#include "platform/afx/WinApp.h"

#include "platform/afx/AfxGlobals.h"
#include "platform/afx/AppSlot.h"
#include "platform/afx/MessagePump.h"
#include "platform/win/base/WinBase.h"

#include <cassert>
#include <cstdio>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

namespace {

WString FormatGuid(const GUID& guid)
{
    // The text is 38 characters: 32 hex digits, 4 hyphens and 2 braces. With the terminator that
    // makes 39, so 40 is enough.
    char text[40];
    std::snprintf(text, sizeof(text), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                  guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return WString(text, text + 38);
}

}  // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    if (lpszAppName != nullptr) {
        m_strAppName = lpszAppName;
        m_pszAppName = m_strAppName.c_str();
    }
    // Points into the object's own string, so it is an empty string rather than null before
    // SetCommandLine runs.
    m_lpCmdLine = m_strCmdLine.data();
    assert(afx::AppSlot() == nullptr && "exactly one application object at a time");
    afx::AppSlot() = this;
}

CWinApp::~CWinApp()
{
    if (afx::AppSlot() == this) {
        afx::AppSlot() = nullptr;
    }
}

void CWinApp::SetCommandLine(int argc, char* argv[])
{
    m_strCmdLine.clear();
    for (int i = 1; i < argc; ++i) {
        const WString arg = afx::Utf8ToUtf16(argv[i]);
        if (!m_strCmdLine.empty()) {
            m_strCmdLine += WTEXT(' ');
        }
        // An empty argument is quoted too, or it would vanish: a, "b c" and an empty one become a
        // "b c" "".
        if (arg.empty() || arg.find(WTEXT(' ')) != WString::npos) {
            m_strCmdLine += WTEXT('"') + arg + WTEXT('"');
        } else {
            m_strCmdLine += arg;
        }
    }
    // Appending may have moved the string's buffer, so the public pointer is taken again.
    m_lpCmdLine = m_strCmdLine.data();
}

BOOL CWinApp::InitInstance()
{
    if ((m_dwRestartManagerSupportFlags & AFX_RESTART_MANAGER_SUPPORT_RESTART) != 0) {
        GUID guid{};
        if (SUCCEEDED(::CoCreateGuid(&guid))) {
            m_strRestartIdentifier = FormatGuid(guid);
            WString strRestart = m_strCmdLine;
            if (!strRestart.empty()) {
                strRestart += WTEXT(' ');
            }
            strRestart += WTEXT("/RestartByRestartManager:") + m_strRestartIdentifier;
            ::RegisterApplicationRestart(strRestart.c_str(), 0);
        }
    }
    return TRUE;
}

int CWinApp::ExitInstance() { return m_nExitCode; }

int CWinApp::Run()
{
    for (;;) {
        MSG msg{};
        const afx::PumpResult result = afx::PumpMessage(msg);
        if (result == afx::PumpResult::Quit) {
            m_nExitCode = static_cast<int>(msg.wParam);
            break;
        }
        if (result == afx::PumpResult::Empty) {
            CWnd::DeleteTempMap();
            // A failed wait ends the loop with m_nExitCode as it stood, since no WM_QUIT supplied
            // a code.
            if (!::WaitMessage()) {
                break;
            }
        }
    }
    return ExitInstance();
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    return CWnd::WalkPreTranslateTree(m_pMainWnd != nullptr ? m_pMainWnd->m_hWnd : nullptr, pMsg);
}

void CWinApp::OnHelp() {}
