// CAboutDlg: the About box, run modally from the main window's system menu.
#pragma once

#include "platform/afx/DialogEx.h"

class CAboutDlg : public CDialogEx {
public:
    CAboutDlg();
    ~CAboutDlg() override;

protected:
    DECLARE_MESSAGE_MAP()
};
