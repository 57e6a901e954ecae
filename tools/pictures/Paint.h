// The cairo calls the pictures are drawn with, taking the palette's colours.
#pragma once

#include "tools/pictures/Palette.h"

#include <cairo.h>

namespace pictures {

inline void setColour(cairo_t* cr, Rgb c, double alpha = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

inline void addStop(cairo_pattern_t* pattern, double offset, Rgb c, double alpha = 1.0)
{
    cairo_pattern_add_color_stop_rgba(pattern, offset, c.r, c.g, c.b, alpha);
}

// Fills the current path with `pattern` and releases the pattern.
inline void fillWith(cairo_t* cr, cairo_pattern_t* pattern)
{
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
}

// The same, keeping the path for a stroke after it.
inline void fillPreservingWith(cairo_t* cr, cairo_pattern_t* pattern)
{
    cairo_set_source(cr, pattern);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(pattern);
}

}  // namespace pictures
