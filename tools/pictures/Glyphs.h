// The round window-button glyphs and the application icon, drawn the same
// way on the skins and on the button pictures so the two line up.
#pragma once

#include <cairo.h>

namespace pictures {

enum class Glyph { Minimize, Close };

// A gold-rimmed teal disc of `radius` centred at (cx, cy) with a bar
// (Minimize) or a cross (Close) on it.
void drawGlyph(cairo_t* cr, Glyph glyph, double cx, double cy, double radius);

// A size x size ARGB32 picture, transparent outside its disc.
cairo_surface_t* makeIcon(int size);

// A width x height RGB24 picture of the glyph centred on pure white.
cairo_surface_t* makeButtonPicture(Glyph glyph, int width, int height, double radius);

}  // namespace pictures
