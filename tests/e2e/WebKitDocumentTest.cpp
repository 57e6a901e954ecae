/*
 * Checks the text and the objects that pass between the host and a WebKit page. Strings bound for
 * script must come out as pure ASCII literals, and the MSHTML-style document must present whatever
 * body tag the page last reported, with COM reference counts that balance.
 */
#include "platform/webkit/WebKitDocument.h"

#include <gtest/gtest.h>

namespace {

TEST(WebKitDocument, StringLiteralsEscapeEverythingOutsidePrintableAscii)
{
    const struct {
        std::u16string text;
        std::string literal;
        const char* what;
    } cases[] = {
        {u"hidden", "\"hidden\"", "plain text as it is"},
        {u"a\"b\\c", "\"a\\u0022b\\u005Cc\"", "quote and backslash cannot end the literal"},
        {u"x</script>", "\"x</script>\"", "evaluated, not embedded in markup"},
        {u"\n\u2028", "\"\\u000A\\u2028\"", "line breaks, JavaScript's own among them"},
        {u"\u767b", "\"\\u767B\"", "Chinese"},
        {std::u16string(1, char16_t(0xD800)), "\"\\uD800\"", "an unpaired surrogate survives as itself"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(web::JsStringLiteral(c.text), c.literal);
    }
}

TEST(WebKitDocument, BodyFollowsWhatThePageReported)
{
    auto page = std::make_shared<web::WebKitPage>(nullptr);
    IHTMLDocument2* document = web::NewWebKitDocument(page);

    // A non-null start value, so that the null found afterwards must have been written by
    // get_body.
    IHTMLElement* body = reinterpret_cast<IHTMLElement*>(1);
    ASSERT_EQ(document->get_body(&body), S_OK);
    EXPECT_EQ(body, nullptr) << "no body reported yet";

    page->m_bodyTag = u"FRAMESET";
    ASSERT_EQ(document->get_body(&body), S_OK);
    ASSERT_NE(body, nullptr);
    void* bodyElement = reinterpret_cast<void*>(1);
    EXPECT_EQ(body->QueryInterface(IID_IHTMLBodyElement, &bodyElement), E_NOINTERFACE);
    EXPECT_EQ(bodyElement, nullptr);
    IHTMLStyle* style = nullptr;
    ASSERT_EQ(body->get_style(&style), S_OK);
    ASSERT_NE(style, nullptr);
    // The page has no view: the setter cannot reach it and says so.
    EXPECT_EQ(style->put_overflow(nullptr), E_FAIL);
    BSTR value = nullptr;
    EXPECT_EQ(style->get_overflow(&value), E_NOTIMPL);
    style->Release();
    body->Release();

    // The same document must follow the new tag: only a BODY offers IHTMLBodyElement, a FRAMESET
    // does not.
    page->m_bodyTag = u"BODY";
    ASSERT_EQ(document->get_body(&body), S_OK);
    ASSERT_EQ(body->QueryInterface(IID_IHTMLBodyElement, &bodyElement), S_OK);
    static_cast<IHTMLBodyElement*>(bodyElement)->Release();
    body->Release();
    // Zero means that no reference to the document is left over from the calls above.
    EXPECT_EQ(document->Release(), 0u);
}

}  // namespace
