/*
 * Finds the colour a style sheet gives the body by searching the text for its delimiters, without
 * building a rule tree. BodyBackgrounds collects the candidate values in source order, and
 * CssColour turns one value into a COLORREF or rejects it. HostBackground joins the two through
 * LastBodyBackground, which tries the values from the last backwards, so an unreadable later value
 * gives way to a readable earlier one. The wide overload first reduces its text to ASCII and then
 * takes the same path.
 */
#include "platform/web/HostBackground.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace web {
namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values other than EOF,
// which bytes above 0x7F would be where char is signed.
std::string Lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The result is a view into the caller's buffer and is valid only as long as that buffer.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// The whole trimmed text must be one number from 0 to max. With base 10 and max 255, "12px" fails
// because parsing stops before the end, "-1" and "300" fail the range test, and a value too large
// for int fails through the error code.
std::optional<int> Number(std::string_view text, int base, int max)
{
    text = Trim(text);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 || value > max)
        return std::nullopt;
    return value;
}

}  // namespace

// For "P, Body { Color: red; Background: #FFF !important }" the selectors give "p" and "body", the
// first declaration is passed over, and the result is the single value "#fff".
std::vector<std::string> BodyBackgrounds(std::string_view css)
{
    const std::string text = Lower(css);
    std::vector<std::string> values;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t open = text.find('{', at);
        const std::size_t close = open == std::string::npos ? std::string::npos : text.find('}', open);
        // A rule without its closing brace ends the scan, and the values found before it are still
        // returned.
        if (close == std::string::npos)
            break;
        bool forBody = false;
        std::string_view selectors(text.data() + at, open - at);
        while (!selectors.empty()) {
            const std::size_t comma = selectors.find(',');
            // Only a selector that is exactly "body" counts; "html body" or "body.main" does not.
            forBody = forBody || Trim(selectors.substr(0, comma)) == "body";
            selectors = comma == std::string_view::npos ? std::string_view() : selectors.substr(comma + 1);
        }
        std::string_view body(text.data() + open + 1, close - open - 1);
        while (forBody && !body.empty()) {
            const std::size_t semicolon = body.find(';');
            const std::string_view declaration = body.substr(0, semicolon);
            // The declaration is taken off before the checks below, so that each continue moves on
            // to the next one.
            body = semicolon == std::string_view::npos ? std::string_view() : body.substr(semicolon + 1);
            const std::size_t colon = declaration.find(':');
            if (colon == std::string_view::npos)
                continue;
            const std::string_view name = Trim(declaration.substr(0, colon));
            if (name != "background-color" && name != "background")
                continue;
            std::string_view value = Trim(declaration.substr(colon + 1));
            if (const std::size_t important = value.find("!important"); important != std::string_view::npos)
                value = Trim(value.substr(0, important));
            // Copied into a string because the view points into the local lower-cased text.
            values.emplace_back(value);
        }
        at = close + 1;
    }
    return values;
}

// The "rgb(" test is case-sensitive, so callers pass lower case, as BodyBackgrounds returns it;
// hex digits may be in either case.
std::optional<COLORREF> CssColour(std::string_view value)
{
    value = Trim(value);
    if (value.size() == 7 && value.front() == '#') {
        const auto r = Number(value.substr(1, 2), 16, 255);
        const auto g = Number(value.substr(3, 2), 16, 255);
        const auto b = Number(value.substr(5, 2), 16, 255);
        if (r && g && b)
            return RGB(*r, *g, *b);
        return std::nullopt;
    }
    if (value.size() == 4 && value.front() == '#') {
        const auto r = Number(value.substr(1, 1), 16, 15);
        const auto g = Number(value.substr(2, 1), 16, 15);
        const auto b = Number(value.substr(3, 1), 16, 15);
        if (r && g && b)
            return RGB(*r * 17, *g * 17, *b * 17);
        return std::nullopt;
    }
    if (value.starts_with("rgb(") && value.ends_with(")")) {
        std::string_view parts = value.substr(4, value.size() - 5);
        int channels[3] = {};
        for (int i = 0; i < 3; ++i) {
            const std::size_t comma = parts.find(',');
            // A comma must follow the first two channels and must not follow the third, so
            // "rgb(1,2)" fails at i = 1 and "rgb(1,2,3,4)" at i = 2.
            if ((i < 2) == (comma == std::string_view::npos))
                return std::nullopt;
            const auto channel = Number(parts.substr(0, comma), 10, 255);
            if (!channel)
                return std::nullopt;
            channels[i] = *channel;
            parts = comma == std::string_view::npos ? std::string_view() : parts.substr(comma + 1);
        }
        return RGB(channels[0], channels[1], channels[2]);
    }
    return std::nullopt;
}

std::optional<COLORREF> HostBackground(std::string_view css)
{
    return LastBodyBackground(css, [](std::string_view value) { return CssColour(value); });
}

std::optional<COLORREF> HostBackground(WStringView css)
{
    std::string ascii;
    ascii.reserve(css.size());
    // Each other code unit becomes one '?', which is no delimiter, so rules and declarations still
    // split in the same places.
    for (const WCHAR c : css)
        ascii.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return HostBackground(std::string_view(ascii));
}

}  // namespace web
