// Device contexts: CDC wraps an HDC; CPaintDC brackets painting of a window
// (BeginPaint in the constructor, EndPaint in the destructor); CClientDC
// holds a window's client-area context (GetDC / ReleaseDC).
//
// A CDC destroys the context it holds when it is destroyed (DeleteDC), so a
// context that is only borrowed must be detached first; CPaintDC and
// CClientDC give theirs back the way it was obtained.
#pragma once

#include "platform/afx/RuntimeClass.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/user/WinUser.h"

class CWnd;

class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)

public:
    CDC() = default;
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    BOOL Attach(HDC hDC);
    HDC Detach();

    // A memory context compatible with pDC (with the screen for null).
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();

    // The previously selected object of that kind, or null on failure.
    HGDIOBJ SelectObject(HGDIOBJ hObject);
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    BOOL DrawIcon(int x, int y, HICON hIcon);
    BOOL DrawIcon(POINT point, HICON hIcon);
    void FillRect(LPCRECT lpRect, HBRUSH hBrush);
    COLORREF GetPixel(int x, int y) const;

    HDC m_hDC = nullptr;
};

class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)

public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    HWND m_hWnd = nullptr;
    PAINTSTRUCT m_ps{};
};

class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)

public:
    // A null window gives the screen's context.
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

    HWND m_hWnd = nullptr;
};
