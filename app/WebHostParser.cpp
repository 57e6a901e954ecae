/*
 * Turns the setting's text into the canonical host or into a sentence saying why it is refused.
 * Parse serves both public entry points: it first rejects foreign characters and URL parts, then
 * splits host from port and passes each to its own checker. The host is written to one shared
 * output string and the port is appended to it. The checkers return nullptr for success or a
 * literal message, so the output counts only after nullptr; a bad port leaves the host already
 * written there.
 */
#include "app/WebHostParser.h"

#include "app/ShownValue.h"

#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#endif

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr std::size_t kMaxName = 253;
constexpr std::size_t kMaxLabel = 63;

// These range tests do not depend on the locale and accept a negative char, unlike the functions
// of <cctype>.
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
bool IsAlpha(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }
bool IsHexDigit(char ch) { return IsDigit(ch) || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F'); }
char Lower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

bool AllDigits(std::string_view str)
{
    for (char ch : str)
        if (!IsDigit(ch))
            return false;
    // Empty text passes the loop untouched, so it has to be refused here.
    return !str.empty();
}

// True when the engine would read `label`, the last one of a name, as a
// number and so the whole name as an IPv4 address: decimal digits, or "0x"
// with hexadecimal digits or none.
bool LooksNumeric(std::string_view label)
{
    if (AllDigits(label))
        return true;
    if (label.size() < 2 || label[0] != '0' || Lower(label[1]) != 'x')
        return false;
    // all_of holds for an empty range, so a bare "0x" counts as a number, while "0x1g" does not.
    return std::ranges::all_of(label.substr(2), IsHexDigit);
}

// The engine's form of an IPv6 address: lower-case groups without leading
// zeros, the first longest run of two or more zero groups as "::", never
// the dotted form of an embedded IPv4 address.
std::string CanonicalIpv6(const std::array<unsigned char, 16>& bytes)
{
    std::array<unsigned, 8> groups{};
    for (std::size_t i = 0; i < groups.size(); ++i)
        groups[i] = bytes[2 * i] << 8 | bytes[2 * i + 1];

    // The start value lies past the last index, so without a run of zeros the writing loop never
    // emits "::".
    std::size_t runStart = groups.size(), runLength = 0;
    for (std::size_t i = 0; i < groups.size();) {
        std::size_t j = i;
        while (j < groups.size() && groups[j] == 0)
            ++j;
        // The strict comparison keeps the first of equally long runs: 1:0:0:2:0:0:3:4 becomes
        // 1::2:0:0:3:4.
        if (j - i > runLength && j - i >= 2) {
            runStart = i;
            runLength = j - i;
        }
        // A group that is not zero leaves j at i, so the step of one is what keeps the loop
        // moving.
        i = j == i ? i + 1 : j;
    }

    std::string str;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (i == runStart) {
            str += "::";
            // One less than the run, because the loop's own increment adds the last step.
            i += runLength - 1;
            continue;
        }
        // No colon is added at the start or right after "::", so ::1 does not come out as :::1.
        if (!str.empty() && str.back() != ':')
            str += ':';
        char text[8];
        std::snprintf(text, sizeof(text), "%x", groups[i]);
        str += text;
    }
    return str;
}

// Checks a host name and writes it in lower case to `out`; the problem, or
// nullptr when it is a name.
const char* ParseName(std::string_view name, std::string& out)
{
    if (name.empty())
        return "the host is empty";
    if (name.size() > kMaxName)
        return "the host name is longer than 253 characters";
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = name.find('.', start);
        const std::string_view label = name.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (label.empty())
            return "the host name has an empty label (a dot at its start or end, or two dots in a row)";
        if (label.size() > kMaxLabel)
            return "a label of the host name is longer than 63 characters";
        for (char ch : label)
            if (!IsAlpha(ch) && !IsDigit(ch) && ch != '-')
                return "the host name holds a character other than letters, digits, hyphens and dots";
        if (label.front() == '-' || label.back() == '-')
            return "a label of the host name begins or ends with a hyphen";
        if (dot == std::string_view::npos) {
            // Only the last label decides: "1.2.example" stays a name, while "example.1" goes to
            // inet_pton and is refused.
            if (LooksNumeric(label)) {
                // The engine reads such a name as an IPv4 address, so it has
                // to be one, in the dotted form of four decimal numbers.
                unsigned char bytes[4];
                const std::string str(name);
                if (inet_pton(AF_INET, str.c_str(), bytes) != 1)
                    return "the host is not an IPv4 address of four numbers from 0 to 255 without leading zeros";
            }
            break;
        }
        start = dot + 1;
    }
    // Reached only after every label has passed, so a refused name leaves the output untouched.
    for (char ch : name)
        out += Lower(ch);
    return nullptr;
}

const char* ParsePort(std::string_view port, std::string& out)
{
    if (port.empty())
        return "the port after the colon is empty";
    if (!AllDigits(port))
        return "the port is not a decimal number";
    // A lone "0" gets past this test and is refused by the range test below.
    if (port.size() > 1 && port.front() == '0')
        return "the port has a leading zero";
    unsigned long value = 0;
    for (char ch : port) {
        value = value * 10 + static_cast<unsigned long>(ch - '0');
        // Stopping at the first value out of range keeps a long run of digits from overflowing:
        // "99999999999" stops at 99999.
        if (value > 65535)
            break;
    }
    if (value == 0 || value > 65535)
        return "the port is not from 1 to 65535";
    // "example.net:80" and "example.net" thus give the same result, while 8080 is kept.
    if (value != 80)
        out += ":" + std::string(port);
    return nullptr;
}

// The problem with `value`, or nullptr with its canonical form in `out`.
const char* Parse(std::string_view value, std::string& out)
{
    if (value.empty())
        return "it is empty";
    // The loop variable is unsigned because bytes from 0x80 up would be negative in a signed char
    // and miss the first test.
    for (unsigned char ch : value) {
        if (ch >= 0x80)
            return "it holds a byte that is not ASCII";
        if (ch < 0x20 || ch == 0x7F)
            return "it holds a control character";
        if (ch == ' ')
            return "it holds a space";
    }
    if (value.find("://") != std::string_view::npos)
        return "it holds a scheme; give the host alone, without \"http://\"";
    if (value.find_first_of("/\\") != std::string_view::npos)
        return "it holds a path";
    if (value.find('?') != std::string_view::npos)
        return "it holds a query";
    if (value.find('#') != std::string_view::npos)
        return "it holds a fragment";
    if (value.find('@') != std::string_view::npos)
        return "it holds user information";

    std::string_view rest;
    if (value.front() == '[') {
        const std::size_t close = value.find(']');
        if (close == std::string_view::npos)
            return "the IPv6 address has no closing bracket";
        // For "[]" this is an empty string, which inet_pton refuses.
        const std::string address(value.substr(1, close - 1));
        std::array<unsigned char, 16> bytes{};
        if (inet_pton(AF_INET6, address.c_str(), bytes.data()) != 1)
            return "the text in brackets is not an IPv6 address";
        out = "[" + CanonicalIpv6(bytes) + "]";
        rest = value.substr(close + 1);
        if (!rest.empty() && rest.front() != ':')
            return "there is text after the IPv6 address that is not a port";
    } else {
        const std::size_t colon = value.find(':');
        // A bare IPv6 address such as ::1 ends up here, because its last group could not be told
        // from a port.
        if (colon != std::string_view::npos && value.find(':', colon + 1) != std::string_view::npos)
            return "it holds more than one colon; an IPv6 address goes in brackets, as in [::1]:8808";
        if (const char* pszProblem = ParseName(value.substr(0, colon), out))
            return pszProblem;
        // The colon stays in rest, so "host:" is not mistaken for a host without a port: ParsePort
        // receives empty text and refuses it.
        if (colon != std::string_view::npos)
            rest = value.substr(colon);
    }
    if (rest.empty())
        return nullptr;
    return ParsePort(rest.substr(1), out);
}

}  // namespace

std::optional<std::u16string> ParseWebHost(std::string_view value)
{
    std::string str;
    if (Parse(value, str) != nullptr)
        return std::nullopt;
    // Widening byte by byte is correct only because Parse has refused everything outside ASCII.
    return std::u16string(str.begin(), str.end());
}

std::string WebHostProblem(std::string_view value)
{
    std::string str;
    const char* pszProblem = Parse(value, str);
    return pszProblem ? pszProblem : "";
}

std::string BadWebHostMessage(std::string_view value)
{
    return "the setting VARNEK_WEB_HOST is " + ShownValue(value, '"') +
           ", which is not a web host: " + WebHostProblem(value) +
           ". It takes a host name, an IPv4 address or a bracketed IPv6 address, with an optional port "
           "from 1 to 65535, for example games.example.net:8080 or [::1]:8808.";
}
