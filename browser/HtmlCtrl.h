// The browser control every launcher window hosts: an HTML view held by
// value in its window object, created over a placeholder of the window's
// template, that filters navigations through one hook function, shows every
// page with the launcher's fixed presentation (host style sheet, no 3-D
// border, no scroll bars, a body that neither scrolls nor shows a border)
// and keeps right-button presses and browser command keys from the page.
//
// The object outlives its window: PostNcDestroy does not delete it.
#pragma once

#include "platform/afx/HtmlView.h"

#include <string>

// Called before every navigation of the control, frames included, with the
// address exactly as the engine reports it (possibly empty) and the context
// installed with it. Returns true to cancel the navigation.
typedef bool (*BeforeNavigateHook)(LPCWSTR address, void* context);

class CHtmlCtrl : public CHtmlView {
public:
    CHtmlCtrl();
    ~CHtmlCtrl() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;
    HRESULT OnGetHostInfo(DOCHOSTUIINFO* pInfo) override;
    void OnBeforeNavigate2(LPCTSTR lpszURL, DWORD nFlags, LPCTSTR lpszTargetFrameName, CByteArray& baPostedData,
                           LPCTSTR lpszHeaders, BOOL* pbCancel) override;
    void OnDocumentComplete(LPCTSTR lpszURL) override;

    // The address the owning window last handed the control to load; the
    // control itself never changes it.
    WString m_strUrl;
    // The owning window's hook and its context, installed together before
    // the first navigation; a null hook lets every navigation proceed.
    BeforeNavigateHook m_pfnBeforeNavigate;
    void* m_pHookContext;
};

// The host style sheet and namespace the control hands its engine.
inline constexpr WCHAR kHostCss[] = WTEXT("BODY {background-color:#ffcccc}");
inline constexpr WCHAR kHostNamespace[] = WTEXT("IE;MyTags;MyTags2='play.quorvane.com'");

// Replaces the dialog's placeholder (its child with control id -1) by the
// control's window over the client rectangle (0, top)-(right, bottom), with
// the same id. False when there is no placeholder (nothing changes) or when
// the control cannot be created (the placeholder is gone all the same).
bool PlaceBrowserControl(CWnd* dialog, CHtmlCtrl& control, int top, int right, int bottom);
