// The launcher's one setting, the operator's web host, and the two fixed page
// addresses built from it.
//
// The host is the build-time default VARNEK_DEFAULT_WEB_HOST unless the
// environment variable VARNEK_WEB_HOST is set and not empty when the launcher
// first asks for it; from then on it stays fixed for the life of the process,
// so the addresses the windows load and the ones they compare against agree.
#pragma once

#include <string>

// The host, without scheme or path, e.g. u"games.example.net:8080".
const std::u16string& WebHost();

// u"http://" + WebHost() + u"/server/client/"
std::u16string StartPageUrl();

// u"http://" + WebHost() + u"/server/client/services.shtml"
std::u16string ServerListUrl();

// The rule behind WebHost(): pszOverride (the environment's value, or null)
// wins when it is not empty, else pszDefault. The setting is ASCII text, so
// each byte becomes one UTF-16 code unit.
std::u16string ResolveWebHost(const char* pszOverride, const char* pszDefault);
