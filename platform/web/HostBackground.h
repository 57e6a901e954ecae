// The background colour a host style sheet gives the page's body, which a
// view shows until its page paints: a new window's first frame then shows
// the colour the page will show, not a blank one.
#pragma once

#include "platform/win/base/WinDef.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace web {

// The values of every `background-color` (and `background`) of the rules
// for BODY in `css`, in order, in lower case and without `!important`.
[[nodiscard]] std::vector<std::string> BodyBackgrounds(std::string_view css);

// A colour in the forms a host style sheet writes: #rgb, #rrggbb and
// rgb(r, g, b); nullopt for anything else.
[[nodiscard]] std::optional<COLORREF> CssColour(std::string_view value);

// The last of the body's backgrounds that `parse` makes a colour of; each
// engine parses with what its toolkit knows of colours.
template <class Parse>
[[nodiscard]] auto LastBodyBackground(std::string_view css, Parse parse) -> decltype(parse(std::string()))
{
    const std::vector<std::string> values = BodyBackgrounds(css);
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        if (auto colour = parse(*it))
            return colour;
    }
    return std::nullopt;
}

// The last of the body's backgrounds that is a colour CssColour reads, in
// a style sheet as the host gives it (only its ASCII can spell a colour).
[[nodiscard]] std::optional<COLORREF> HostBackground(std::string_view css);
[[nodiscard]] std::optional<COLORREF> HostBackground(WStringView css);

}  // namespace web
