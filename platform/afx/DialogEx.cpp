/*
 * Passes the constructor arguments on to CDialog and binds WM_ACTIVATE to a handler that ignores
 * its arguments and calls Default.
 */
#include "platform/afx/DialogEx.h"

IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

BEGIN_MESSAGE_MAP(CDialogEx, CDialog)
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CDialogEx::CDialogEx(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}
CDialogEx::CDialogEx(LPCTSTR lpszTemplateName, CWnd* pParent) : CDialog(lpszTemplateName, pParent) {}
CDialogEx::~CDialogEx() = default;

void CDialogEx::OnActivate(UINT, CWnd*, BOOL) { Default(); }
