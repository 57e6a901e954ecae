#include "platform/win32/web/DesktopBrowser.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <string>

namespace web {

bool IsWebAddress(std::wstring_view url)
{
    // Terminated for the shell's parser, which would stop at an inner
    // terminator and judge only the text before it.
    if (url.empty() || url.find(L'\0') != std::wstring_view::npos)
        return false;
    const std::wstring text(url);
    PARSEDURLW parsed{};
    parsed.cbSize = sizeof(parsed);
    if (FAILED(ParseURLW(text.c_str(), &parsed)))
        return false;
    if (parsed.nScheme != URL_SCHEME_HTTP && parsed.nScheme != URL_SCHEME_HTTPS)
        return false;
    wchar_t host[256] = {};
    DWORD length = ARRAYSIZE(host);
    if (FAILED(UrlGetPartW(text.c_str(), host, &length, URL_PART_HOSTNAME, 0)))
        return false;
    return length > 0 && host[0] != L'\0';
}

bool OpenInDesktopBrowser(std::wstring_view url, HWND owner)
{
    if (!IsWebAddress(url))
        return false;
    const std::wstring text(url);
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteW(owner, L"open", text.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

}  // namespace web
