// The part of the HTML document object model the launcher reaches: the
// top-level document, its body element (a BODY or a FRAMESET) and the
// element's inline style. String results are BSTRs owned by the caller.
#pragma once

#include "platform/web/Com.h"

inline constexpr IID IID_IHTMLDocument2 = {
    0x332C4425, 0x26CB, 0x11D0, {0xB4, 0x83, 0x00, 0xC0, 0x4F, 0xD9, 0x01, 0x19}};
inline constexpr IID IID_IHTMLElement = {0x3050F1FF, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
inline constexpr IID IID_IHTMLBodyElement = {
    0x3050F1D8, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
inline constexpr IID IID_IHTMLStyle = {0x3050F25E, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};

// The element's inline style. Engines that apply styles asynchronously may
// answer the getters with E_NOTIMPL.
struct IHTMLStyle : IDispatch {
    virtual HRESULT put_overflow(BSTR v) = 0;
    virtual HRESULT get_overflow(BSTR* p) = 0;
    virtual HRESULT put_border(BSTR v) = 0;
    virtual HRESULT get_border(BSTR* p) = 0;

protected:
    ~IHTMLStyle() = default;
};

struct IHTMLElement : IDispatch {
    // The inline style; S_OK with null when the element has none.
    virtual HRESULT get_style(IHTMLStyle** p) = 0;
    // Upper-case tag name, "BODY" or "FRAMESET" for a document's body.
    virtual HRESULT get_tagName(BSTR* p) = 0;

protected:
    ~IHTMLElement() = default;
};

// Only a BODY element has this interface; a FRAMESET does not.
struct IHTMLBodyElement : IDispatch {
    virtual HRESULT put_scroll(BSTR v) = 0;
    virtual HRESULT get_scroll(BSTR* p) = 0;

protected:
    ~IHTMLBodyElement() = default;
};

struct IHTMLDocument2 : IDispatch {
    // The body element; S_OK with null when the document has none yet.
    virtual HRESULT get_body(IHTMLElement** p) = 0;

protected:
    ~IHTMLDocument2() = default;
};
