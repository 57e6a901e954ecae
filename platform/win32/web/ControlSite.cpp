/*
 * Answers the questions the browser control asks of its container: which window it lives in, which
 * frame surrounds it, and how its menus and host settings are handled. Window questions are
 * answered from m_window, menu and settings questions go on to the engine host, and the remaining
 * ones get a fixed refusal. The control may keep references after the engine has let go, so Detach
 * clears both pointers and the methods that use them check for null first.
 */
#include "platform/win32/web/ControlSite.h"

#include "platform/win32/web/HostInfo.h"

namespace web {
namespace {

// Gives a refusal with its out pointer set to null. GetContainer, for example, stores null and
// returns E_NOINTERFACE; a null `out` gives E_POINTER whatever `answer` is.
template <typename T>
HRESULT Nothing(T** out, HRESULT answer)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    return answer;
}

}  // namespace

ControlSite* ControlSite::Create(HWND window, EngineHost& host) { return new ControlSite(window, host); }

void ControlSite::Detach()
{
    m_window = nullptr;
    m_host = nullptr;
}

HRESULT ControlSite::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // The casts matter: each base has its own vtable pointer, so `this` must be converted to the
    // interface asked for. IUnknown always goes through IOleClientSite, which keeps the object's
    // COM identity stable.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleClientSite))
        *ppv = static_cast<IOleClientSite*>(this);
    else if (IsEqualIID(riid, IID_IOleWindow) || IsEqualIID(riid, IID_IOleInPlaceSite))
        *ppv = static_cast<IOleInPlaceSite*>(this);
    else if (IsEqualIID(riid, IID_IOleInPlaceUIWindow) || IsEqualIID(riid, IID_IOleInPlaceFrame))
        *ppv = static_cast<IOleInPlaceFrame*>(this);
    else if (IsEqualIID(riid, IID_IDocHostUIHandler))
        *ppv = static_cast<IDocHostUIHandler*>(this);
    else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG ControlSite::Release()
{
    // Kept in a local, since m_refs may not be read after the delete.
    const ULONG refs = --m_refs;
    if (refs == 0)
        delete this;
    return refs;
}

HRESULT ControlSite::GetMoniker(DWORD, DWORD, IMoniker** ppmk) { return Nothing(ppmk, E_NOTIMPL); }

HRESULT ControlSite::GetContainer(IOleContainer** ppContainer) { return Nothing(ppContainer, E_NOINTERFACE); }

HRESULT ControlSite::GetWindow(HWND* phwnd)
{
    if (!phwnd)
        return E_POINTER;
    *phwnd = m_window;
    return m_window ? S_OK : E_FAIL;
}

HRESULT ControlSite::GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc, LPRECT lprcPosRect,
                                      LPRECT lprcClipRect, LPOLEINPLACEFRAMEINFO lpFrameInfo)
{
    if (!ppFrame || !ppDoc || !lprcPosRect || !lprcClipRect || !lpFrameInfo)
        return E_POINTER;
    *ppFrame = nullptr;
    *ppDoc = nullptr;
    if (!m_window)
        return E_FAIL;
    *ppFrame = static_cast<IOleInPlaceFrame*>(this);
    // The frame returned is this same object, and the caller will release it, so it needs a
    // reference of its own.
    AddRef();
    GetClientRect(m_window, lprcPosRect);
    *lprcClipRect = *lprcPosRect;
    lpFrameInfo->fMDIApp = FALSE;
    // The frame is the top-level window around the view, not the inner window that GetWindow
    // reports.
    lpFrameInfo->hwndFrame = GetAncestor(m_window, GA_ROOT);
    lpFrameInfo->haccel = nullptr;
    lpFrameInfo->cAccelEntries = 0;
    return S_OK;
}

HRESULT ControlSite::ShowContextMenu(DWORD dwID, POINT* ppt, IUnknown*, IDispatch*)
{
    // S_FALSE tells the control that the menu was not handled here.
    if (!m_host)
        return S_FALSE;
    return m_host->ShowContextMenu(dwID, ppt ? *ppt : POINT{0, 0});
}

HRESULT ControlSite::GetHostInfo(DOCHOSTUIINFO* pInfo)
{
    if (!m_host)
        return E_FAIL;
    return AnswerHostInfo(*m_host, pInfo);
}

HRESULT ControlSite::GetOptionKeyPath(LPOLESTR* pchKey, DWORD) { return Nothing(pchKey, S_FALSE); }

HRESULT ControlSite::GetDropTarget(IDropTarget*, IDropTarget** ppDropTarget)
{
    return Nothing(ppDropTarget, E_NOTIMPL);
}

HRESULT ControlSite::GetExternal(IDispatch** ppDispatch) { return Nothing(ppDispatch, S_FALSE); }

HRESULT ControlSite::TranslateUrl(DWORD, LPWSTR, LPWSTR* ppchURLOut) { return Nothing(ppchURLOut, S_FALSE); }

HRESULT ControlSite::FilterDataObject(IDataObject*, IDataObject** ppDORet) { return Nothing(ppDORet, S_FALSE); }

}  // namespace web
