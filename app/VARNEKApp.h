// CVARNEKApp: the application object. One static instance, theApp, exists
// before the entry routine runs; its start-up runs the main launcher window
// modally for the life of the process and then lets the process end.
#pragma once

#include "platform/afx/WinApp.h"

class CVARNEKApp : public CWinApp {
public:
    CVARNEKApp();
    ~CVARNEKApp() override;

    // Common controls, the framework's start-up (restart registration), the
    // control container, then the main window's modal run. FALSE: the
    // framework starts no message loop of its own.
    BOOL InitInstance() override;

protected:
    DECLARE_MESSAGE_MAP()
};

extern CVARNEKApp theApp;
