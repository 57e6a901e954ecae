#include "browser/HtmlCtrl.h"

#include "platform/web/OleAuto.h"
#include "platform/win/base/WinBase.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// The host style sheet goes in a fixed 64-byte block; the namespace block is
// sized to its text.
constexpr SIZE_T kHostCssBlockBytes = 64;
static_assert(sizeof(kHostCss) <= kHostCssBlockBytes);
static_assert(sizeof(kHostNamespace) == 76);

// The record's size on the 32-bit platform, which is what the control checks.
constexpr ULONG kHostInfoSize = 20;

// The browser command keys that never reach a page while Ctrl is held.
constexpr WPARAM kBlockedCtrlKeys[] = {'A',        'F',        'N',        'O',       'P',   'S',
                                       VK_NUMPAD1, VK_NUMPAD6, VK_DECIMAL, VK_DIVIDE, VK_F1, VK_F4};

// True iff the key is down now, whatever the message recorded.
bool IsKeyHeld(int nVirtKey) { return (static_cast<unsigned short>(::GetAsyncKeyState(nVirtKey)) & 0x8000u) != 0; }

bool IsBlockedCtrlKey(WPARAM nKey) { return std::ranges::find(kBlockedCtrlKeys, nKey) != std::end(kBlockedCtrlKeys); }

// A block from the task allocator holding the text with its terminator, or
// null when the allocator has none.
LPWSTR CopyToTaskMemory(const WCHAR* pszText, SIZE_T cbText, SIZE_T cbBlock)
{
    auto* pBlock = static_cast<LPWSTR>(::CoTaskMemAlloc(cbBlock));
    if (pBlock) {
        std::memset(pBlock, 0, cbBlock);
        std::memcpy(pBlock, pszText, cbText);
    }
    return pBlock;
}

// Sets one text property from a fresh BSTR; skipped when none can be made.
// The setter is any member taking a BSTR, whatever its calling convention.
template <class I, class Setter>
void PutText(I* pTarget, Setter pfnPut, const WCHAR* pszValue)
{
    BSTR bstr = ::SysAllocString(pszValue);
    if (!bstr)
        return;
    (pTarget->*pfnPut)(bstr);
    ::SysFreeString(bstr);
}

}  // namespace

CHtmlCtrl::CHtmlCtrl() : m_pfnBeforeNavigate(nullptr), m_pHookContext(nullptr) {}

CHtmlCtrl::~CHtmlCtrl() = default;

BOOL CHtmlCtrl::PreTranslateMessage(MSG* pMsg)
{
    const UINT message = pMsg->message;
    const WPARAM nKey = pMsg->wParam;

    if (message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK)
        return TRUE;
    // Enter and Esc belong to the enclosing windows; the page's own key
    // handling must not see them first.
    if (message == WM_KEYDOWN && (nKey == VK_RETURN || nKey == VK_ESCAPE))
        return FALSE;
    if (message == WM_KEYDOWN && IsKeyHeld(VK_CONTROL) && IsBlockedCtrlKey(nKey))
        return TRUE;
    // Alt+Left and Alt+Right come as system keys; any message counts.
    if (IsKeyHeld(VK_MENU) && (nKey == VK_LEFT || nKey == VK_RIGHT))
        return TRUE;
    return CHtmlView::PreTranslateMessage(pMsg);
}

// The control is a member of its window's object and outlives its window.
void CHtmlCtrl::PostNcDestroy() {}

HRESULT CHtmlCtrl::OnGetHostInfo(DOCHOSTUIINFO* pInfo)
{
    if (!pInfo)
        return S_OK;
    // A block the allocator refused stays null: the control then simply has
    // no host style sheet or namespace for this document.
    pInfo->cbSize = kHostInfoSize;
    pInfo->dwFlags = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO;
    pInfo->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    pInfo->pchHostCss = CopyToTaskMemory(kHostCss, sizeof(kHostCss), kHostCssBlockBytes);
    pInfo->pchHostNS = CopyToTaskMemory(kHostNamespace, sizeof(kHostNamespace), sizeof(kHostNamespace));
    return S_OK;
}

void CHtmlCtrl::OnBeforeNavigate2(LPCTSTR lpszURL, DWORD nFlags, LPCTSTR lpszTargetFrameName, CByteArray& baPostedData,
                                  LPCTSTR lpszHeaders, BOOL* pbCancel)
{
    if (m_pfnBeforeNavigate && m_pfnBeforeNavigate(lpszURL, m_pHookContext)) {
        if (pbCancel)
            *pbCancel = TRUE;
        return;
    }
    CHtmlView::OnBeforeNavigate2(lpszURL, nFlags, lpszTargetFrameName, baPostedData, lpszHeaders, pbCancel);
}

// Restyles the top-level document, whichever document completed.
void CHtmlCtrl::OnDocumentComplete(LPCTSTR)
{
    LPDISPATCH pDisp = GetHtmlDocument();
    if (!pDisp)
        return;
    IHTMLDocument2* pDocument = nullptr;
    const HRESULT hrDocument = pDisp->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&pDocument));
    pDisp->Release();
    if (FAILED(hrDocument) || !pDocument)
        return;

    IHTMLElement* pBody = nullptr;
    const HRESULT hrBody = pDocument->get_body(&pBody);
    pDocument->Release();
    if (FAILED(hrBody) || !pBody) {
        if (pBody)
            pBody->Release();
        return;
    }

    // A FRAMESET has no body element interface and keeps its scroll attribute.
    IHTMLBodyElement* pBodyElement = nullptr;
    if (SUCCEEDED(pBody->QueryInterface(IID_IHTMLBodyElement, reinterpret_cast<void**>(&pBodyElement))) &&
        pBodyElement) {
        PutText(pBodyElement, &IHTMLBodyElement::put_scroll, WTEXT("no"));
        pBodyElement->Release();
    }

    IHTMLStyle* pStyle = nullptr;
    const HRESULT hrStyle = pBody->get_style(&pStyle);
    if (pStyle) {
        if (SUCCEEDED(hrStyle)) {
            PutText(pStyle, &IHTMLStyle::put_overflow, WTEXT("hidden"));
            PutText(pStyle, &IHTMLStyle::put_border, WTEXT("none"));
        }
        pStyle->Release();
    }
    pBody->Release();
}

bool PlaceBrowserControl(CWnd* dialog, CHtmlCtrl& control, int top, int right, int bottom)
{
    if (!dialog)
        return false;
    const HWND hDialog = dialog->GetSafeHwnd();
    const HWND hPlaceholder = ::GetDlgItem(hDialog, -1);
    if (!hPlaceholder)
        return false;

    ::MoveWindow(hPlaceholder, 0, top, right, bottom - top, TRUE);
    CRect rect;
    ::GetWindowRect(hPlaceholder, &rect);
    ::MapWindowPoints(nullptr, hDialog, reinterpret_cast<LPPOINT>(&rect), 2);
    ::DestroyWindow(hPlaceholder);

    return control.Create(NULL, NULL, WS_CHILD | WS_VISIBLE, rect, dialog, 0xFFFFFFFF, NULL) != FALSE;
}
