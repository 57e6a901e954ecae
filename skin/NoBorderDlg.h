// CNoBorderDlg: the base of the two skinned launcher windows, borderless
// 800 x 510 popups whose outline and face come from a skin picture.
//
// It has no state of its own. It keeps Enter and Esc from acting as dialog
// keys, shapes the window from its skin (ApplySkinShape), and offers the
// handlers both skinned windows bind in their own message maps: painting the
// skin or the minimized icon, the drag from a press on the face, and the
// entries that pass a message on exactly as it would go without them.
#pragma once

#include "platform/afx/DialogEx.h"

class CNoBorderDlg : public CDialogEx {
public:
    CNoBorderDlg(UINT nIDTemplate, CWnd* pParent = nullptr);

    // Enter goes on to the owners' filters and then to its window, never to
    // the default button; Esc is swallowed; the rest gets the dialog keys.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Shape from the skin bitmap nIDBitmap (rectangular when it cannot be
    // loaded or yields no region), caption "Quorvane", 800 x 510, centred.
    void ApplySkinShape(UINT nIDBitmap);

    // Loads picture nIDBitmap, sets it on button nIDButton and moves the
    // button to (x, y, cx, cy). The picture stays in use by the button, so
    // the caller keeps the handle returned (null when it did not load) and
    // frees it only after the button is gone.
    HBITMAP SetSkinButton(int nIDButton, UINT nIDBitmap, int x, int y, int cx, int cy);

    // WM_PAINT: the icon hIcon centred when minimized, else the skin
    // nIDBitmap over the whole window and then the dialog's own paint
    // processing, which marks the window painted.
    void PaintSkinOrIcon(UINT nIDBitmap, HICON hIcon);

    // Shared message handlers, bound by the derived windows' maps.
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
};
