/*
 * Adds the About command to a window's system menu.
 */
#include "app/AboutItem.h"

#include "platform/afx/Menu.h"
#include "res/resource.h"

void AppendAboutItem(CWnd* pWnd)
{
    CMenu* pSysMenu = pWnd->GetSystemMenu(FALSE);
    if (pSysMenu == nullptr)
        return;
    CString strAboutMenu;
    // Loaded before anything is appended, so a missing text leaves no stray separator behind.
    if (!strAboutMenu.LoadString(IDS_ABOUT_ITEM) || strAboutMenu.IsEmpty())
        return;
    pSysMenu->AppendMenu(MF_SEPARATOR);
    pSysMenu->AppendMenu(MF_STRING, IDM_ABOUT, strAboutMenu);
}
