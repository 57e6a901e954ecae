// The sink of the control's DWebBrowserEvents2: an IDispatch whose Invoke
// reads the events the engine acts on out of their DISPPARAMS (last
// argument first) and writes the handler's cancel back through the event's
// VARIANT_BOOL reference. Every other event is answered S_OK and ignored.
//
// The sink holds no reference to its handler; Detach before the handler
// goes, after which events still in flight are ignored.
#pragma once

#include "platform/web/Engine.h"

#include <exdisp.h>

#include <span>
#include <string_view>

namespace web {

// What a navigation event names. `frame` is the IDispatch of the browser
// object navigating (the control itself for the top-level document, a
// frame's own otherwise), valid only during the call.
struct BrowserNavigation {
    IDispatch* frame = nullptr;
    std::wstring_view url;
    std::wstring_view targetFrame;
    DWORD flags = 0;
    std::wstring_view headers;
    std::span<const BYTE> postData;
};

class BrowserEventHandler {
public:
    // True cancels the navigation.
    [[nodiscard]] virtual bool OnBeforeNavigate(const BrowserNavigation& navigation) = 0;
    virtual void OnDocumentComplete(IDispatch* frame, std::wstring_view url) = 0;
    // A page asks for a window of its own; the control's window is always
    // refused.
    virtual void OnNewWindow(std::wstring_view url, std::wstring_view referrer) = 0;
    // True cancels the control's own error page.
    [[nodiscard]] virtual bool OnNavigateError(IDispatch* frame, std::wstring_view url, std::wstring_view targetFrame,
                                               LONG status) = 0;

protected:
    ~BrowserEventHandler() = default;
};

class BrowserEvents final : public IDispatch {
public:
    // With one reference, for the caller.
    [[nodiscard]] static BrowserEvents* Create(BrowserEventHandler& handler);

    void Detach() { m_handler = nullptr; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID, LCID, WORD, DISPPARAMS* pDispParams, VARIANT*,
                                     EXCEPINFO*, UINT*) override;

private:
    explicit BrowserEvents(BrowserEventHandler& handler) : m_handler(&handler) {}
    ~BrowserEvents() = default;

    BrowserEventHandler* m_handler;
    ULONG m_refs = 1;
};

}  // namespace web
