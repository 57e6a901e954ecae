/*
 * Picks the setting's text, has the parser check it and keeps the result in one function-local
 * static, from which both page addresses are built. A refused value ends the process before that
 * static is set.
 */
#include "app/WebHost.h"

#include "app/WebHostParser.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#ifndef VARNEK_DEFAULT_WEB_HOST
#error "VARNEK_DEFAULT_WEB_HOST is set by the build from the cache variable VARNEK_WEB_HOST"
#endif

namespace {

WString CheckedWebHost()
{
    const std::string_view value = ChooseWebHostValue(std::getenv("VARNEK_WEB_HOST"), VARNEK_DEFAULT_WEB_HOST);
    const std::optional<std::u16string> host = ParseWebHost(value);
    if (!host) {
        std::fprintf(stderr, "varnek: %s\n", BadWebHostMessage(value).c_str());
        std::exit(kBadSettingStatus);
    }
    // ASCII, one code unit per byte on every platform.
    return WString(host->begin(), host->end());
}

}  // namespace

std::string_view ChooseWebHostValue(const char* pszOverride, const char* pszDefault)
{
    // The null test comes first because getenv returns null for an unset variable, and reading its
    // first character would then be undefined.
    if (pszOverride != nullptr && *pszOverride != '\0')
        return pszOverride;
    return pszDefault;
}

const WString& WebHost()
{
    static const WString strHost = CheckedWebHost();
    return strHost;
}

WString StartPageUrl() { return WTEXT("http://") + WebHost() + WTEXT("/server/client/"); }

WString ServerListUrl() { return WTEXT("http://") + WebHost() + WTEXT("/server/client/services.shtml"); }
