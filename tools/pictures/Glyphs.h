// The round window-button glyphs of the skins and the application icon.
#pragma once

#include <cairo.h>

namespace pictures {

enum class Glyph { Minimize, Close };

// A gold-rimmed teal disc of `radius` centred at (cx, cy) with a bar
// (Minimize) or a cross (Close) on it.
void drawGlyph(cairo_t* cr, Glyph glyph, double cx, double cy, double radius);

// A size x size ARGB32 picture, transparent outside its disc.
cairo_surface_t* makeIcon(int size);

}  // namespace pictures
