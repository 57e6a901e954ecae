/*
 * Turns calls on COM-shaped document objects into JavaScript for a WebKitGTK page. A caller starts
 * at the document, asks it for the body element and the body for its style or scroll interface;
 * each step creates a fresh object holding the same shared page record. Setters build a statement
 * around an escaped literal and send it through that record, while the body's tag is read from
 * what the record already holds. Reference counting and interface lookup are shared by a template
 * base, and each class adds only its own identity and properties.
 */
#include "platform/webkit/WebKitDocument.h"

#include "platform/web/OleAuto.h"

#include <webkit2/webkit2.h>

#include <atomic>
#include <cstdio>

namespace web {

bool WebKitPage::RunScript(const std::string& script) const
{
    if (!m_view)
        return false;
    // The call returns before the script has run. With no callback, its result and any exception
    // go unseen, so true below means handed over, not succeeded.
    webkit_web_view_evaluate_javascript(m_view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
    return true;
}

std::string JsStringLiteral(std::u16string_view text)
{
    std::string out = "\"";
    for (const char16_t c : text) {
        if (c >= 0x20 && c < 0x7F && c != u'"' && c != u'\\') {
            out += static_cast<char>(c);
        } else {
            // A unit is at most FFFF, so an escape takes six characters plus the terminator, seven
            // of the eight bytes.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
            out += escaped;
        }
    }
    out += '"';
    return out;
}

namespace {

// One reference-counted object exposing one interface (and IUnknown and
// IDispatch through it).
template <typename Interface>
class ComObject : public Interface {
public:
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override
    {
        if (!ppvObject)
            return E_POINTER;
        *ppvObject = nullptr;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, OwnId())) {
            *ppvObject = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        // An override that succeeds must store a pointer that already carries the caller's
        // reference, because no AddRef follows here.
        return QueryOther(riid, ppvObject);
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        // The count is kept in a local because m_refs no longer exists once the object has deleted
        // itself.
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    explicit ComObject(std::shared_ptr<WebKitPage> page) : m_page(std::move(page)) {}
    virtual ~ComObject() = default;
    virtual const IID& OwnId() const = 0;
    virtual HRESULT QueryOther(REFIID, void**) { return E_NOINTERFACE; }

    // Runs a statement on the body of the top-level document, if it has one.
    HRESULT OnBody(const std::string& statement) const
    {
        // The function wrapper keeps b out of the page's globals. S_OK says only that the script
        // was sent, even if the page turns out to have no body.
        return m_page->RunScript("(function(){var b=document.body;if(b){" + statement + "}})();") ? S_OK : E_FAIL;
    }

    std::shared_ptr<WebKitPage> m_page;

private:
    // Starts at one, the creator's reference, so a new object is handed out without AddRef.
    std::atomic<ULONG> m_refs{1};
};

class Style final : public ComObject<IHTMLStyle> {
public:
    explicit Style(std::shared_ptr<WebKitPage> page) : ComObject(std::move(page)) {}
    HRESULT put_overflow(BSTR v) override { return OnBody("b.style.overflow=" + Literal(v) + ";"); }
    HRESULT get_overflow(BSTR* p) override { return Unknown(p); }
    HRESULT put_border(BSTR v) override { return OnBody("b.style.border=" + Literal(v) + ";"); }
    HRESULT get_border(BSTR* p) override { return Unknown(p); }

private:
    const IID& OwnId() const override { return IID_IHTMLStyle; }
    // A null BSTR has length zero and becomes an empty literal, which clears the inline property.
    static std::string Literal(BSTR v) { return JsStringLiteral({v ? v : u"", SysStringLen(v)}); }
    static HRESULT Unknown(BSTR* p)
    {
        if (p)
            *p = nullptr;
        return E_NOTIMPL;
    }
};

class BodyElement final : public ComObject<IHTMLBodyElement> {
public:
    explicit BodyElement(std::shared_ptr<WebKitPage> page) : ComObject(std::move(page)) {}
    // The page may have replaced its body by a frameset since it last
    // reported, so the script checks the tag again.
    HRESULT put_scroll(BSTR v) override
    {
        return OnBody("if(b.tagName==='BODY')b.setAttribute('scroll'," +
                      JsStringLiteral({v ? v : u"", SysStringLen(v)}) + ");");
    }
    HRESULT get_scroll(BSTR* p) override
    {
        if (p)
            *p = nullptr;
        return E_NOTIMPL;
    }

private:
    const IID& OwnId() const override { return IID_IHTMLBodyElement; }
};

class Element final : public ComObject<IHTMLElement> {
public:
    // The tag is a copy, so this element keeps answering with it after the page reports another
    // body.
    Element(std::shared_ptr<WebKitPage> page, std::u16string tag) : ComObject(std::move(page)), m_tag(std::move(tag)) {}
    HRESULT get_style(IHTMLStyle** p) override
    {
        if (!p)
            return E_POINTER;
        *p = new Style(m_page);
        return S_OK;
    }
    HRESULT get_tagName(BSTR* p) override
    {
        if (!p)
            return E_POINTER;
        *p = SysAllocString(m_tag.c_str());
        return *p ? S_OK : E_OUTOFMEMORY;
    }

private:
    const IID& OwnId() const override { return IID_IHTMLElement; }
    HRESULT QueryOther(REFIID riid, void** ppvObject) override
    {
        // A FRAMESET body is refused here. For BODY the answer is a separate object with its own
        // count, which may outlive this element.
        if (!IsEqualIID(riid, IID_IHTMLBodyElement) || m_tag != u"BODY")
            return E_NOINTERFACE;
        *ppvObject = static_cast<IHTMLBodyElement*>(new BodyElement(m_page));
        return S_OK;
    }

    std::u16string m_tag;
};

class Document final : public ComObject<IHTMLDocument2> {
public:
    explicit Document(std::shared_ptr<WebKitPage> page) : ComObject(std::move(page)) {}
    // Having no body is not an error: the caller gets S_OK with a null pointer and must check it.
    HRESULT get_body(IHTMLElement** p) override
    {
        if (!p)
            return E_POINTER;
        *p = m_page->m_bodyTag.empty() ? nullptr : new Element(m_page, m_page->m_bodyTag);
        return S_OK;
    }

private:
    const IID& OwnId() const override { return IID_IHTMLDocument2; }
};

}  // namespace

IHTMLDocument2* NewWebKitDocument(std::shared_ptr<WebKitPage> page) { return new Document(std::move(page)); }

}  // namespace web
