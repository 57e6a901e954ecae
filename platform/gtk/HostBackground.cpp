#include "platform/gtk/HostBackground.h"

#include "platform/web/HostBackground.h"

namespace display {

std::optional<GdkRGBA> HostBackground(std::string_view css)
{
    const std::vector<std::string> values = web::BodyBackgrounds(css);
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        GdkRGBA colour{};
        if (gdk_rgba_parse(&colour, it->c_str()))
            return colour;
    }
    return std::nullopt;
}

}  // namespace display
