/*
 * Hands the style sheet to web::LastBodyBackground and supplies only the colour parser, which
 * answers nullopt for a value GDK rejects.
 */
#include "platform/gtk/HostBackground.h"

#include "platform/web/HostBackground.h"

namespace display {

std::optional<GdkRGBA> HostBackground(std::string_view css)
{
    return web::LastBodyBackground(css, [](const std::string& value) -> std::optional<GdkRGBA> {
        GdkRGBA colour{};
        if (!gdk_rgba_parse(&colour, value.c_str()))
            return std::nullopt;
        return colour;
    });
}

}  // namespace display
