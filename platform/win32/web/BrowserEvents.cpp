#include "platform/win32/web/BrowserEvents.h"

#include "platform/win32/web/Variants.h"

#include <exdispid.h>

#include <vector>

namespace web {
namespace {

// The argument at `index` in the event's own order (DISPPARAMS holds them
// last first); null when the event came with fewer.
const VARIANT* Argument(const DISPPARAMS* params, UINT count, UINT index)
{
    if (!params || params->cArgs != count || !params->rgvarg)
        return nullptr;
    return &params->rgvarg[count - 1 - index];
}

IDispatch* DispatchOf(const VARIANT* value)
{
    if (!value)
        return nullptr;
    if (V_VT(value) == VT_DISPATCH)
        return V_DISPATCH(value);
    if (V_VT(value) == (VT_BYREF | VT_DISPATCH) && V_DISPATCHREF(value))
        return *V_DISPATCHREF(value);
    return nullptr;
}

// The event's cancel flag; null when the argument is no such reference, and
// then the event is not acted on.
VARIANT_BOOL* CancelOf(const VARIANT* value)
{
    return value && V_VT(value) == (VT_BYREF | VT_BOOL) ? V_BOOLREF(value) : nullptr;
}

VARIANT_BOOL Verdict(bool cancel) { return cancel ? VARIANT_TRUE : VARIANT_FALSE; }

}  // namespace

BrowserEvents* BrowserEvents::Create(BrowserEventHandler& handler) { return new BrowserEvents(handler); }

HRESULT BrowserEvents::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, DIID_DWebBrowserEvents2)) {
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG BrowserEvents::Release()
{
    const ULONG refs = --m_refs;
    if (refs == 0)
        delete this;
    return refs;
}

HRESULT BrowserEvents::GetTypeInfoCount(UINT* pctinfo)
{
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

HRESULT BrowserEvents::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo)
{
    if (ppTInfo)
        *ppTInfo = nullptr;
    return E_NOTIMPL;
}

HRESULT BrowserEvents::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT BrowserEvents::Invoke(DISPID dispIdMember, REFIID, LCID, WORD, DISPPARAMS* pDispParams, VARIANT*, EXCEPINFO*,
                              UINT*)
{
    // The sink stays referenced by the control while a handler may end
    // other engines, and this one's handler only by Detach.
    AddRef();
    BrowserEventHandler* handler = m_handler;
    switch (handler ? dispIdMember : DISPID_UNKNOWN) {
    case DISPID_BEFORENAVIGATE2: {
        // pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel
        const DISPPARAMS* p = pDispParams;
        VARIANT_BOOL* cancel = CancelOf(Argument(p, 7, 6));
        if (!cancel)
            break;
        const std::vector<BYTE> postData = BytesOf(Argument(p, 7, 4));
        BrowserNavigation navigation;
        navigation.frame = DispatchOf(Argument(p, 7, 0));
        navigation.url = TextOf(Argument(p, 7, 1));
        navigation.flags = static_cast<DWORD>(IntegerOf(Argument(p, 7, 2)));
        navigation.targetFrame = TextOf(Argument(p, 7, 3));
        navigation.postData = postData;
        navigation.headers = TextOf(Argument(p, 7, 5));
        *cancel = Verdict(handler->OnBeforeNavigate(navigation));
        break;
    }
    case DISPID_DOCUMENTCOMPLETE:
        // pDisp, URL
        if (const VARIANT* url = Argument(pDispParams, 2, 1))
            handler->OnDocumentComplete(DispatchOf(Argument(pDispParams, 2, 0)), TextOf(url));
        break;
    case DISPID_NEWWINDOW3: {
        // ppDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl
        VARIANT_BOOL* cancel = CancelOf(Argument(pDispParams, 5, 1));
        if (!cancel)
            break;
        *cancel = VARIANT_TRUE;
        handler->OnNewWindow(TextOf(Argument(pDispParams, 5, 4)), TextOf(Argument(pDispParams, 5, 3)));
        break;
    }
    case DISPID_NAVIGATEERROR: {
        // pDisp, URL, TargetFrameName, StatusCode, Cancel
        VARIANT_BOOL* cancel = CancelOf(Argument(pDispParams, 5, 4));
        if (!cancel)
            break;
        *cancel = Verdict(
            handler->OnNavigateError(DispatchOf(Argument(pDispParams, 5, 0)), TextOf(Argument(pDispParams, 5, 1)),
                                     TextOf(Argument(pDispParams, 5, 2)), IntegerOf(Argument(pDispParams, 5, 3))));
        break;
    }
    default:
        break;
    }
    Release();
    return S_OK;
}

}  // namespace web
