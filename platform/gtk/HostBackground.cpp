/*
 * Finds a body background with plain string searches instead of a CSS parser. The lowercased text
 * is cut into pairs of selector list and braced block, from left to right; blocks whose list names
 * body are split into declarations, and each background value is tried as a GDK colour. Source
 * order alone decides between several: a later colour that parses replaces an earlier one.
 */
#include "platform/gtk/HostBackground.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace display {

namespace {

std::string Lower(std::string_view text)
{
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // plain char can give for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<GdkRGBA> HostBackground(std::string_view css)
{
    const std::string text = Lower(css);
    std::optional<GdkRGBA> found;
    for (std::size_t at = 0; at < text.size();) {
        // For "a{}body{background:red}" the first round finds braces at 1 and 2, so the next
        // starts at 3 and reads "body" as its selectors.
        const std::size_t open = text.find('{', at);
        const std::size_t close = open == std::string::npos ? std::string::npos : text.find('}', open);
        if (close == std::string::npos)
            break;
        bool forBody = false;
        std::string_view selectors(text.data() + at, open - at);
        while (!selectors.empty()) {
            const std::size_t comma = selectors.find(',');
            // The whole trimmed selector must match: "html, body" counts through its second part,
            // "body.dark" does not.
            forBody = forBody || Trim(selectors.substr(0, comma)) == "body";
            selectors = comma == std::string_view::npos ? std::string_view() : selectors.substr(comma + 1);
        }
        std::string_view body(text.data() + open + 1, close - open - 1);
        while (forBody && !body.empty()) {
            const std::size_t semicolon = body.find(';');
            const std::string_view declaration = body.substr(0, semicolon);
            body = semicolon == std::string_view::npos ? std::string_view() : body.substr(semicolon + 1);
            const std::size_t colon = declaration.find(':');
            if (colon == std::string_view::npos)
                continue;
            const std::string_view name = Trim(declaration.substr(0, colon));
            if (name != "background-color" && name != "background")
                continue;
            std::string value(Trim(declaration.substr(colon + 1)));
            if (const std::size_t important = value.find("!important"); important != std::string::npos)
                value = std::string(Trim(std::string_view(value).substr(0, important)));
            GdkRGBA colour{};
            // A value that fails to parse, such as an image, leaves the colour found so far in
            // place.
            if (gdk_rgba_parse(&colour, value.c_str()))
                found = colour;
        }
        at = close + 1;
    }
    return found;
}

}  // namespace display
