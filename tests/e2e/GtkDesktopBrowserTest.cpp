// How an address for the desktop's browser becomes a command: BROWSER's
// commands split into words without a shell, the address always one word's
// part, never words of its own.
#include "platform/webkit/GtkDesktopBrowser.h"

#include <gtest/gtest.h>

namespace {

using Commands = std::vector<std::vector<std::string>>;

// Each row pairs a BROWSER value with the whole list of commands expected, so order, word
// boundaries and the address's place all count. A colon parts entries; an entry without %s gets
// the address as an extra last word. In "b --zoom=50%%" the doubled sign shrinks to one and is no
// placeholder, so the address still follows as the third word.
TEST(GtkDesktopBrowser, BrowserVariableBecomesArgumentLists)
{
    const std::string url = "http://example.com/a?b=1";
    struct Case {
        const char* what;
        const char* variable;
        Commands commands;
    };
    const Case cases[] = {
        {"a program alone gets the address last", "firefox", {{"firefox", url}}},
        {"%s takes the address where it stands",
         "firefox --new-window %s --private",
         {{"firefox", "--new-window", url, "--private"}}},
        {"%s inside a word stays in that word", "browse --url=%s", {{"browse", "--url=" + url}}},
        {"%% is a percent sign, not the address", "b --zoom=50%%", {{"b", "--zoom=50%", url}}},
        {"entries are tried in order", "first:second %s", {{"first", url}, {"second", url}}},
        {"quotes group a path with blanks", "'/opt/My Browser/run' -n", {{"/opt/My Browser/run", "-n", url}}},
        {"empty entries and an open quote are left out", "::'broken:ok", {{"ok", url}}},
        {"shell syntax is only words", "b; rm -rf x", {{"b;", "rm", "-rf", "x", url}}},
        {"nothing at all", "", {}},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the row's text tells which one
    // failed.
    for (const Case& c : cases)
        EXPECT_EQ(web::BrowserCommands(c.variable, url), c.commands) << c.what;
}

TEST(GtkDesktopBrowser, AddressWithShellCharactersStaysOneArgument)
{
    // The address holds both kinds of quote, and its "http:" has the colon that parts BROWSER
    // entries. It must therefore go in after the splitting: put in earlier, it would be cut or
    // lose its quotes.
    const std::string url = "http://example.com/?q=$(touch%20pwned);x`id`'\"";
    EXPECT_EQ(web::BrowserCommands("open %s", url), (Commands{{"open", url}}));
}

TEST(GtkDesktopBrowser, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses)
{
    struct Case {
        const char* url;
        bool web;
    };
    const Case cases[] = {
        {"http://example.com/", true},
        {"https://example.com:8443/x?y#z", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"http://127.0.0.1:8808/notice.html", true},
        {"javascript:alert(1)", false},
        {"data:text/html,hi", false},
        {"file:///etc/hostname", false},
        {"about:blank", false},
        {"ftp://example.com/", false},
        {"http:///no-host", false},
        {"", false},
        {"example.com", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(web::IsWebAddress(c.url), c.web) << c.url;
}

TEST(GtkDesktopBrowser, WaysRunFromBrowsersCommandsToTheDesktopsDefaultToXdgOpen)
{
    using Kind = web::BrowserWay::Kind;
    const std::string url = "https://example.com/news";
    // The desktop's default carries no argument list.
    const web::BrowserWay desktopDefault{Kind::DesktopDefault, {}};
    const web::BrowserWay xdgOpen{Kind::Command, {"xdg-open", url}};
    struct Case {
        const char* what;
        // Null stands for an unset variable.
        const char* variable;
        std::vector<web::BrowserWay> ways;
    };
    // "::'" leaves no command after splitting, so it must give the same ways as an unset variable.
    // Naming xdg-open in BROWSER puts it in the list twice, as duplicates are kept.
    const Case cases[] = {
        {"BROWSER unset", nullptr, {desktopDefault, xdgOpen}},
        {"BROWSER with nothing usable", "::'", {desktopDefault, xdgOpen}},
        {"each BROWSER entry first, in its order",
         "refuses --new-window %s:works",
         {{Kind::Command, {"refuses", "--new-window", url}}, {Kind::Command, {"works", url}}, desktopDefault, xdgOpen}},
        {"xdg-open named in BROWSER is still tried last",
         "xdg-open",
         {{Kind::Command, {"xdg-open", url}}, desktopDefault, xdgOpen}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(web::BrowserWays(c.variable, url), c.ways) << c.what;
}

}  // namespace
