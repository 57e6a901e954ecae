/*
 * Two ways to paint a skinned window's client area. PaintSkin draws through a client DC and leaves
 * the update region alone, while PaintMinimizedIcon opens a CPaintDC, which validates it, and so
 * belongs in a WM_PAINT handler.
 */
#include "skin/SkinPaint.h"

#include "platform/afx/AfxGlobals.h"
#include "platform/afx/Dc.h"

void PaintSkin(CWnd* pWnd, UINT nIDBitmap)
{
    CClientDC dc(pWnd);
    CDC dcMem;
    if (!dcMem.CreateCompatibleDC(&dc))
        return;
    HBITMAP hSkin = ::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDBitmap));
    if (hSkin == nullptr)
        return;
    HGDIOBJ hOld = dcMem.SelectObject(hSkin);
    BITMAP bm{};
    ::GetObjectW(hSkin, sizeof(bm), &bm);
    dc.BitBlt(0, 0, bm.bmWidth, bm.bmHeight, &dcMem, 0, 0, SRCCOPY);
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first.
    dcMem.SelectObject(hOld);
    ::DeleteObject(hSkin);
}

void PaintMinimizedIcon(CWnd* pWnd, HICON hIcon)
{
    CPaintDC dc(pWnd);
    pWnd->SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int cxIcon = ::GetSystemMetrics(SM_CXICON);
    const int cyIcon = ::GetSystemMetrics(SM_CYICON);
    CRect rect;
    pWnd->GetClientRect(&rect);
    dc.DrawIcon(CenteredIconOffset(rect.Width(), cxIcon), CenteredIconOffset(rect.Height(), cyIcon), hIcon);
}

// Client 37 and icon 32 give 6 / 2 = 3; client 20 gives -11 / 2 = -5, so the icon overhangs.
int CenteredIconOffset(int nClient, int nIcon) { return (nClient - nIcon + 1) / 2; }
