#include "platform/win32/web/HostInfo.h"

#include <cstddef>

namespace web {

HRESULT AnswerHostInfo(EngineHost& host, DOCHOSTUIINFO* info)
{
    if (!info || info->cbSize < offsetof(DOCHOSTUIINFO, pchHostNS) + sizeof(info->pchHostNS))
        return E_INVALIDARG;
    DOCHOSTUIINFO answer{};
    // The host's cbSize is its own record's (the 32-bit one); the control's
    // stays as the control sized it.
    const HRESULT hr = host.GetHostInfo(&answer);
    info->dwFlags = answer.dwFlags | kEngineHostUiFlags;
    info->dwDoubleClick = answer.dwDoubleClick;
    info->pchHostCss = answer.pchHostCss;
    info->pchHostNS = answer.pchHostNS;
    return FAILED(hr) ? hr : S_OK;
}

}  // namespace web
