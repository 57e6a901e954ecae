#include "skin/NoBorderDlg.h"

#include "platform/afx/AfxGlobals.h"
#include "skin/SkinPaint.h"
#include "skin/SkinRegion.h"

namespace {

constexpr int kSkinWidth = 800;
constexpr int kSkinHeight = 510;
constexpr WCHAR kCaption[] = WTEXT("Quorvane");

}  // namespace

CNoBorderDlg::CNoBorderDlg(UINT nIDTemplate, CWnd* pParent) : CDialogEx(nIDTemplate, pParent) {}

BOOL CNoBorderDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        if (pMsg->wParam == VK_RETURN)
            return FALSE;
        if (pMsg->wParam == VK_ESCAPE)
            return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CNoBorderDlg::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CWnd::DefWindowProc(message, wParam, lParam);
}

void CNoBorderDlg::ApplySkinShape(UINT nIDBitmap)
{
    HBITMAP hSkin = ::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDBitmap));
    if (hSkin != nullptr) {
        HRGN hRgn = BuildSkinRegion(hSkin);
        // A region the window did not take is still ours to free.
        if (SetWindowRgn(hRgn, TRUE) == 0 && hRgn != nullptr)
            ::DeleteObject(hRgn);
        ::DeleteObject(hSkin);
    }
    SetWindowText(kCaption);
    SetWindowPos(nullptr, 0, 0, kSkinWidth, kSkinHeight, SWP_NOZORDER);
    CenterWindow();
}

HBITMAP CNoBorderDlg::SetSkinButton(int nIDButton, UINT nIDBitmap, int x, int y, int cx, int cy)
{
    CWnd* pButton = GetDlgItem(nIDButton);
    if (pButton == nullptr)
        return nullptr;
    HBITMAP hPicture = ::LoadBitmapW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(nIDBitmap));
    pButton->SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hPicture));
    pButton->MoveWindow(x, y, cx, cy, TRUE);
    return hPicture;
}

void CNoBorderDlg::PaintSkinOrIcon(UINT nIDBitmap, HICON hIcon)
{
    if (IsIconic()) {
        PaintMinimizedIcon(this, hIcon);
        return;
    }
    // The background was erased when the window was exposed, so beginning
    // to paint afterwards leaves the skin standing.
    PaintSkin(this, nIDBitmap);
    CDialogEx::OnPaint();
}

void CNoBorderDlg::OnLButtonDown(UINT /*nFlags*/, CPoint point)
{
    Default();
    // The move starts once this press has been handled, when the posted
    // caption press comes off the queue.
    const LPARAM lParam =
        static_cast<LPARAM>((static_cast<DWORD>(point.y & 0xFFFF) << 16) | static_cast<DWORD>(point.x & 0xFFFF));
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, lParam);
}

void CNoBorderDlg::OnLButtonDblClk(UINT /*nFlags*/, CPoint /*point*/) {}

void CNoBorderDlg::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CDialogEx::OnActivate(nState, pWndOther, bMinimized);
}

void CNoBorderDlg::OnActivateApp(BOOL /*bActive*/, DWORD /*dwThreadID*/) { Default(); }

void CNoBorderDlg::OnShowWindow(BOOL /*bShow*/, UINT /*nStatus*/) { Default(); }
