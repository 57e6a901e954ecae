/*
 * Settles the web host on first use and builds both page addresses from that one stored value.
 */
#include "app/WebHost.h"

#include "app/WebHostParser.h"

#include <sysexits.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#ifndef VARNEK_DEFAULT_WEB_HOST
#error "VARNEK_DEFAULT_WEB_HOST is set by the build from the cache variable VARNEK_WEB_HOST"
#endif

namespace {

std::u16string CheckedWebHost()
{
    const std::string_view value = ChooseWebHostValue(std::getenv("VARNEK_WEB_HOST"), VARNEK_DEFAULT_WEB_HOST);
    std::optional<std::u16string> host = ParseWebHost(value);
    if (!host) {
        std::fprintf(stderr, "varnek: %s\n", BadWebHostMessage(value).c_str());
        std::exit(EX_CONFIG);
    }
    // The optional holds a value here, because std::exit above does not return.
    return *std::move(host);
}

}  // namespace

std::string_view ChooseWebHostValue(const char* pszOverride, const char* pszDefault)
{
    // The null test comes first: getenv gives null for an unset variable.
    if (pszOverride != nullptr && *pszOverride != '\0')
        return pszOverride;
    return pszDefault;
}

const std::u16string& WebHost()
{
    // Initialized by the first call only, even with several threads; a bad value ends the process
    // inside it.
    static const std::u16string strHost = CheckedWebHost();
    return strHost;
}

std::u16string StartPageUrl() { return u"http://" + WebHost() + u"/server/client/"; }

std::u16string ServerListUrl() { return u"http://" + WebHost() + u"/server/client/services.shtml"; }
