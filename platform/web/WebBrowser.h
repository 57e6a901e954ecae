// The browser control's own automation interface as its host exposes it.
#pragma once

#include "platform/web/Com.h"

inline constexpr IID IID_IWebBrowser2 = {0xD30C1661, 0xCDAF, 0x11D0, {0x8A, 0x3E, 0x00, 0xC0, 0x4F, 0xC9, 0xE2, 0x6E}};

struct IWebBrowser2 : IDispatch {
    // Ask for a width or height in pixels. The control keeps its origin and
    // gets the size asked for, cut to the client area of the window that
    // hosts it; a negative size is E_INVALIDARG.
    virtual HRESULT put_Width(LONG Width) = 0;
    virtual HRESULT put_Height(LONG Height) = 0;
    // The size the control has now.
    virtual HRESULT get_Width(LONG* pl) = 0;
    virtual HRESULT get_Height(LONG* pl) = 0;
    // The current document (AddRef'd), or S_FALSE with null when there is none.
    virtual HRESULT get_Document(IDispatch** ppDisp) = 0;

protected:
    ~IWebBrowser2() = default;
};

namespace web {

// What a host's own automation object derives from: the members above. On
// Windows the real interface has many more, which answer E_NOTIMPL there.
using WebBrowser2Base = IWebBrowser2;

}  // namespace web
