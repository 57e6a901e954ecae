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

#include <string>
#include <string_view>

// The host in its canonical form, without scheme or path, e.g.
// u"games.example.net:8080". The first call reads and checks the setting;
// when it is not a web host, the process ends there with EX_CONFIG (78) and
// a message on standard error that names the setting and its value.
const std::u16string& WebHost();

// u"http://" + WebHost() + u"/server/client/"
std::u16string StartPageUrl();

// u"http://" + WebHost() + u"/server/client/services.shtml"
std::u16string ServerListUrl();

// The rule that picks the setting's value: pszOverride (the environment's
// value, or null) when it is not empty, else pszDefault. An empty variable
// is one left unset, as a shell's "VARNEK_WEB_HOST= varnek" means.
std::string_view ChooseWebHostValue(const char* pszOverride, const char* pszDefault);
