/*
 * Plays a browser engine in a child window: pages come from a table, and what the host is asked
 * and told is recorded. A navigation is first put to the host and then queued; a posted message
 * has FinishLoading build the documents and report each completion. The site and its engines share
 * one SiteState, which owns the document model objects given to callers and counts their
 * references. Host callbacks run in the middle of these steps and may navigate again, so the order
 * in which state is stored and queues are emptied matters throughout.
 */
#include "platform/scripted/ScriptedEngine.h"

#include "platform/web/HostBackground.h"
#include "platform/web/MsHtml.h"
#include "platform/web/OleAuto.h"
#include "platform/win/base/WinBase.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/user/WinUser.h"

#include <algorithm>
#include <cassert>

namespace web {
namespace {

constexpr WCHAR kPageClass[] = u"VarnekScriptedPage";
// Posted to the inner window to run the pending loads from the message loop.
// wParam is 0 so that no key filter mistakes it for an arrow key.
constexpr UINT kLoadMessage = WM_APP + 0x2A;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kLineHeight = 16;

// Gives the arena one base with a virtual destructor, so that it can own objects of different
// classes.
class ComObject {
public:
    virtual ~ComObject() = default;
};

// Null counts as the empty string, as a null BSTR does by convention; otherwise the text is read
// up to its first zero character.
std::u16string FromOleString(const OLECHAR* text) { return text ? std::u16string(text) : std::u16string(); }

// The caller owns the new string. Empty text gives a string of length 0 and not null, so a null
// result means that memory ran out.
HRESULT ToBstr(const std::u16string& text, BSTR* out)
{
    if (!out)
        return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

bool IsInputMessage(UINT message)
{
    // WM_MOUSEMOVE is the first of the mouse messages, so the strict comparison leaves out moves
    // and keeps buttons and the wheel.
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message > WM_MOUSEMOVE && message <= WM_MOUSELAST);
}

// Only the top bit says that the key is down now; the low bit can be set for a key already let go.
bool Held(int vk) { return (static_cast<unsigned short>(GetAsyncKeyState(vk)) & 0x8000u) != 0; }

Modifier HeldModifiers()
{
    Modifier held = Modifier::None;
    if (Held(VK_SHIFT))
        held = held | Modifier::Shift;
    if (Held(VK_CONTROL))
        held = held | Modifier::Ctrl;
    if (Held(VK_MENU))
        held = held | Modifier::Alt;
    return held;
}

}  // namespace

// The site, its engines and its factories each hold this state, so it goes with the last of them.
// The arena's objects go with it, whatever their counts say. The engines in the list are not
// owned: each adds itself when made and removes itself when destroyed.
struct ScriptedEngine::SiteState {
    std::map<std::u16string, ScriptedPage> pages;
    ScriptedPage defaultPage;
    std::vector<AcceleratorKey> accelerators = ScriptedSite::DefaultAccelerators();
    bool creationFails = false;
    InterfaceLedger ledger;
    std::vector<std::unique_ptr<ComObject>> arena;
    std::vector<ScriptedEngine*> engines;

    const ScriptedPage& PageFor(const std::u16string& url) const
    {
        // Addresses are compared exactly, and one that is not served gets the default page, so an
        // unknown address still loads.
        auto it = pages.find(url);
        return it != pages.end() ? it->second : defaultPage;
    }

    // The arena keeps the object, and the raw pointer comes back with a count of 0: whoever passes
    // it on has to take the first reference.
    template <class T, class... Args>
    T* Make(Args&&... args)
    {
        auto object = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T* raw = object.get();
        arena.push_back(std::move(object));
        return raw;
    }
};

namespace {

using SiteState = ScriptedEngine::SiteState;

// Reference counting shared by the document model objects. Objects are never
// freed before the site state, so a count at zero only records misuse.
class Counted : public ComObject {
public:
    explicit Counted(SiteState& site) : m_site(site) {}

protected:
    ULONG CountAddRef()
    {
        ++m_site.ledger.taken;
        return ++m_refs;
    }
    ULONG CountRelease()
    {
        // A release too many is counted apart, and the count stays at 0 instead of wrapping to the
        // largest ULONG.
        if (m_refs == 0) {
            ++m_site.ledger.overReleased;
            return 0;
        }
        ++m_site.ledger.released;
        return --m_refs;
    }
    // Answers a QueryInterface with this object seen as `pointer`.
    template <class I>
    HRESULT Hand(I* pointer, void** out)
    {
        *out = pointer;
        // The receiver owns this reference. `pointer` must already be cast to the interface asked
        // for, because an object with several bases has a different address for each.
        CountAddRef();
        return S_OK;
    }

    SiteState& m_site;

private:
    ULONG m_refs = 0;
};

// Works on the document's own style map and not on a copy, so a value put through one style object
// is read back through another of the same document. It may only be made when the body and its
// style exist.
class StyleObject final : public Counted, public IHTMLStyle {
public:
    StyleObject(SiteState& site, std::shared_ptr<ScriptedDocument> document)
        : Counted(site),
          m_document(std::move(document))
    {
        assert(m_document->body && m_document->body->style);
    }

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IHTMLStyle))
            return Hand(static_cast<IHTMLStyle*>(this), ppv);
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return CountAddRef(); }
    ULONG Release() override { return CountRelease(); }

    HRESULT put_overflow(BSTR v) override { return Put(u"overflow", v); }
    HRESULT get_overflow(BSTR* p) override { return Get(u"overflow", p); }
    HRESULT put_border(BSTR v) override { return Put(u"border", v); }
    HRESULT get_border(BSTR* p) override { return Get(u"border", p); }

private:
    AttributeMap& Style() { return *m_document->body->style; }
    HRESULT Put(const std::u16string& name, BSTR v)
    {
        Style()[name] = FromOleString(v);
        return S_OK;
    }
    HRESULT Get(const std::u16string& name, BSTR* p)
    {
        // A property that was never set is no error; it reads as an empty string.
        auto it = Style().find(name);
        return ToBstr(it != Style().end() ? it->second : std::u16string(), p);
    }

    std::shared_ptr<ScriptedDocument> m_document;
};

// Stands for the BODY or the FRAMESET of a document, whichever it has. The shared document holds
// the values, so this object can be made afresh for each request.
class ElementObject final : public Counted, public IHTMLElement, public IHTMLBodyElement {
public:
    ElementObject(SiteState& site, std::shared_ptr<ScriptedDocument> document)
        : Counted(site),
          m_document(std::move(document))
    {
        assert(m_document->body);
    }

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        // IUnknown is answered through the same base each time, since COM compares that pointer to
        // tell whether two interfaces belong to one object.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IHTMLElement))
            return Hand(static_cast<IHTMLElement*>(this), ppv);
        // A FRAMESET refuses this interface, which lets a caller tell it from a BODY.
        if (IsEqualIID(riid, IID_IHTMLBodyElement) && Element().tagName == u"BODY")
            return Hand(static_cast<IHTMLBodyElement*>(this), ppv);
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return CountAddRef(); }
    ULONG Release() override { return CountRelease(); }

    HRESULT get_style(IHTMLStyle** p) override
    {
        if (!p)
            return E_POINTER;
        *p = nullptr;
        // No style is a success with a null pointer, so a caller has to check the pointer as well
        // as the result.
        if (!Element().style)
            return S_OK;
        *p = m_site.Make<StyleObject>(m_document);
        (*p)->AddRef();
        return S_OK;
    }
    HRESULT get_tagName(BSTR* p) override { return ToBstr(Element().tagName, p); }

    HRESULT put_scroll(BSTR v) override
    {
        // Written where the page's own attributes are kept, so get_scroll returns the served value
        // until one is put here.
        Element().attributes[u"scroll"] = FromOleString(v);
        return S_OK;
    }
    HRESULT get_scroll(BSTR* p) override
    {
        auto it = Element().attributes.find(u"scroll");
        return ToBstr(it != Element().attributes.end() ? it->second : std::u16string(), p);
    }

private:
    ScriptedElement& Element() { return *m_document->body; }

    std::shared_ptr<ScriptedDocument> m_document;
};

// Holds its own share of the document, so it goes on describing the page it was taken from after
// the engine has loaded another.
class DocumentObject final : public Counted, public IHTMLDocument2 {
public:
    DocumentObject(SiteState& site, std::shared_ptr<ScriptedDocument> document)
        : Counted(site),
          m_document(std::move(document))
    {
    }

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        // A document that is not HTML still answers IUnknown and IDispatch, so having a document
        // does not mean having IHTMLDocument2.
        const bool html = m_document->kind != PageKind::NotHtml;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
            (html && IsEqualIID(riid, IID_IHTMLDocument2)))
            return Hand(static_cast<IHTMLDocument2*>(this), ppv);
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return CountAddRef(); }
    ULONG Release() override { return CountRelease(); }

    HRESULT get_body(IHTMLElement** p) override
    {
        if (!p)
            return E_POINTER;
        *p = nullptr;
        // Only pages of kind Body and Frameset get a body; for others the answer is success with
        // null.
        if (!m_document->body)
            return S_OK;
        *p = m_site.Make<ElementObject>(m_document);
        (*p)->AddRef();
        return S_OK;
    }

    // Takes the first reference on behalf of the receiver, who has to release it.
    IDispatch* HandOut()
    {
        CountAddRef();
        return static_cast<IHTMLDocument2*>(this);
    }

private:
    std::shared_ptr<ScriptedDocument> m_document;
};

void RegisterPageClass()
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &ScriptedEngine::PageWindowProc;
    wc.lpszClassName = kPageClass;
    // Fails harmlessly when this window system already knows the class.
    RegisterClassExW(&wc);
}

}  // namespace

// Takes over `window`, which the destructor destroys. Messages reach this object once the user
// data is set. Whether the host allows full screen is asked once, here, and RequestFullScreen goes
// by that answer.
ScriptedEngine::ScriptedEngine(std::shared_ptr<SiteState> site, HWND view, EngineHost& host, HWND window)
    : m_site(std::move(site)),
      m_view(view),
      m_host(host),
      m_hwnd(window)
{
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_site->engines.push_back(this);
    m_allowsFullScreen = m_host.AllowsFullScreen();
}

FullScreenVerdict ScriptedEngine::RequestFullScreen()
{
    // A page already in full screen is refused without asking the host again.
    if (!m_allowsFullScreen || m_fullScreen)
        return FullScreenVerdict::Refused;
    const FullScreenVerdict verdict = m_host.EnterFullScreen();
    m_fullScreen = verdict == FullScreenVerdict::Granted;
    return verdict;
}

void ScriptedEngine::PageLeavesFullScreen()
{
    if (!m_fullScreen)
        return;
    // Cleared before the host is told, so that a call back into this method finds nothing left to
    // do.
    m_fullScreen = false;
    m_host.LeaveFullScreen();
}

ScriptedEngine::~ScriptedEngine()
{
    std::erase(m_site->engines, this);
    // The window may be gone already, as a parent takes its children with it. The user data is
    // cleared first so that the messages DestroyWindow sends go to DefWindowProcW and not into an
    // object being destroyed.
    if (IsWindow(m_hwnd)) {
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hwnd);
    }
}

// The page that is loaded, so a navigation still pending does not show; empty before the first
// load.
std::u16string ScriptedEngine::CurrentUrl() const { return m_top ? m_top->url : std::u16string(); }

// Empties the records only: the document, the pending loads and the full-screen state stay.
void ScriptedEngine::ClearRecords()
{
    m_navigations.clear();
    m_hostInfos.clear();
    m_completions.clear();
    m_offered.clear();
    m_received.clear();
    m_contextMenus = 0;
}

// Asks the host about one navigation. `request` brings the fields other than address and frame,
// and is null for the frames a frameset loads itself. The record is added after the answer, so a
// navigation the host starts while being asked is recorded before the one that led to it.
NavigationVerdict ScriptedEngine::Report(std::u16string_view url, std::u16string_view targetFrame,
                                         const NavigationRequest* request)
{
    NavigationRequest reported;
    if (request)
        reported = *request;
    reported.url = url;
    reported.targetFrame = targetFrame;
    // Copies first: the host may start other navigations before it answers.
    NavigationRecord record{std::u16string(url), std::u16string(targetFrame), NavigationVerdict::Proceed};
    record.verdict = m_host.BeforeNavigate(reported);
    m_navigations.push_back(record);
    return record.verdict;
}

void ScriptedEngine::Navigate(const NavigationRequest& request)
{
    PendingLoad load{std::u16string(request.url), std::u16string(request.targetFrame)};
    if (Report(load.url, load.targetFrame, &request) == NavigationVerdict::Cancel)
        return;
    // A newer load replaces one still waiting for the same frame: after A and then B for the top
    // document only B loads, while a load for another frame keeps its place.
    std::erase_if(m_pending, [&](const PendingLoad& p) { return p.targetFrame == load.targetFrame; });
    m_pending.push_back(std::move(load));
    // Posted and not run here, so the caller is back in its own code before any document
    // completes. A replaced load leaves its message behind, which then finds an empty queue and
    // does nothing.
    PostMessageW(m_hwnd, kLoadMessage, 0, 0);
}

void ScriptedEngine::StartNavigation(std::u16string_view url, std::u16string_view targetFrame)
{
    NavigationRequest request;
    request.url = url;
    request.targetFrame = targetFrame;
    Navigate(request);
}

void ScriptedEngine::FinishLoading()
{
    while (!m_pending.empty()) {
        // Moved out and erased before loading, because the host may navigate during the load and
        // change the queue. A load added that way is taken up by this same loop.
        PendingLoad load = std::move(m_pending.front());
        m_pending.erase(m_pending.begin());
        Load(load);
    }
}

// Searches the direct frames of the top document only. An empty or unknown name gives null, which
// Load takes to mean the top document. The pointer leads into m_top's frames and is good only
// while that document is held.
ScriptedFrame* ScriptedEngine::FindFrame(std::u16string_view name)
{
    if (!m_top || name.empty())
        return nullptr;
    for (ScriptedFrame& frame : m_top->frames) {
        if (frame.name == name)
            return &frame;
    }
    return nullptr;
}

// Builds a document without showing it; Load decides where it goes. The host is asked for its
// settings for each document, frames included.
std::shared_ptr<ScriptedDocument> ScriptedEngine::SetUpDocument(const std::u16string& url)
{
    const ScriptedPage page = m_site->PageFor(url);
    auto document = std::make_shared<ScriptedDocument>();
    document->url = url;
    document->kind = page.kind;
    document->background = page.background;
    if (page.kind == PageKind::Body || page.kind == PageKind::Frameset) {
        document->body =
            ScriptedElement{page.kind == PageKind::Body ? u"BODY" : u"FRAMESET", page.attributes, page.style};
    }
    if (page.kind == PageKind::Frameset) {
        // Frames begin with an address and no document, which Load adds one by one.
        for (const ScriptedFramePlan& plan : page.frames)
            document->frames.push_back({plan.name, plan.url, nullptr});
    }

    // Zeroed first, so the record shows what the host filled in, and it is kept even when the host
    // reports failure.
    DOCHOSTUIINFO info{};
    HostInfoRecord record;
    record.url = url;
    record.result = m_host.GetHostInfo(&info);
    record.cbSize = info.cbSize;
    record.dwFlags = info.dwFlags;
    record.dwDoubleClick = info.dwDoubleClick;
    // Copied before the block is freed. A null stays nullopt, distinct from an empty style sheet.
    if (info.pchHostCss)
        record.hostCss = std::u16string(info.pchHostCss);
    if (info.pchHostNS)
        record.hostNamespace = std::u16string(info.pchHostNS);
    // The blocks are ours now, whatever the host answered.
    CoTaskMemFree(info.pchHostCss);
    CoTaskMemFree(info.pchHostNS);
    // On failure the style sheet stays in the record but gives the page no colour.
    if (SUCCEEDED(record.result) && record.hostCss)
        document->hostBackground = HostBackground(WStringView(*record.hostCss));
    m_hostInfos.push_back(std::move(record));
    return document;
}

void ScriptedEngine::Load(const PendingLoad& load)
{
    // A load into a known frame replaces that frame's document alone and completes once, for its
    // own address.
    if (ScriptedFrame* frame = FindFrame(load.targetFrame)) {
        // Held so the frame stays valid while the host is asked for its settings.
        std::shared_ptr<ScriptedDocument> owner = m_top;
        std::shared_ptr<ScriptedDocument> document = SetUpDocument(load.url);
        frame->url = load.url;
        frame->document = std::move(document);
        m_completions.push_back(load.url);
        m_host.DocumentComplete(load.url);
        InvalidateRect(m_hwnd, nullptr, TRUE);
        return;
    }

    std::shared_ptr<ScriptedDocument> document = SetUpDocument(load.url);
    // Set before the frames load, so a host that asks for the document when a frame completes
    // already gets the new page.
    m_top = document;
    InvalidateRect(m_hwnd, nullptr, TRUE);
    // By index on the document itself: host callbacks may replace m_top.
    for (std::size_t i = 0; i < document->frames.size(); ++i) {
        const std::u16string url = document->frames[i].url;
        const std::u16string name = document->frames[i].name;
        // A cancelled frame keeps its place and its address, but has no document and reports no
        // completion.
        if (Report(url, name, nullptr) == NavigationVerdict::Cancel)
            continue;
        document->frames[i].document = SetUpDocument(url);
        m_completions.push_back(url);
        m_host.DocumentComplete(url);
    }
    // The top document completes last: a frameset with frames a and b reports a, then b, then its
    // own address.
    m_completions.push_back(load.url);
    m_host.DocumentComplete(load.url);
}

void ScriptedEngine::SetBounds(const RECT& rect)
{
    MoveWindow(m_hwnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

AcceleratorResult ScriptedEngine::TranslateAccelerator(const MSG& msg)
{
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST)
        return AcceleratorResult::NotTranslated;
    m_offered.push_back(msg);
    // Modifiers have to match exactly: with Ctrl and Shift both held, a key listed with Ctrl alone
    // is not consumed.
    const Modifier held = HeldModifiers();
    for (const AcceleratorKey& key : m_site->accelerators) {
        if (key.message == msg.message && key.key == msg.wParam && key.modifiers == held)
            return AcceleratorResult::Consumed;
    }
    return AcceleratorResult::NotTranslated;
}

IDispatch* ScriptedEngine::GetDocument()
{
    if (!m_top)
        return nullptr;
    // Each call makes a new object over the same document, and the caller has to release the
    // reference it gets.
    return m_site->Make<DocumentObject>(m_top)->HandOut();
}

void ScriptedEngine::Paint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hwnd, &ps);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(m_hwnd, &client);
    COLORREF background = kWhite;
    std::vector<std::u16string> lines;
    if (m_top) {
        // The page's own colour wins over the host style sheet's, and white remains when neither
        // gives one.
        background = m_top->background.value_or(m_top->hostBackground.value_or(kWhite));
        lines.push_back(m_top->url);
        for (const ScriptedFrame& frame : m_top->frames)
            lines.push_back(frame.name + u": " + frame.url);
    }
    if (HBRUSH brush = CreateSolidBrush(background)) {
        FillRect(dc, &client, brush);
        DeleteObject(brush);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    // With 16 pixels to a line, the address takes rows 4 to 19 and the first frame rows 20 to 35.
    RECT line{client.left + 4, client.top + 4, client.right - 4, client.top + 4 + kLineHeight};
    for (const std::u16string& text : lines) {
        // DT_NOPREFIX keeps an & in an address from being taken as the mark of a shortcut letter.
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &line,
                  DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        OffsetRect(&line, 0, kLineHeight);
    }
    EndPaint(m_hwnd, &ps);
}

LRESULT ScriptedEngine::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsInputMessage(message))
        m_received.push_back({message, wParam, lParam});
    switch (message) {
    case kLoadMessage:
        FinishLoading();
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Nonzero says that the background is dealt with: Paint fills the whole client area
        // itself.
        return 1;
    case WM_GETDLGCODE:
        // A page takes every key itself, Enter, Esc and Tab included.
        return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // Windows does not focus a child window merely because it is clicked, so the page takes
        // the focus itself.
        SetFocus(m_hwnd);
        return 0;
    case WM_RBUTTONUP: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(m_hwnd, &pt);
        // S_OK means that the host dealt with the menu. After any other answer the engine's own
        // menu would appear, and here it is only counted.
        if (m_host.ShowContextMenu(0, pt) != S_OK)
            ++m_contextMenus;
        return 0;
    }
    default:
        return DefWindowProcW(m_hwnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK ScriptedEngine::PageWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* engine = reinterpret_cast<ScriptedEngine*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Null while CreateWindowExW is still running and again once the destructor has cleared it.
    if (!engine)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return engine->OnMessage(message, wParam, lParam);
}

ScriptedSite::ScriptedSite() : m_state(std::make_shared<ScriptedEngine::SiteState>()) {}
ScriptedSite::~ScriptedSite() = default;

// Applies to documents set up from now on, including loads already pending; a loaded document has
// its own copy of the page's values.
void ScriptedSite::Serve(std::u16string url, ScriptedPage page) { m_state->pages[std::move(url)] = std::move(page); }
void ScriptedSite::SetDefaultPage(ScriptedPage page) { m_state->defaultPage = std::move(page); }
void ScriptedSite::SetAccelerators(std::vector<AcceleratorKey> keys) { m_state->accelerators = std::move(keys); }
void ScriptedSite::SetCreationFails(bool fails) { m_state->creationFails = fails; }

std::vector<AcceleratorKey> ScriptedSite::DefaultAccelerators()
{
    std::vector<AcceleratorKey> keys;
    // The virtual-key codes of letters are their capital ASCII codes.
    for (WPARAM letter : {WPARAM{'A'}, WPARAM{'C'}, WPARAM{'F'}, WPARAM{'N'}, WPARAM{'O'}, WPARAM{'P'}, WPARAM{'S'}})
        keys.push_back({WM_KEYDOWN, letter, Modifier::Ctrl});
    keys.push_back({WM_KEYDOWN, VK_F1, Modifier::None});
    // With Alt held a key arrives as WM_SYSKEYDOWN, so an entry for WM_KEYDOWN would not match.
    keys.push_back({WM_SYSKEYDOWN, VK_LEFT, Modifier::Alt});
    keys.push_back({WM_SYSKEYDOWN, VK_RIGHT, Modifier::Alt});
    return keys;
}

EngineFactory ScriptedSite::Factory()
{
    // The factory holds the state and not the site, so it works after the site is gone, and
    // settings changed later still reach it.
    std::shared_ptr<ScriptedEngine::SiteState> state = m_state;
    return [state](HWND view, EngineHost& host) -> std::unique_ptr<Engine> {
        // Read at each creation, so failure can be switched on and off between engines.
        if (state->creationFails || !IsWindow(view))
            return nullptr;
        RegisterPageClass();
        RECT client{};
        GetClientRect(view, &client);
        HWND window = CreateWindowExW(0, kPageClass, u"", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom,
                                      view, nullptr, nullptr, nullptr);
        if (!window)
            return nullptr;
        return std::make_unique<ScriptedEngine>(state, view, host, window);
    };
}

const InterfaceLedger& ScriptedSite::Ledger() const { return m_state->ledger; }

// A copy of the list in order of creation; the pointers are not owned and end with their engines.
std::vector<ScriptedEngine*> ScriptedSite::Engines() const { return m_state->engines; }

ScriptedEngine* ScriptedSite::EngineIn(HWND view) const
{
    for (ScriptedEngine* engine : m_state->engines) {
        if (engine->View() == view)
            return engine;
    }
    return nullptr;
}

// Looks for the engine's inner window, where EngineIn looks for the view around it.
ScriptedEngine* ScriptedSite::EngineOfWindow(HWND window) const
{
    for (ScriptedEngine* engine : m_state->engines) {
        if (engine->Window() == window)
            return engine;
    }
    return nullptr;
}

}  // namespace web
