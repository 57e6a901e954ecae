#include "platform/afx/AfxString.h"

#include "platform/afx/AfxGlobals.h"
#include "platform/win/base/WinBase.h"

#include <vector>

BOOL CString::LoadString(UINT nID)
{
    clear();
    // Strings are at most 65535 units long; grow until one fits with room
    // to spare, since a full buffer may mean the text was cut.
    for (std::size_t nSize = 256; nSize <= 65536; nSize *= 4) {
        std::vector<WCHAR> buffer(nSize, WTEXT('\0'));
        const int nLength = ::LoadStringW(AfxGetResourceHandle(), nID, buffer.data(), static_cast<int>(nSize));
        if (nLength <= 0) {
            return FALSE;
        }
        if (static_cast<std::size_t>(nLength) < nSize - 1) {
            assign(buffer.data(), static_cast<std::size_t>(nLength));
            return TRUE;
        }
    }
    return FALSE;
}
