/*
 * Draws the gold-rimmed disc shared by the window buttons and the application icon, then puts a
 * symbol on it. drawGlyph paints into the caller's context and restores its state, while makeIcon
 * creates a surface of its own and hands it to the caller. Measures scale with the radius or icon
 * size, with lower limits on stroke widths so that small pictures keep visible lines.
 */
#include "tools/pictures/Glyphs.h"

#include "tools/pictures/Paint.h"

#include <cmath>

namespace pictures {
namespace {

// A gold ring around a teal face lit from the upper left.
void drawDisc(cairo_t* cr, double cx, double cy, double radius)
{
    cairo_pattern_t* rim = cairo_pattern_create_linear(cx, cy - radius, cx, cy + radius);
    addStop(rim, 0.0, kBrightGold);
    addStop(rim, 0.5, kGold);
    addStop(rim, 1.0, kDarkGold);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    // fillWith also destroys the pattern, so rim must not be used after this.
    fillWith(cr, rim);

    // The face is painted over the gold disc and leaves its outer 18% as the rim: radius 20 gives
    // a face of 16.4 and a rim 3.6 wide.
    double inner = radius * 0.82;
    cairo_pattern_t* face =
        cairo_pattern_create_radial(cx - inner * 0.35, cy - inner * 0.4, inner * 0.1, cx, cy, inner);
    addStop(face, 0.0, kLightTeal);
    addStop(face, 0.55, kTeal);
    addStop(face, 1.0, kNavy);
    cairo_arc(cr, cx, cy, inner, 0, 2 * M_PI);
    fillWith(cr, face);

    cairo_set_line_width(cr, std::max(1.0, radius * 0.06));
    setColour(cr, kNavy, 0.8);
    cairo_arc(cr, cx, cy, inner, 0, 2 * M_PI);
    cairo_stroke(cr);
}

}  // namespace

void drawGlyph(cairo_t* cr, Glyph glyph, double cx, double cy, double radius)
{
    // Keeps the line cap, width and colour set below from leaking into the caller's later drawing.
    cairo_save(cr);
    drawDisc(cr, cx, cy, radius);

    double reach = radius * 0.38;
    // Radius 20 gives a stroke of 4 and a reach of 7.6; below radius 10 the minimum of 2 applies.
    double thickness = std::max(2.0, radius * 0.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        // A dark shadow one pixel down, then the cream symbol.
        double dy = pass == 0 ? 1.0 : 0.0;
        if (pass == 0)
            setColour(cr, kNavy, 0.9);
        else
            setColour(cr, kCream);
        cairo_set_line_width(cr, thickness);
        if (glyph == Glyph::Minimize) {
            cairo_move_to(cr, cx - reach, cy + dy + radius * 0.12);
            cairo_line_to(cr, cx + reach, cy + dy + radius * 0.12);
        } else {
            cairo_move_to(cr, cx - reach, cy - reach + dy);
            cairo_line_to(cr, cx + reach, cy + reach + dy);
            cairo_move_to(cr, cx + reach, cy - reach + dy);
            cairo_line_to(cr, cx - reach, cy + reach + dy);
        }
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

cairo_surface_t* makeIcon(int size)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    double s = size;
    double c = s / 2;
    drawDisc(cr, c, c, s / 2);

    // A gold "Q": a ring with a tail across its lower right.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, kBrightGold);
    // The minimum takes over at small sizes: 16 * 0.09 is 1.44, so 1.5 is used.
    cairo_set_line_width(cr, std::max(1.5, s * 0.09));
    cairo_arc(cr, c, c - s * 0.02, s * 0.2, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_width(cr, std::max(1.5, s * 0.1));
    cairo_move_to(cr, c + s * 0.05, c + s * 0.1);
    cairo_line_to(cr, c + s * 0.24, c + s * 0.27);
    cairo_stroke(cr);
    if (size >= 32) {
        // A small star above the letter where there is room for it.
        setColour(cr, kCream);
        cairo_arc(cr, c, c - s * 0.33, s * 0.035, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // Only the context is released here; the caller must destroy the returned surface.
    cairo_destroy(cr);
    return surface;
}

}  // namespace pictures
