// CAboutDlg: the About box, run modally from the system menu of either
// skinned window.
#pragma once

#include "platform/afx/DialogEx.h"

class CAboutDlg : public CDialogEx {
public:
    explicit CAboutDlg(CWnd* pParentWnd = nullptr);
    ~CAboutDlg() override;

protected:
    DECLARE_MESSAGE_MAP()
};
