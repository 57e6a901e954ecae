// CHtmlView: a child window that shows web pages through a browser engine.
//
// The view window (WS_CLIPCHILDREN) holds the engine's inner window, kept at
// the view's client area on every resize. The view is the engine's host: it
// turns the engine's reports into the virtual hooks below and offers the
// engine's key handling through PreTranslateMessage. m_pBrowserApp is the
// control's automation interface; it exists exactly while the view window
// and its engine do.
//
// Life: created with Create (FALSE, and no window, when no engine can be
// made or the application never enabled the control container; the object
// is then left to its caller, never deleted). Destroying
// the window ends the engine and releases m_pBrowserApp; PostNcDestroy then
// deletes the object, unless a derived class holds it elsewhere and
// overrides that.
#pragma once

#include "platform/afx/Wnd.h"
#include "platform/web/DocHostUI.h"
#include "platform/web/MsHtml.h"
#include "platform/web/WebBrowser.h"

#include <memory>
#include <vector>

namespace web {
class Engine;
}

struct CCreateContext;

// Sent by a view to its top-level window about a page that asks to fill the
// screen; a nonzero result means yes. wParam:
//   HTMLFULLSCREEN_QUERY  may pages of this window fill the screen at all
//                         (asked once, while the view is created);
//   HTMLFULLSCREEN_ENTER  cover the monitor now, the view over the whole
//                         client area;
//   HTMLFULLSCREEN_LEAVE  the page has left full screen: back to the window's
//                         own place (also sent when the window already is).
// The default processing answers 0: a window that does not handle it
// refuses.
#define WM_HTMLFULLSCREEN 0x037A
#define HTMLFULLSCREEN_QUERY 0
#define HTMLFULLSCREEN_ENTER 1
#define HTMLFULLSCREEN_LEAVE 2

// The posted data of a navigation, as bytes.
class CByteArray {
public:
    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_bytes.size()); }
    void SetSize(INT_PTR nNewSize) { m_bytes.resize(static_cast<std::size_t>(nNewSize)); }
    BYTE* GetData() { return m_bytes.data(); }
    const BYTE* GetData() const { return m_bytes.data(); }
    BYTE& operator[](INT_PTR nIndex) { return m_bytes[static_cast<std::size_t>(nIndex)]; }
    BYTE operator[](INT_PTR nIndex) const { return m_bytes[static_cast<std::size_t>(nIndex)]; }

private:
    std::vector<BYTE> m_bytes;
};

class CHtmlView : public CWnd {
    DECLARE_DYNAMIC(CHtmlView)

public:
    CHtmlView();
    ~CHtmlView() override;

    // Creates the view window with WS_CLIPCHILDREN added to dwStyle, and the
    // engine in it. lpszClassName null means the view's own class.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = NULL) override;

    // Starts loading lpszURL (in the named frame when given); nothing happens
    // without an engine. The hooks report what follows.
    void Navigate2(LPCTSTR lpszURL, DWORD dwFlags = 0, LPCTSTR lpszTargetFrameName = NULL, LPCTSTR lpszHeaders = NULL,
                   LPVOID lpvPostData = NULL, DWORD dwPostDataLen = 0);

    // The current top-level document, AddRef'd for the caller; null when
    // there is none.
    LPDISPATCH GetHtmlDocument() const;

    // Makes a page that fills the screen leave it; the top-level window then
    // hears HTMLFULLSCREEN_LEAVE.
    void ExitFullScreen();

    // Hands the message to the engine's key handling: TRUE when it consumed it.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Deletes the object: a view normally lives as long as its window.
    void PostNcDestroy() override;

    // Asked each time the engine sets up a document. Fill *pInfo; strings
    // must come from CoTaskMemAlloc and pass to the engine. The base fills
    // nothing and returns S_OK.
    virtual HRESULT OnGetHostInfo(DOCHOSTUIINFO* pInfo);
    // S_OK: the host handled the context menu; S_FALSE (the base): the
    // engine shows its own.
    virtual HRESULT OnShowContextMenu(DWORD dwID, LPPOINT ppt, LPUNKNOWN pcmdtReserved, LPDISPATCH pdispReserved);
    // Before every navigation, frames included. Store nonzero through
    // pbCancel to cancel; the base stores FALSE.
    virtual void OnBeforeNavigate2(LPCTSTR lpszURL, DWORD nFlags, LPCTSTR lpszTargetFrameName, CByteArray& baPostedData,
                                   LPCTSTR lpszHeaders, BOOL* pbCancel);
    // After each document, frames included, has loaded; the base does nothing.
    virtual void OnDocumentComplete(LPCTSTR lpszURL);

    IWebBrowser2* m_pBrowserApp;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    class CBrowserSite;
    // Ends the engine (and its window) and gives up m_pBrowserApp.
    void ReleaseBrowser();

    std::unique_ptr<CBrowserSite> m_pSite;
    bool m_bFailingCreate = false;
};
