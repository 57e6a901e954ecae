// The launcher's one setting, the operator's web host, and the two fixed page
// addresses built from it.
//
// The setting is the build-time default VARNEK_DEFAULT_WEB_HOST unless the
// environment variable VARNEK_WEB_HOST is set and not empty when the launcher
// first asks for it; from then on the host stays fixed for the life of the
// process, so the addresses the windows load and the ones they compare
// against agree. It has to be a web host (app/WebHostParser.h): anything
// else ends the process before any page address is built.
#pragma once

#include "platform/win/base/WinDef.h"

#include <string>
#include <string_view>

// The status the process ends with when the setting is not a web host:
// sysexits' EX_CONFIG, which Windows has no header for.
inline constexpr int kBadSettingStatus = 78;

// The host in its canonical form, without scheme or path, e.g.
// "games.example.net:8080". The first call reads and checks the setting;
// when it is not a web host, the process ends there with kBadSettingStatus and
// a message on standard error that names the setting and its value.
const WString& WebHost();

// "http://" + WebHost() + "/server/client/"
WString StartPageUrl();

// "http://" + WebHost() + "/server/client/services.shtml"
WString ServerListUrl();

// The rule that picks the setting's value: pszOverride (the environment's
// value, or null) when it is not empty, else pszDefault. An empty variable
// is one left unset, as a shell's "VARNEK_WEB_HOST= varnek" means.
std::string_view ChooseWebHostValue(const char* pszOverride, const char* pszDefault);
