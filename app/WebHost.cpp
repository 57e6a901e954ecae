#include "app/WebHost.h"

#include <cstdlib>

#ifndef VARNEK_DEFAULT_WEB_HOST
#error "VARNEK_DEFAULT_WEB_HOST is set by the build from the cache variable VARNEK_WEB_HOST"
#endif

namespace {

std::u16string Widen(const char* psz)
{
    std::u16string str;
    for (; *psz != '\0'; ++psz)
        str.push_back(static_cast<char16_t>(static_cast<unsigned char>(*psz)));
    return str;
}

}  // namespace

std::u16string ResolveWebHost(const char* pszOverride, const char* pszDefault)
{
    if (pszOverride != nullptr && *pszOverride != '\0')
        return Widen(pszOverride);
    return Widen(pszDefault);
}

const std::u16string& WebHost()
{
    static const std::u16string strHost = ResolveWebHost(std::getenv("VARNEK_WEB_HOST"), VARNEK_DEFAULT_WEB_HOST);
    return strHost;
}

std::u16string StartPageUrl()
{
    return u"http://" + WebHost() + u"/server/client/";
}

std::u16string ServerListUrl()
{
    return u"http://" + WebHost() + u"/server/client/services.shtml";
}
