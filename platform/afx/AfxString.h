// CString: the framework's text, UTF-16 like everything else. It is a
// WString with the few framework members the launcher's code uses, and
// it converts to LPCTSTR so it can be handed to Win32-shaped calls directly.
#pragma once

#include "platform/win/base/WinDef.h"

#include <string>

class CString : public WString {
public:
    CString() = default;
    CString(const WString& str) : WString(str) {}
    CString(WString&& str) noexcept : WString(std::move(str)) {}
    // A null pointer gives the empty text.
    CString(LPCTSTR psz) : WString(psz != nullptr ? psz : WTEXT("")) {}
    CString(LPCTSTR pch, int nLength) : WString(pch, static_cast<std::size_t>(nLength)) {}

    int GetLength() const noexcept { return static_cast<int>(size()); }
    bool IsEmpty() const noexcept { return empty(); }
    void Empty() noexcept { clear(); }
    LPCTSTR GetString() const noexcept { return c_str(); }
    operator LPCTSTR() const noexcept { return c_str(); }

    // Replaces the text with string nID of the resource module
    // (AfxGetResourceHandle). FALSE, and the text left empty, when the string
    // is missing or empty.
    BOOL LoadString(UINT nID);
};
