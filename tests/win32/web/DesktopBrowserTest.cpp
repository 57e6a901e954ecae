/*
 * Checks which addresses count as web addresses, and that others are refused before the desktop's
 * browser is asked to open them.
 */
#include "platform/win32/web/DesktopBrowser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DesktopBrowser, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses)
{
    // The last case gives its length, 29, so the zero character and the text behind it belong to
    // the address. A check that stopped at the zero would see only a valid http address.
    const struct {
        std::wstring url;
        bool web;
    } cases[] = {
        {L"http://example.net/", true},
        {L"HTTPS://example.net:8443/a?b#c", true},
        {L"http://127.0.0.1:8808/serverlist.html", true},
        {L"ftp://example.net/", false},
        {L"file:///C:/Windows/win.ini", false},
        {L"javascript:alert(1)", false},
        {L"mailto:someone@example.net", false},
        {L"about:blank", false},
        {L"example.net", false},
        {L"", false},
        {std::wstring(L"http://example.net/\0file:///x", 29), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(web::IsWebAddress(c.url), c.web) << std::string(c.url.begin(), c.url.end());
}

TEST(DesktopBrowser, AnythingButAWebAddressIsNeverHandedToTheShell)
{
    EXPECT_FALSE(web::OpenInDesktopBrowser(L"file:///C:/Windows/system32/cmd.exe", nullptr));
    EXPECT_FALSE(web::OpenInDesktopBrowser(L"C:\\Windows\\system32\\cmd.exe", nullptr));
}

}  // namespace
