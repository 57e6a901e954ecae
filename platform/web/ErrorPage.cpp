/*
 * Assembles the failure page as one string: a fixed head whose title is filled in, then a body
 * appended piece by piece. WordingFor picks the texts by kind of failure, and the title and the
 * heading share one of them. The caller's address and reason go through HtmlEscape on the way in,
 * while the built-in wording goes in as it is. No state is kept between calls, since each starts
 * from a fresh copy of the head.
 */
#include "platform/web/ErrorPage.h"

namespace web {
namespace {

// Neutral greys, whatever the host asks of pages: every rule is !important,
// which outranks the host's user style sheet and the inline style the host
// puts on the body after a load.
constexpr const char* kHead = R"html(<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<title>@TITLE@</title>
<style>
  html, body { margin: 0 !important; padding: 0 !important; border: 0 !important;
    background: #eeeeee !important; color: #333333 !important; overflow: auto !important;
    font: 14px/1.6 "WenQuanYi Micro Hei", "DejaVu Sans", sans-serif !important; }
  .box { margin: 24px 28px !important; padding: 14px 20px !important; max-width: 680px !important;
    background: #ffffff !important; border: 1px solid #bbbbbb !important; border-radius: 6px !important; }
  h1 { margin: 0 0 8px !important; font-size: 18px !important; color: #222222 !important; }
  p { margin: 6px 0 !important; }
  .label { color: #666666 !important; }
  .address { font-family: "DejaVu Sans Mono", monospace !important; word-break: break-all !important; }
  button { margin-top: 10px !important; padding: 6px 22px !important; font: inherit !important;
    color: #222222 !important; background: #e4e4e4 !important; border: 1px solid #888888 !important;
    border-radius: 4px !important; cursor: pointer !important; }
</style>
</head>
)html";

// Both pointers are to string literals, so a Wording can be copied and returned freely. The texts
// reach the page unescaped and must therefore be valid HTML as written.
struct Wording {
    const char* title;
    const char* explanation;
};

// Load shares the return after the switch, so a value outside the enumerators still gets the
// general wording.
Wording WordingFor(PageFailure failure)
{
    switch (failure) {
    case PageFailure::ProcessEnded:
        return {"页面已停止运行 · The page stopped working",
                "显示此页面的进程意外结束。· The process showing this page ended unexpectedly."};
    case PageFailure::Load:
        break;
    }
    return {"无法打开页面 · The page could not be opened",
            "请检查网络连接后重试。· Check the connection and try again."};
}

// The search resumes after the inserted text, so a replacement that contains the marker is not
// expanded again. The marker must not be empty: an empty one matches at every position.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::string HtmlEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // Working byte by byte is enough for UTF-8, because the bytes of a multi-byte character are
    // all 0x80 or above and fall to the default case. Each input byte is handled once, so the
    // ampersand of a reference just written is not escaped again.
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

std::string ErrorPageHtml(PageFailure failure, std::string_view address, std::string_view reason)
{
    const Wording wording = WordingFor(failure);
    std::string page = kHead;
    // Done before the body is appended, so an address or reason that happens to contain the marker
    // keeps it as plain text.
    ReplaceAll(page, "@TITLE@", wording.title);
    page += "<body>\n<div class=\"box\">\n<h1>";
    page += wording.title;
    page += "</h1>\n<p>";
    page += wording.explanation;
    page += "</p>\n<p><span class=\"label\">地址 · Address:</span> <span class=\"address\" id=\"address\">";
    // The script reads this element's whole text as the address to load, so nothing else, not even
    // a space, may be put inside it.
    page += HtmlEscape(address);
    page += "</span></p>\n<p><span class=\"label\">原因 · Reason:</span> <span id=\"reason\">";
    page += HtmlEscape(reason);
    // The page's own reload would show this content again; Retry loads the
    // address in its place, read back from the text so that it needs no
    // escaping of its own.
    page += "</span></p>\n<button id=\"retry\">重试 Retry</button>\n</div>\n<script>\n"
            "document.getElementById('retry').onclick = function () {\n"
            "  location.replace(document.getElementById('address').textContent);\n"
            "};\n</script>\n</body>\n</html>\n";
    return page;
}

}  // namespace web
