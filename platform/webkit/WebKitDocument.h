// The document object model a WebKitGTK engine hands to its host: the
// top-level document of one web view, its body element and the body's inline
// style, as the COM-shaped interfaces of MsHtml.h.
//
// The page lives in another process, so nothing here reads it: the engine
// records what the page last reported (the tag of the top-level body) in
// the shared WebKitPage, and every setter becomes a script run in the
// top-level document, in order, after the scripts before it. Getters of
// values that only the page knows answer E_NOTIMPL. Objects stay valid after
// their web view is gone; their setters then do nothing and fail.
#pragma once

#include "platform/web/MsHtml.h"

#include <memory>
#include <string>
#include <string_view>

typedef struct _WebKitWebView WebKitWebView;

namespace web {

class WebKitPage {
public:
    explicit WebKitPage(WebKitWebView* view) : m_view(view) {}

    // The view is gone: later scripts are dropped.
    void Detach() { m_view = nullptr; }
    // False when the view is gone.
    bool RunScript(const std::string& script) const;

    // "BODY" or "FRAMESET" once the page reported its body, empty while the
    // top-level document has none.
    std::u16string m_bodyTag;

private:
    WebKitWebView* m_view;
};

// A new document object with one reference for the caller.
[[nodiscard]] IHTMLDocument2* NewWebKitDocument(std::shared_ptr<WebKitPage> page);

// The text as a JavaScript string literal (quotes included), code unit for
// code unit: every unit outside printable ASCII, and the quote and backslash,
// is written as an escape, so any text (an unpaired surrogate too) survives.
[[nodiscard]] std::string JsStringLiteral(std::u16string_view text);

}  // namespace web
