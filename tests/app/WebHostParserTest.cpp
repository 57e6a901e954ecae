// The web host's syntax: what is taken and in which canonical form, what is
// refused and why, and how the refusal shows the value.
#include "app/WebHostParser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// The canonical form must match what the engine reports character for character, so that addresses
// can be compared as plain text. An empty result never equals a string, so a refused value fails
// the comparison as well.
TEST(WebHostParser, TakesHostsInTheFormTheEngineReports)
{
    struct Case {
        std::string value;
        std::u16string strCanonical;
    };
    // Port 80 is dropped as the default of http, while 443 stays because it is only the default of
    // https. In the mapped IPv6 address, 192.0 becomes c000 (192 is c0) and 2.1 becomes 0201,
    // written 201 without its leading zero.
    const Case cases[] = {
        {"127.0.0.1:8808", u"127.0.0.1:8808"},
        {"games.example.net", u"games.example.net"},
        {"localhost", u"localhost"},
        {"a", u"a"},
        {"x-1.example", u"x-1.example"},
        {"1password.example", u"1password.example"},            // a label may start with a digit
        {"Games.Example.NET:8080", u"games.example.net:8080"},  // the engine lower-cases names
        {"host:80", u"host"},                                   // and leaves out http's default port
        {"host:1", u"host:1"},
        {"host:65535", u"host:65535"},
        {"0.0.0.0", u"0.0.0.0"},
        {"255.255.255.255:443", u"255.255.255.255:443"},
        {"[::1]", u"[::1]"},
        {"[::1]:9000", u"[::1]:9000"},
        {"[0:0:0:0:0:0:0:1]", u"[::1]"},
        {"[2001:DB8:0:0:1:0:0:1]", u"[2001:db8::1:0:0:1]"},     // the first of two equal zero runs
        {"[2001:db8:0:1:1:1:1:1]", u"[2001:db8:0:1:1:1:1:1]"},  // a single zero group stays
        {"[::ffff:192.0.2.1]", u"[::ffff:c000:201]"},           // never the dotted form
        {"[::]:8080", u"[::]:8080"},
        {"[0012:0:0:0:0:0:0:0]", u"[12::]"},
        {std::string(63, 'a') + ".example", std::u16string(63, u'a') + u".example"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseWebHost(c.value), c.strCanonical) << c.value;
}

TEST(WebHostParser, RefusesEverythingElseSayingWhy)
{
    struct Case {
        std::string value;
        // Only a fragment of the reason is compared, so the wording around it can change without
        // touching the table.
        std::string_view problem;  // a part of the reason given
    };
    // One character over the 63 allowed in a label; the accepted table holds a label of exactly
    // 63.
    const std::string longLabel = std::string(64, 'a') + ".example";
    const std::string longName = std::string(63, 'a') + "." + std::string(63, 'b') + "." + std::string(63, 'c') + "." +
                                 std::string(62, 'd');  // 254 characters
    const Case cases[] = {
        {"", "empty"},
        {"127.0.0.1:8808\n", "control character"},  // what a shell's $(...) of a file can leave
        {"host\r", "control character"},
        {"ho\tst", "control character"},
        {"ho\0st"s, "control character"},
        {"host\x7F", "control character"},
        {" host", "space"},
        {"host name", "space"},
        {"h\xC3\xA9te.example", "not ASCII"},  // an IDN has to come in its xn-- form
        {"http://games.example.net", "scheme"},
        {"games.example.net/server", "path"},
        {"games.example.net\\server", "path"},
        {"games.example.net?x=1", "query"},
        {"games.example.net#top", "fragment"},
        {"user:secret@games.example.net", "user information"},
        {"@games.example.net", "user information"},
        {"host:", "port after the colon is empty"},
        {"[::1]:", "port after the colon is empty"},
        {"host:0", "not from 1 to 65535"},
        {"host:65536", "not from 1 to 65535"},
        {"host:99999999999999999999", "not from 1 to 65535"},
        {"host:080", "leading zero"},
        {"host:+80", "not a decimal number"},
        {"host:http", "not a decimal number"},
        {":8808", "host is empty"},
        {"host:80:80", "more than one colon"},
        {"::1", "more than one colon"},
        {"[::1", "no closing bracket"},
        {"[::1]8080", "not a port"},
        {"[::1]]", "not a port"},
        {"[]", "not an IPv6 address"},
        {"[127.0.0.1]", "not an IPv6 address"},
        {"[fe80::1%eth0]", "not an IPv6 address"},  // zone ids have no place in an address
        {"[1:2:3:4:5:6:7:8:9]", "not an IPv6 address"},
        {".example", "empty label"},
        {"games.example.", "empty label"},
        {"games..example", "empty label"},
        {"-games.example", "hyphen"},
        {"games-.example", "hyphen"},
        {"games_1.example", "other than letters"},
        {"games%2eexample", "other than letters"},
        {"a]b", "other than letters"},
        {longLabel, "longer than 63"},
        {longName, "longer than 253"},
        {"256.0.0.1", "not an IPv4 address"},
        {"127.1", "not an IPv4 address"},      // the engine would read 127.0.0.1
        {"010.0.0.1", "not an IPv4 address"},  // and this as 8.0.0.1
        {"1.2.3.4.5", "not an IPv4 address"},
        {"games.example.123", "not an IPv4 address"},
        {"games.0x1f", "not an IPv4 address"},
        {"0x", "not an IPv4 address"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseWebHost(c.value), std::nullopt) << c.value;
        // The two functions must agree: a value that ParseWebHost refuses has a reason from
        // WebHostProblem, and an accepted one has an empty reason.
        EXPECT_NE(WebHostProblem(c.value).find(c.problem), std::string::npos)
            << c.value << ": " << WebHostProblem(c.value);
    }
    // Dropping the first character leaves 253 characters, with a first label of 62, so the longest
    // permitted name is accepted unchanged.
    EXPECT_EQ(ParseWebHost(longName.substr(1)), std::u16string(longName.begin() + 1, longName.end()));
    EXPECT_EQ(WebHostProblem("games.example.net:8080"), "");
}

TEST(WebHostParser, MessageNamesTheSettingAndShowsEveryByte)
{
    // The value mixes a quote, a backslash, control characters, two non-ASCII bytes, a space and a
    // slash, so several rules refuse it at once.
    const std::string strMessage = BadWebHostMessage("a\"b\\c\n\t\r\x01\x7F\xC3\xA9 /");
    // The line break in the value must not reach the message as a real one, so the message stays
    // on a single line.
    EXPECT_EQ(strMessage.find('\n'), std::string::npos);
    EXPECT_NE(strMessage.find("VARNEK_WEB_HOST"), std::string::npos);
    // Quote and backslash gain a backslash, the three common control characters use their short
    // escapes, and other bytes outside printable ASCII appear as \x with two upper-case digits.
    // Space and slash stay as they are.
    EXPECT_NE(strMessage.find(R"("a\"b\\c\n\t\r\x01\x7F\xC3\xA9 /")"), std::string::npos) << strMessage;
    // Of all the faults in the value, the control character is the one named.
    EXPECT_NE(strMessage.find("control character"), std::string::npos) << strMessage;
}

}  // namespace
