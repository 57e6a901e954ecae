// The About item both skinned windows append to their system menu.
#pragma once

#include "platform/afx/Wnd.h"

// Appends a separator and the item IDM_ABOUT with the text of string
// IDS_ABOUT_ITEM to pWnd's system menu; nothing when the window has no
// system menu or the string is missing or empty.
void AppendAboutItem(CWnd* pWnd);
