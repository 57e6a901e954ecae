/*
 * Binds the dialog to template IDD_ABOUT and adds no message handlers.
 */
#include "app/AboutDlg.h"

#include "res/resource.h"

CAboutDlg::CAboutDlg(CWnd* pParentWnd) : CDialogEx(IDD_ABOUT, pParentWnd) {}

CAboutDlg::~CAboutDlg() = default;

BEGIN_MESSAGE_MAP(CAboutDlg, CDialogEx)
END_MESSAGE_MAP()
