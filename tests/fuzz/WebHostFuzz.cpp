// The web host setting's parser, and the rule that picks the value it reads.
//
// Input: a selector byte, then the two values separated by the first NUL
// (a missing override stands for an unset variable). The chosen value is
// the override when it is set and not empty, else the default. A value the
// parser takes comes out in printable ASCII with no scheme, path, query,
// fragment or user information, is its own canonical form (parsing the
// result gives it back) and has no problem to report; a value it refuses
// has a problem, and its message is one line of printable ASCII.
#include "tests/fuzz/FuzzInput.h"

#include "app/WebHost.h"
#include "app/WebHostParser.h"

#include <algorithm>
#include <string>

namespace fuzz {
namespace {

bool PrintableAscii(std::string_view text)
{
    return std::ranges::all_of(text, [](char c) { return c >= 0x20 && c <= 0x7E; });
}

std::string Narrow(const std::u16string& text)
{
    std::string narrow;
    for (char16_t c : text) {
        FUZZ_CHECK(c < 0x80);
        narrow.push_back(static_cast<char>(c));
    }
    return narrow;
}

void CheckParse(std::string_view value)
{
    const auto host = ParseWebHost(value);
    const std::string problem = WebHostProblem(value);
    FUZZ_CHECK(host.has_value() == problem.empty());
    if (!host) {
        const std::string message = BadWebHostMessage(value);
        FUZZ_CHECK(!message.empty() && PrintableAscii(message));
        return;
    }
    const std::string canonical = Narrow(*host);
    FUZZ_CHECK(!canonical.empty() && PrintableAscii(canonical));
    for (const char* forbidden : {"/", "?", "#", "@", " ", "\\"})
        FUZZ_CHECK(canonical.find(forbidden) == std::string::npos);
    const auto again = ParseWebHost(canonical);
    FUZZ_CHECK(again.has_value() && *again == *host);
}

class WebHostFuzz {
public:
    void Run(Input input)
    {
        InputReader in(input);
        const bool overrideSet = in.Byte() & 1;
        const Input rest = in.Rest();
        const std::string text(reinterpret_cast<const char*>(rest.data()), rest.size());
        const std::size_t nul = text.find('\0');
        const std::string first = text.substr(0, nul);
        const std::string second = nul == std::string::npos ? std::string() : text.substr(nul + 1);
        const std::string defaultHost = second.substr(0, second.find('\0'));

        const std::string_view chosen = ChooseWebHostValue(overrideSet ? first.c_str() : nullptr, defaultHost.c_str());
        FUZZ_CHECK(chosen == (overrideSet && !first.empty() ? first : defaultHost));

        // The value the launcher would check, and the whole input (NUL
        // bytes included) as any caller might hand it over.
        CheckParse(chosen);
        CheckParse(text);
    }
};

}  // namespace
}  // namespace fuzz

VARNEK_FUZZ_TARGET(web_host, fuzz::WebHostFuzz)
