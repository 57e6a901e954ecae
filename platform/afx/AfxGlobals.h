// The framework's global services.
#pragma once

#include "platform/win/base/WinDef.h"
#include "platform/win/user/WinUser.h"

class CWinApp;
class CWnd;

// The application object, or null before it is constructed.
CWinApp* AfxGetApp();
// The application's main window object, or null.
CWnd* AfxGetMainWnd();
// The module windows come from: the executable's.
HINSTANCE AfxGetInstanceHandle();
// The module templates, strings and pictures are loaded from: the one set
// with AfxSetResourceHandle, else the executable's.
HINSTANCE AfxGetResourceHandle();
// Null goes back to the executable's module.
void AfxSetResourceHandle(HINSTANCE hInstResource);

// Lets windows host browser controls; the HTML view asks before it creates one.
void AfxEnableControlContainer();
[[nodiscard]] bool AfxIsControlContainerEnabled();

// The process entry: records the command line in the application object,
// calls InitInstance and, unless that returns FALSE (then: ExitInstance),
// Run. The result is the exit code; -1 without an application object.
int AfxWinMain(int argc, char* argv[]);

// The pre-translate walk for one queued message (the application object's
// PreTranslateMessage, or the walk up to the main window without one).
BOOL AfxPreTranslateMessage(MSG* pMsg);
// Processes queued messages through the walk until the queue is empty,
// without waiting; stops at WM_QUIT, which stays posted. For tests that drive
// the loop step by step.
void AfxPumpMessagesUntilIdle();
// Makes the walk the window system's filter for input that foreign views
// receive directly. The framework does it once, when it first attaches an
// object to a window.
void AfxInstallMessageFilter();
