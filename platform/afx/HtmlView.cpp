#include "platform/afx/HtmlView.h"

#include "platform/afx/AfxGlobals.h"
#include "platform/web/Engine.h"

#include <algorithm>
#include <cstring>
#include <string>

// The control's automation object. It holds its own reference count, as a
// COM object must, and outlives the view if someone still holds a reference:
// the view detaches it when its engine goes, after which every call fails.
class CBrowserApp final : public web::WebBrowser2Base {
public:
    explicit CBrowserApp(CHtmlView* pView) : m_pView(pView) {}

    // Clearing both pointers makes the size calls return E_FAIL and get_Document give null with
    // S_FALSE.
    void Detach()
    {
        m_pView = nullptr;
        m_pEngine = nullptr;
    }
    void SetEngine(web::Engine* pEngine) { m_pEngine = pEngine; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IWebBrowser2)) {
            *ppv = static_cast<IWebBrowser2*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nRefs; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG nRefs = --m_nRefs;
        if (nRefs == 0)
            delete this;
        return nRefs;
    }

    HRESULT STDMETHODCALLTYPE put_Width(LONG Width) override { return Resize(Width, Axis::Width); }
    HRESULT STDMETHODCALLTYPE put_Height(LONG Height) override { return Resize(Height, Axis::Height); }
    HRESULT STDMETHODCALLTYPE get_Width(LONG* pl) override { return GetExtent(pl, Axis::Width); }
    HRESULT STDMETHODCALLTYPE get_Height(LONG* pl) override { return GetExtent(pl, Axis::Height); }

    HRESULT STDMETHODCALLTYPE get_Document(IDispatch** ppDisp) override
    {
        if (!ppDisp)
            return E_POINTER;
        *ppDisp = m_pEngine ? m_pEngine->GetDocument() : nullptr;
        return *ppDisp ? S_OK : S_FALSE;
    }

private:
    enum class Axis { Width, Height };

    // The engine window's rectangle in the view's client coordinates.
    bool EngineRect(RECT& rect) const
    {
        // GetWindowRect answers in screen coordinates; the mapping below treats the rectangle as
        // two points and makes them relative to the view.
        if (!m_pView || !m_pEngine || !::GetWindowRect(m_pEngine->Window(), &rect))
            return false;
        ::MapWindowPoints(nullptr, m_pView->m_hWnd, reinterpret_cast<LPPOINT>(&rect), 2);
        return true;
    }

    HRESULT Resize(LONG nExtent, Axis axis)
    {
        if (nExtent < 0)
            return E_INVALIDARG;
        // S_OK does not promise the full extent. In a client area 800 wide with the engine at left
        // 10, a width of 300 puts the right edge at 310, while 1000 stops at 800 and so gives 790.
        // An origin beyond the client edge gives zero, not a negative extent.
        RECT rect, client;
        if (!EngineRect(rect) || !::GetClientRect(m_pView->m_hWnd, &client))
            return E_FAIL;
        // Granted at the current origin, cut to the view's client area.
        if (axis == Axis::Width)
            rect.right = std::max(rect.left, std::min<LONG>(client.right, rect.left + nExtent));
        else
            rect.bottom = std::max(rect.top, std::min<LONG>(client.bottom, rect.top + nExtent));
        m_pEngine->SetBounds(rect);
        return S_OK;
    }

    HRESULT GetExtent(LONG* pl, Axis axis) const
    {
        if (!pl)
            return E_POINTER;
        RECT rect;
        if (!EngineRect(rect))
            return E_FAIL;
        *pl = axis == Axis::Width ? rect.right - rect.left : rect.bottom - rect.top;
        return S_OK;
    }

    ~CBrowserApp() = default;

    CHtmlView* m_pView;
    web::Engine* m_pEngine = nullptr;
    // Starts with the view's own reference, which ReleaseBrowser gives back.
    ULONG m_nRefs = 1;
};

// The engine's host: turns its reports into the view's virtual hooks, and
// owns the engine.
class CHtmlView::CBrowserSite final : public web::EngineHost {
public:
    explicit CBrowserSite(CHtmlView& view) : m_view(view) {}
    ~CBrowserSite() = default;

    std::unique_ptr<web::Engine> m_pEngine;

    web::NavigationVerdict BeforeNavigate(const web::NavigationRequest& request) override
    {
        // Terminated copies: the hooks take C strings.
        const WString strUrl(request.url);
        const WString strFrame(request.targetFrame);
        const WString strHeaders(request.headers);
        CByteArray baPostedData;
        baPostedData.SetSize(static_cast<INT_PTR>(request.postData.size()));
        if (!request.postData.empty())
            std::memcpy(baPostedData.GetData(), request.postData.data(), request.postData.size());
        BOOL bCancel = FALSE;
        m_view.OnBeforeNavigate2(strUrl.c_str(), request.flags, strFrame.c_str(), baPostedData, strHeaders.c_str(),
                                 &bCancel);
        return bCancel ? web::NavigationVerdict::Cancel : web::NavigationVerdict::Proceed;
    }

    void DocumentComplete(WStringView url) override
    {
        const WString strUrl(url);
        m_view.OnDocumentComplete(strUrl.c_str());
    }

    HRESULT GetHostInfo(DOCHOSTUIINFO* pInfo) override { return m_view.OnGetHostInfo(pInfo); }

    HRESULT ShowContextMenu(DWORD dwID, POINT ptScreen) override
    {
        // The point is this call's own copy, so a hook must not keep its address. An override gets
        // null for the command target and the object.
        return m_view.OnShowContextMenu(dwID, &ptScreen, nullptr, nullptr);
    }

    bool AllowsFullScreen() override { return AskTopLevel(HTMLFULLSCREEN_QUERY); }
    web::FullScreenVerdict EnterFullScreen() override
    {
        return AskTopLevel(HTMLFULLSCREEN_ENTER) ? web::FullScreenVerdict::Granted : web::FullScreenVerdict::Refused;
    }
    void LeaveFullScreen() override { AskTopLevel(HTMLFULLSCREEN_LEAVE); }

private:
    bool AskTopLevel(WPARAM what) const
    {
        // The top-level window decides, and the call waits for its answer. Zero means no, which is
        // also the result for a view without a window.
        const HWND hTop = m_view.m_hWnd ? ::GetAncestor(m_view.m_hWnd, GA_ROOT) : nullptr;
        return hTop && ::SendMessageW(hTop, WM_HTMLFULLSCREEN, what, 0) != 0;
    }

    CHtmlView& m_view;
};

IMPLEMENT_DYNAMIC(CHtmlView, CWnd)

BEGIN_MESSAGE_MAP(CHtmlView, CWnd)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CHtmlView::CHtmlView() : m_pBrowserApp(nullptr) {}

CHtmlView::~CHtmlView()
{
    // The window, if it still exists, is destroyed by CWnd after this
    // object's part is gone, so the engine cannot wait for OnDestroy.
    ReleaseBrowser();
}

void CHtmlView::ReleaseBrowser()
{
    // The automation object is detached first because it holds a bare pointer to the engine that
    // the site owns, and outside holders may keep it alive. The pointers are cleared, so a second
    // call, from the destructor after OnDestroy, does nothing.
    if (m_pBrowserApp) {
        static_cast<CBrowserApp*>(m_pBrowserApp)->Detach();
        m_pBrowserApp->Release();
        m_pBrowserApp = nullptr;
    }
    m_pSite.reset();
}

BOOL CHtmlView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       UINT nID, CCreateContext* pContext)
{
    if (m_hWnd || !AfxIsControlContainerEnabled())
        return FALSE;
    if (!CWnd::Create(lpszClassName, lpszWindowName, dwStyle | WS_CLIPCHILDREN, rect, pParentWnd, nID, pContext))
        return FALSE;

    auto pSite = std::make_unique<CBrowserSite>(*this);
    pSite->m_pEngine = web::CreateEngine(m_hWnd, *pSite);
    if (!pSite->m_pEngine) {
        // The caller keeps the object: a failed Create must not delete what
        // it was called on, whatever PostNcDestroy does.
        m_bFailingCreate = true;
        DestroyWindow();
        m_bFailingCreate = false;
        return FALSE;
    }
    // A WM_SIZE sent while the window was being created found no m_pSite in OnSize, so the first
    // bounds are set here.
    CRect rcClient;
    GetClientRect(&rcClient);
    pSite->m_pEngine->SetBounds(rcClient);

    auto* pBrowserApp = new CBrowserApp(this);
    pBrowserApp->SetEngine(pSite->m_pEngine.get());
    m_pBrowserApp = pBrowserApp;
    // Moving the pointer leaves the site at the same address, so the host reference given to the
    // engine stays good.
    m_pSite = std::move(pSite);
    return TRUE;
}

void CHtmlView::Navigate2(LPCTSTR lpszURL, DWORD dwFlags, LPCTSTR lpszTargetFrameName, LPCTSTR lpszHeaders,
                          LPVOID lpvPostData, DWORD dwPostDataLen)
{
    if (!m_pSite)
        return;
    web::NavigationRequest request;
    request.url = lpszURL ? WStringView(lpszURL) : WStringView();
    request.targetFrame = lpszTargetFrameName ? WStringView(lpszTargetFrameName) : WStringView();
    request.flags = dwFlags;
    request.headers = lpszHeaders ? WStringView(lpszHeaders) : WStringView();
    if (lpvPostData && dwPostDataLen)
        request.postData = std::span<const BYTE>(static_cast<const BYTE*>(lpvPostData), dwPostDataLen);
    m_pSite->m_pEngine->Navigate(request);
}

LPDISPATCH CHtmlView::GetHtmlDocument() const
{
    if (!m_pBrowserApp)
        return nullptr;
    LPDISPATCH pDisp = nullptr;
    // S_FALSE counts as success here, so an engine without a document yields null through pDisp.
    if (FAILED(m_pBrowserApp->get_Document(&pDisp)))
        return nullptr;
    return pDisp;
}

void CHtmlView::ExitFullScreen()
{
    if (m_pSite)
        m_pSite->m_pEngine->ExitFullScreen();
}

BOOL CHtmlView::PreTranslateMessage(MSG* pMsg)
{
    if (!pMsg || !m_pSite)
        return FALSE;
    // TRUE tells the message walk that the engine took the message, so it is not dispatched as
    // well.
    return m_pSite->m_pEngine->TranslateAccelerator(*pMsg) == web::AcceleratorResult::Consumed;
}

// The view deletes itself with its window: it must come from new, and nobody may use it after the
// window is destroyed.
void CHtmlView::PostNcDestroy()
{
    if (!m_bFailingCreate)
        delete this;
}

HRESULT CHtmlView::OnGetHostInfo(DOCHOSTUIINFO*) { return S_OK; }

HRESULT CHtmlView::OnShowContextMenu(DWORD, LPPOINT, LPUNKNOWN, LPDISPATCH) { return S_FALSE; }

// The base lets the navigation go on; an override that sets the flag to TRUE makes BeforeNavigate
// return Cancel.
void CHtmlView::OnBeforeNavigate2(LPCTSTR, DWORD, LPCTSTR, CByteArray&, LPCTSTR, BOOL* pbCancel)
{
    if (pbCancel)
        *pbCancel = FALSE;
}

void CHtmlView::OnDocumentComplete(LPCTSTR) {}

// A width or height set through the automation object lasts only until the view is next resized.
void CHtmlView::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // Each new size of the view gives the engine the whole client area again.
    if (m_pSite)
        m_pSite->m_pEngine->SetBounds(CRect(0, 0, cx, cy));
}

void CHtmlView::OnDestroy()
{
    // The engine goes while the view's window still exists.
    ReleaseBrowser();
    CWnd::OnDestroy();
}
