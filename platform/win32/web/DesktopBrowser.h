// The desktop's default web browser, for the addresses a page wants in a
// window of their own: the shell opens them as it opens any address, and
// only web addresses go there, as on the Linux side.
#pragma once

#include <windows.h>

#include <string_view>

namespace web {

// True iff `url` is an absolute http or https address with a host.
[[nodiscard]] bool IsWebAddress(std::wstring_view url);

// Opens `url` in the desktop's browser when it is a web address; `owner`
// is the window asking. False when it was not opened.
bool OpenInDesktopBrowser(std::wstring_view url, HWND owner);

}  // namespace web
