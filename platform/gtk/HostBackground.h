// The background colour a host style sheet gives the page's body, which a
// web view shows until its page paints: a new window's first frame then
// shows the colour the page will show, not a blank one.
#pragma once

#include <gdk/gdk.h>

#include <optional>
#include <string_view>

namespace display {

// The last `background-color` (or `background` holding only a colour) of
// a rule for BODY in `css`; nullopt when there is none or it is no colour
// GDK knows.
[[nodiscard]] std::optional<GdkRGBA> HostBackground(std::string_view css);

}  // namespace display
