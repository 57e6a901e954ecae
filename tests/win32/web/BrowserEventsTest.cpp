/*
 * Checks how the event sink turns raw IDispatch calls into calls on its handler, with no browser
 * control involved. A test builds VARIANT arguments, Fire hands them to the sink's Invoke, and
 * Recorder keeps copies of what arrives. Answers travel the other way: Recorder returns m_cancel,
 * and the sink writes the verdict through the VARIANT_BOOL reference that came with the event. The
 * fixture creates the sink over its recorder and releases it after each test.
 */
#include "platform/win32/web/BrowserEvents.h"

#include "platform/win32/web/Variants.h"

#include <exdispid.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using web::Variant;

// An IDispatch standing for a browser object (the control or a frame).
class FakeFrame final : public IDispatch {
public:
    // Hands out itself for whatever interface is asked, without counting.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override
    {
        *ppv = this;
        return S_OK;
    }
    // The counts are constant because the object is a member of the fixture: Release must never
    // delete it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
};

// One shape for all four kinds of event; fields that an event does not have keep their defaults.
// The frame is held without a reference and serves only for comparing addresses.
struct Seen {
    std::string kind;
    IDispatch* frame = nullptr;
    std::wstring url;
    std::wstring targetFrame;
    DWORD flags = 0;
    std::wstring headers;
    std::vector<BYTE> postData;
    std::wstring referrer;
    LONG status = 0;
};

class Recorder final : public web::BrowserEventHandler {
public:
    bool OnBeforeNavigate(const web::BrowserNavigation& n) override
    {
        // The fields follow the order in Seen, ending with an empty referrer and status 0. Text
        // and post data are copied because the VARIANTs behind them are locals of the fixture's
        // BeforeNavigate, gone when the test looks.
        m_seen.push_back({"before", n.frame, std::wstring(n.url), std::wstring(n.targetFrame), n.flags,
                          std::wstring(n.headers), std::vector<BYTE>(n.postData.begin(), n.postData.end()),
                          std::wstring(), 0});
        return m_cancel;
    }
    void OnDocumentComplete(IDispatch* frame, std::wstring_view url) override
    {
        Seen seen;
        seen.kind = "complete";
        seen.frame = frame;
        seen.url = url;
        m_seen.push_back(seen);
    }
    void OnNewWindow(std::wstring_view url, std::wstring_view referrer) override
    {
        Seen seen;
        seen.kind = "newwindow";
        seen.url = url;
        seen.referrer = referrer;
        m_seen.push_back(seen);
    }
    bool OnNavigateError(IDispatch* frame, std::wstring_view url, std::wstring_view targetFrame, LONG status) override
    {
        Seen seen;
        seen.kind = "error";
        seen.frame = frame;
        seen.url = url;
        seen.targetFrame = targetFrame;
        seen.status = status;
        m_seen.push_back(seen);
        return m_cancel;
    }

    bool m_cancel = false;
    std::vector<Seen> m_seen;
};

// A VARIANT referring to another, as the control passes most arguments.
VARIANT RefTo(VARIANT* target)
{
    // Only the pointer is stored, so the target has to live until Fire returns.
    VARIANT ref;
    V_VT(&ref) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&ref) = target;
    return ref;
}

// Takes no reference on the frame. That balances, since these plain VARIANTs are never cleared.
VARIANT Dispatch(IDispatch* frame)
{
    VARIANT value;
    V_VT(&value) = VT_DISPATCH;
    V_DISPATCH(&value) = frame;
    return value;
}

// The flag stays with the caller, who reads the sink's answer from it after Fire.
VARIANT BoolRef(VARIANT_BOOL* flag)
{
    VARIANT value;
    V_VT(&value) = VT_BYREF | VT_BOOL;
    V_BOOLREF(&value) = flag;
    return value;
}

// Invokes `id` with the arguments in the event's own order.
void Fire(IDispatch* sink, DISPID id, std::vector<VARIANT> args)
{
    // DISPPARAMS holds arguments last first: {frame, url} is passed with the url at index 0 and
    // the frame at index 1. Reversing here lets the tests list them in the documented order.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    // S_OK is expected for malformed, unknown and detached events as well, so a test tells those
    // apart by what was recorded.
    EXPECT_EQ(sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
              S_OK);
}

class BrowserEventsTest : public testing::Test {
protected:
    void SetUp() override { m_sink = web::BrowserEvents::Create(m_recorder); }
    void TearDown() override { m_sink->Release(); }

    void BeforeNavigate(IDispatch* frame, std::wstring_view url, std::wstring_view target, LONG flags,
                        std::span<const BYTE> post, std::wstring_view headers, VARIANT_BOOL* cancel)
    {
        // These locals own the values, and the arguments below only point at them, so they must
        // stay in scope until Fire is done.
        Variant u = Variant::Text(url);
        Variant f = Variant::Integer(flags);
        Variant t = Variant::Text(target);
        Variant p = Variant::Bytes(post);
        Variant h = Variant::Text(headers);
        // The post data comes as a reference to a VARIANT that refers to the array.
        VARIANT pRef = RefTo(p.Get());
        // The event has the flags before the target frame, the other way round from this helper's
        // parameters. RefTo(&pRef) adds the second level of reference around the post data.
        Fire(m_sink, DISPID_BEFORENAVIGATE2,
             {Dispatch(frame), RefTo(u.Get()), RefTo(f.Get()), RefTo(t.Get()), RefTo(&pRef), RefTo(h.Get()),
              BoolRef(cancel)});
    }

    Recorder m_recorder;
    web::BrowserEvents* m_sink = nullptr;
    FakeFrame m_frame;
};

TEST_F(BrowserEventsTest, BeforeNavigateReadsEveryArgumentExactlyAndWritesTheVerdictBack)
{
    const std::wstring url(L"http://127.0.0.1:8808/\x767B\x5F55?u=\xD83D\xDE00&x=\0y", 38);
    // The zero byte in the middle shows whether the data is taken by its length: read as a C
    // string it would end after two of the four bytes.
    const BYTE post[] = {'a', '=', 0, '1'};
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "proceeding");
        m_recorder.m_cancel = cancel;
        // Both rounds share the recorder, so the list is cleared to let the size check count this
        // round alone.
        m_recorder.m_seen.clear();
        // Starts as the opposite of the expected answer, so the sink has to write in both rounds:
        // in the proceeding one it must turn VARIANT_TRUE into VARIANT_FALSE.
        VARIANT_BOOL verdict = cancel ? VARIANT_FALSE : VARIANT_TRUE;
        BeforeNavigate(&m_frame, url, L"game", 0x40, post, L"X-A: 1\r\n", &verdict);
        ASSERT_EQ(m_recorder.m_seen.size(), 1u);
        const Seen& seen = m_recorder.m_seen[0];
        EXPECT_EQ(seen.kind, "before");
        EXPECT_EQ(seen.frame, &m_frame);
        EXPECT_EQ(seen.url, url);
        EXPECT_EQ(seen.targetFrame, L"game");
        EXPECT_EQ(seen.flags, 0x40u);
        EXPECT_EQ(seen.headers, L"X-A: 1\r\n");
        EXPECT_EQ(seen.postData, std::vector<BYTE>(std::begin(post), std::end(post)));
        EXPECT_EQ(verdict, cancel ? VARIANT_TRUE : VARIANT_FALSE);
    }
}

TEST_F(BrowserEventsTest, DocumentCompleteNamesTheFrameAndItsAddress)
{
    Variant url = Variant::Text(L"http://h/frame.html");
    Fire(m_sink, DISPID_DOCUMENTCOMPLETE, {Dispatch(&m_frame), RefTo(url.Get())});
    ASSERT_EQ(m_recorder.m_seen.size(), 1u);
    EXPECT_EQ(m_recorder.m_seen[0].kind, "complete");
    EXPECT_EQ(m_recorder.m_seen[0].frame, &m_frame);
    EXPECT_EQ(m_recorder.m_seen[0].url, L"http://h/frame.html");
}

TEST_F(BrowserEventsTest, TheControlsOwnNewWindowIsAlwaysRefused)
{
    IDispatch* newWindow = nullptr;
    VARIANT ppDisp;
    V_VT(&ppDisp) = VT_BYREF | VT_DISPATCH;
    V_DISPATCHREF(&ppDisp) = &newWindow;
    Variant flags = Variant::Integer(0);
    Variant context = Variant::Text(L"http://h/page.html");
    Variant url = Variant::Text(L"https://example.net/news");
    VARIANT_BOOL cancel = VARIANT_FALSE;
    // The flags and both texts are passed by value here, not as references like the arguments of
    // the other events.
    Fire(m_sink, DISPID_NEWWINDOW3, {ppDisp, BoolRef(&cancel), *flags.Get(), *context.Get(), *url.Get()});
    ASSERT_EQ(m_recorder.m_seen.size(), 1u);
    EXPECT_EQ(m_recorder.m_seen[0].kind, "newwindow");
    EXPECT_EQ(m_recorder.m_seen[0].url, L"https://example.net/news");
    EXPECT_EQ(m_recorder.m_seen[0].referrer, L"http://h/page.html");
    // OnNewWindow returns nothing and m_cancel is still false, so the refusal is the sink's own
    // and not the handler's choice.
    EXPECT_EQ(cancel, VARIANT_TRUE);
    // The sink must not offer a window of its own through the reference either.
    EXPECT_EQ(newWindow, nullptr);
}

TEST_F(BrowserEventsTest, NavigateErrorGivesTheStatusAndTakesTheCancel)
{
    Variant url = Variant::Text(L"http://127.0.0.1:9/");
    Variant frame = Variant::Text(L"");
    // The code has its top bit set, so as a LONG it is negative, -2146697211. The check below uses
    // the same cast to compare equal values.
    Variant status = Variant::Integer(static_cast<LONG>(0x800C0005));
    m_recorder.m_cancel = true;
    VARIANT_BOOL cancel = VARIANT_FALSE;
    Fire(m_sink, DISPID_NAVIGATEERROR,
         {Dispatch(&m_frame), RefTo(url.Get()), RefTo(frame.Get()), RefTo(status.Get()), BoolRef(&cancel)});
    ASSERT_EQ(m_recorder.m_seen.size(), 1u);
    EXPECT_EQ(m_recorder.m_seen[0].kind, "error");
    EXPECT_EQ(m_recorder.m_seen[0].url, L"http://127.0.0.1:9/");
    EXPECT_EQ(m_recorder.m_seen[0].status, static_cast<LONG>(0x800C0005));
    EXPECT_EQ(cancel, VARIANT_TRUE);
}

TEST_F(BrowserEventsTest, MalformedOrUnknownEventsAndADetachedSinkReportNothing)
{
    Variant url = Variant::Text(L"http://h/");
    // Too few arguments for the event.
    Fire(m_sink, DISPID_BEFORENAVIGATE2, {Dispatch(&m_frame), RefTo(url.Get())});
    // The frame alone, where the event also carries the address.
    Fire(m_sink, DISPID_DOCUMENTCOMPLETE, {Dispatch(&m_frame)});
    // A cancel that is no reference.
    Variant notRef = Variant::Integer(0);
    Variant flags = Variant::Integer(0);
    // The count of five is right this time, so the types must give it away: plain integers stand
    // where the window and cancel references belong.
    Fire(m_sink, DISPID_NEWWINDOW3, {*notRef.Get(), *notRef.Get(), *flags.Get(), *url.Get(), *url.Get()});
    // An event the engine does not act on.
    Fire(m_sink, DISPID_TITLECHANGE, {RefTo(url.Get())});
    EXPECT_TRUE(m_recorder.m_seen.empty());

    // Detaching cuts the sink off from its handler but does not end the object, which TearDown
    // still releases. The well-formed event that follows must succeed without reaching the
    // recorder.
    m_sink->Detach();
    Fire(m_sink, DISPID_DOCUMENTCOMPLETE, {Dispatch(&m_frame), RefTo(url.Get())});
    EXPECT_TRUE(m_recorder.m_seen.empty());
}

TEST_F(BrowserEventsTest, AnswersAsTheEventInterface)
{
    IDispatch* asEvents = nullptr;
    // A successful QueryInterface adds a reference, which is given back below separately from the
    // fixture's own.
    ASSERT_EQ(m_sink->QueryInterface(DIID_DWebBrowserEvents2, reinterpret_cast<void**>(&asEvents)), S_OK);
    EXPECT_EQ(asEvents, m_sink);
    asEvents->Release();
    // Starts as a non-null value, so the last check proves that a refused request also clears the
    // pointer, as COM requires.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(m_sink->QueryInterface(IID_IWebBrowser2, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
}

}  // namespace
