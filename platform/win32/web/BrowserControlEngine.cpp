/*
 * Hosts the system's browser control in a child window and translates between it and the engine's
 * host. Build creates the window, the site and the event sink, then connects and activates the
 * control; WindowGone undoes this in a fixed order and may run more than once. Requests go in
 * through Navigate2, and the control's events come back through the sink to the private handlers,
 * which ask or inform the host. A failed top-level load takes a detour: OnNavigateError loads a
 * blank document, OnBeforeNavigate lets it pass unreported, and OnDocumentComplete writes the
 * error page into it.
 */
#include "platform/win32/web/BrowserControlEngine.h"

#include "platform/win32/web/BrowserEvents.h"
#include "platform/win32/web/ControlSite.h"
#include "platform/win32/web/DesktopBrowser.h"
#include "platform/win32/web/DocumentMode.h"
#include "platform/win32/web/ErrorPageFlow.h"
#include "platform/win32/web/Variants.h"

#include <exdisp.h>
#include <mshtml.h>
#include <ocidl.h>
#include <wrl/client.h>

#include <optional>
#include <string>

using Microsoft::WRL::ComPtr;

namespace web {
namespace {

constexpr const wchar_t* kWindowClass = L"VarnekBrowserControlHost";

// COM lets an object hand out different pointers for different interfaces, so two pointers are
// compared by their IUnknown, the one interface whose pointer must stay the same for an object's
// life. Null equals nothing, not even another null.
bool SameObject(IUnknown* a, IUnknown* b)
{
    if (!a || !b)
        return false;
    ComPtr<IUnknown> identityA;
    ComPtr<IUnknown> identityB;
    return SUCCEEDED(a->QueryInterface(IID_PPV_ARGS(&identityA))) &&
           SUCCEEDED(b->QueryInterface(IID_PPV_ARGS(&identityB))) && identityA.Get() == identityB.Get();
}

class BrowserControlEngine final : public Engine, private BrowserEventHandler {
public:
    // The only way to make an engine, as the constructor is private: a caller gets a fully built
    // one or null.
    static std::unique_ptr<Engine> Create(HWND view, EngineHost& host);
    ~BrowserControlEngine() override;

    HWND Window() const override { return m_window; }
    void Navigate(const NavigationRequest& request) override;
    void SetBounds(const RECT& rect) override;
    AcceleratorResult TranslateAccelerator(const MSG& msg) override;
    IDispatch* GetDocument() override;

private:
    explicit BrowserControlEngine(EngineHost& host) : m_host(host) {}

    [[nodiscard]] bool Build(HWND view);
    void Resize(int width, int height);
    // Reached from WM_DESTROY and again from the destructor, so each step has to tolerate having
    // been done before.
    void WindowGone();
    [[nodiscard]] bool IsTopLevel(IDispatch* frame) const;
    void WriteErrorPage(const FailedLoad& load);

    // BrowserEventHandler
    bool OnBeforeNavigate(const BrowserNavigation& navigation) override;
    void OnDocumentComplete(IDispatch* frame, std::wstring_view url) override;
    void OnNewWindow(std::wstring_view url, std::wstring_view referrer) override;
    bool OnNavigateError(IDispatch* frame, std::wstring_view url, std::wstring_view targetFrame, LONG status) override;

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    [[nodiscard]] static bool RegisterWindowClass();

    EngineHost& m_host;
    HWND m_window = nullptr;
    // Raw pointers to reference-counted objects. The engine's references are given up in the
    // destructor, not in WindowGone, and the control may hold its own for longer, which is why
    // both objects have a Detach.
    ControlSite* m_site = nullptr;
    BrowserEvents* m_events = nullptr;
    ComPtr<IOleObject> m_object;
    ComPtr<IOleInPlaceObject> m_inPlace;
    ComPtr<IOleInPlaceActiveObject> m_active;
    ComPtr<IWebBrowser2> m_browser;
    ComPtr<IConnectionPoint> m_connection;
    // The token Advise hands out; Unadvise needs the same value to end the subscription.
    DWORD m_cookie = 0;
    ErrorPageFlow m_errorPage;
};

bool BrowserControlEngine::RegisterWindowClass()
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kWindowClass;
    // The class is registered for each engine. From the second one on, RegisterClassExW fails with
    // ERROR_CLASS_ALREADY_EXISTS, which is as good as success here.
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

LRESULT CALLBACK BrowserControlEngine::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE carries the `this` given to CreateWindowExW. Storing it here lets the later
    // messages of the same creation, such as WM_SIZE, find their engine; messages that come
    // earlier see null.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* engine = reinterpret_cast<BrowserControlEngine*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
    case WM_SIZE:
        if (engine)
            engine->Resize(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_ERASEBKGND:
        // The control paints all of the window.
        return 1;
    // WM_DESTROY arrives while the child windows still exist, so the control can be deactivated in
    // order before its window is taken away.
    case WM_DESTROY:
        if (engine)
            engine->WindowGone();
        break;
    case WM_NCDESTROY:
        // Clears the link so that no later message can follow a pointer to an engine that may be
        // gone.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// When Build fails, the unique_ptr destroys the half-made engine, and its destructor releases
// whatever had been created by then.
std::unique_ptr<Engine> BrowserControlEngine::Create(HWND view, EngineHost& host)
{
    std::unique_ptr<BrowserControlEngine> engine(new BrowserControlEngine(host));
    if (!engine->Build(view))
        return nullptr;
    return engine;
}

bool BrowserControlEngine::Build(HWND view)
{
    if (!view || !RegisterWindowClass())
        return false;
    RECT client{};
    GetClientRect(view, &client);
    // Messages are sent to WindowProc before this call returns, while m_window and m_inPlace are
    // still null; Resize ignores them for that reason.
    m_window = CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                               client.right, client.bottom, view, nullptr, GetModuleHandleW(nullptr), this);
    if (!m_window)
        return false;
    m_site = ControlSite::Create(m_window, m_host);
    m_events = BrowserEvents::Create(*this);

    ComPtr<IConnectionPointContainer> points;
    RECT rect{0, 0, client.right, client.bottom};
    // The chain stops at the first failure, and its order matters: the site is set before
    // activation, because the control asks it for its window and frame, and the sink is connected
    // before any navigation can raise an event.
    const bool built =
        SUCCEEDED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&m_object))) &&
        SUCCEEDED(m_object->SetClientSite(static_cast<IOleClientSite*>(m_site))) &&
        SUCCEEDED(m_object.As(&m_browser)) && SUCCEEDED(m_object.As(&points)) &&
        SUCCEEDED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, &m_connection)) &&
        SUCCEEDED(m_connection->Advise(m_events, &m_cookie)) &&
        SUCCEEDED(m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(m_site), 0, m_window,
                                   &rect)) &&
        SUCCEEDED(m_object.As(&m_inPlace));
    if (!built) {
        // Runs WindowGone through WM_DESTROY, which undoes the steps that succeeded and sets
        // m_window to null, so the destructor does not destroy the window again.
        DestroyWindow(m_window);
        return false;
    }
    // Key handling is the control's once it is active; without the
    // interface its keys simply stay untranslated.
    m_object.As(&m_active);
    return true;
}

BrowserControlEngine::~BrowserControlEngine()
{
    if (m_window)
        DestroyWindow(m_window);
    // Does nothing new if DestroyWindow has already led here; it covers an engine whose window is
    // gone or was never made.
    WindowGone();
    if (m_site)
        m_site->Release();
    if (m_events)
        m_events->Release();
}

// The inner window is going (with its view, or by the engine's end): the
// control leaves it and lets go of the site, and no event reaches the host
// after this.
void BrowserControlEngine::WindowGone()
{
    // Comes first, because the steps below can make the control raise events, and these must no
    // longer reach the handler.
    if (m_events)
        m_events->Detach();
    if (m_connection) {
        m_connection->Unadvise(m_cookie);
        m_connection.Reset();
    }
    if (m_inPlace) {
        m_inPlace->InPlaceDeactivate();
        m_inPlace.Reset();
    }
    m_active.Reset();
    // Dropped before Close, so a call to Navigate or GetDocument made during the shutdown finds no
    // browser and returns at once.
    m_browser.Reset();
    if (m_object) {
        m_object->Close(OLECLOSE_NOSAVE);
        // Makes the control release its reference to the site; Close alone does not promise that.
        m_object->SetClientSite(nullptr);
        m_object.Reset();
    }
    if (m_site)
        m_site->Detach();
    m_window = nullptr;
}

void BrowserControlEngine::Resize(int width, int height)
{
    if (!m_inPlace)
        return;
    // The control fills the client area. SetBounds with {10, 20, 810, 620} moves the window to 10,
    // 20 with size 800 by 600; WM_SIZE then brings 800 and 600 here, and the control gets {0, 0,
    // 800, 600}.
    const RECT rect{0, 0, width, height};
    m_inPlace->SetObjectRects(&rect, &rect);
}

void BrowserControlEngine::Navigate(const NavigationRequest& request)
{
    if (!m_browser)
        return;
    // Has to precede Navigate2, so that the state of an earlier failure is dropped before events
    // of the new load come in.
    m_errorPage.Forget();
    Variant url = Variant::Text(FromEngineText(request.url));
    Variant flags = Variant::Integer(static_cast<LONG>(request.flags));
    // A default Variant stands for an argument left out, so an empty frame name or header block is
    // not passed as text.
    Variant frame = request.targetFrame.empty() ? Variant() : Variant::Text(FromEngineText(request.targetFrame));
    Variant postData = Variant::Bytes(request.postData);
    Variant headers = request.headers.empty() ? Variant() : Variant::Text(FromEngineText(request.headers));
    m_browser->Navigate2(url.Get(), flags.Get(), frame.Get(), postData.Get(), headers.Get());
}

void BrowserControlEngine::SetBounds(const RECT& rect)
{
    if (m_window)
        MoveWindow(m_window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

AcceleratorResult BrowserControlEngine::TranslateAccelerator(const MSG& msg)
{
    // Lets keyboard messages through and nothing else: WM_KEYDOWN is in the range, WM_MOUSEMOVE is
    // above it.
    if (!m_active || msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST)
        return AcceleratorResult::NotTranslated;
    // The interface takes a pointer to a non-const MSG, so it gets a copy and the caller's message
    // stays unchanged.
    MSG copy = msg;
    // Compared with S_OK, not tested with SUCCEEDED: S_FALSE is a success code too, but means the
    // key was not translated.
    return m_active->TranslateAccelerator(&copy) == S_OK ? AcceleratorResult::Consumed
                                                         : AcceleratorResult::NotTranslated;
}

IDispatch* BrowserControlEngine::GetDocument()
{
    // Asked of the control each time: it has the document from its set-up
    // on, so the loads of its frames, reported before its own, see it too.
    if (!m_browser)
        return nullptr;
    // get_Document adds a reference for its caller, and it is passed on with the raw pointer:
    // whoever calls GetDocument has to release it.
    IDispatch* document = nullptr;
    if (m_browser->get_Document(&document) != S_OK)
        return nullptr;
    return document;
}

// After WindowGone m_browser is null, and then no frame counts as top-level.
bool BrowserControlEngine::IsTopLevel(IDispatch* frame) const { return SameObject(frame, m_browser.Get()); }

bool BrowserControlEngine::OnBeforeNavigate(const BrowserNavigation& navigation)
{
    // The engine's own blank document for the error page is no navigation
    // of the host's pages.
    if (IsTopLevel(navigation.frame) && m_errorPage.IsOwnNavigation(navigation.url))
        return false;
    NavigationRequest request;
    request.url = ToEngineText(navigation.url);
    request.targetFrame = ToEngineText(navigation.targetFrame);
    request.flags = navigation.flags;
    request.headers = ToEngineText(navigation.headers);
    request.postData = navigation.postData;
    // The host may end other engines here, never this one.
    return m_host.BeforeNavigate(request) == NavigationVerdict::Cancel;
}

void BrowserControlEngine::OnDocumentComplete(IDispatch* frame, std::wstring_view url)
{
    if (!IsTopLevel(frame)) {
        m_host.DocumentComplete(ToEngineText(url));
        return;
    }
    if (const std::optional<FailedLoad> failed = m_errorPage.Completed()) {
        WriteErrorPage(*failed);
        // The host sees the failed address loaded, as with the other engine.
        m_host.DocumentComplete(ToEngineText(failed->address));
        return;
    }
    m_host.DocumentComplete(ToEngineText(url));
}

void BrowserControlEngine::OnNewWindow(std::wstring_view url, std::wstring_view)
{
    NavigationRequest request;
    request.url = ToEngineText(url);
    // The host may end other engines here, never this one.
    if (m_host.BeforeNavigate(request) == NavigationVerdict::Cancel)
        return;
    // The host may have closed the view during BeforeNavigate, so m_window is checked again;
    // without it the browser is opened with no owner window.
    OpenInDesktopBrowser(url, m_window ? GetAncestor(m_window, GA_ROOT) : nullptr);
}

bool BrowserControlEngine::OnNavigateError(IDispatch* frame, std::wstring_view url, std::wstring_view, LONG status)
{
    // The order of the tests matters: Failed is asked only about the top-level document, so a
    // broken frame inside a good page never starts the error page.
    if (!m_browser || !IsTopLevel(frame) || !m_errorPage.Failed(url, status))
        return false;
    // The control's own page is cancelled; the blank document takes its
    // place, and the engines' page is written into it once it is there.
    Variant blank = Variant::Text(kErrorPageBlank);
    Variant none;
    m_browser->Navigate2(blank.Get(), none.Get(), none.Get(), none.Get(), none.Get());
    return true;
}

void BrowserControlEngine::WriteErrorPage(const FailedLoad& load)
{
    ComPtr<IDispatch> dispatch;
    ComPtr<IHTMLDocument2> document;
    // The document need not be HTML; one without IHTMLDocument2 is left as it is.
    if (!m_browser || m_browser->get_Document(&dispatch) != S_OK || !dispatch || FAILED(dispatch.As(&document)))
        return;
    const std::wstring page = ErrorPageFor(load);
    // IHTMLDocument2::write takes an array of VARIANTs, each a piece of text; the whole page goes
    // in as a single element.
    SAFEARRAY* lines = SafeArrayCreateVector(VT_VARIANT, 0, 1);
    if (!lines)
        return;
    VARIANT* line = nullptr;
    if (SUCCEEDED(SafeArrayAccessData(lines, reinterpret_cast<void**>(&line)))) {
        V_VT(line) = VT_BSTR;
        V_BSTR(line) = SysAllocStringLen(page.data(), static_cast<UINT>(page.size()));
        // Must balance SafeArrayAccessData: an array still locked cannot be destroyed, and its
        // text would leak.
        SafeArrayUnaccessData(lines);
        document->write(lines);
        document->close();
    }
    // Frees the text with the array.
    SafeArrayDestroy(lines);
}

}  // namespace

std::unique_ptr<Engine> CreateBrowserControlEngine(HWND view, EngineHost& host)
{
    return BrowserControlEngine::Create(view, host);
}

bool PrepareBrowserControl()
{
    // Also succeeds, with S_FALSE, when OLE is already initialised on this thread; it fails on a
    // thread that was set up as multithreaded.
    const HRESULT hr = OleInitialize(nullptr);
    if (FAILED(hr))
        return false;
    if (const std::optional<std::wstring> executable = ExecutableFileName())
        static_cast<void>(RequestNewestDocumentMode(*executable));
    return true;
}

EngineFactory MakeBrowserControlEngineFactory()
{
    if (!PrepareBrowserControl())
        return {};
    // Captures nothing, so the factory can be copied and kept freely; the preparation ran once
    // above and is not repeated for each engine.
    return [](HWND view, EngineHost& host) { return CreateBrowserControlEngine(view, host); };
}

}  // namespace web
