#include "tools/pictures/Skin.h"

#include "res/SkinGeometry.h"
#include "tools/pictures/Glyphs.h"
#include "tools/pictures/Paint.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace pictures {
namespace {

// Rows from this one down are inside across the whole width.
int fullRowsFrom(SkinKind kind) { return kind == SkinKind::Launcher ? 80 : 77; }

const skins::WindowSkin& windowSkin(SkinKind kind)
{
    return kind == SkinKind::Launcher ? skins::kLauncherSkin : skins::kServerListSkin;
}

// Where the browser control starts covering the skin.
int bandBottom(SkinKind kind) { return windowSkin(kind).pageTop; }

// The generator's invariants fail the build rather than yield a wrong
// picture.
void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "%s\n", what);
        std::exit(1);
    }
}

struct Draft {
    Outline outline;
    std::array<bool, kSkinWidth> adjustable{};  // plain columns the count may be corrected on
};

void raiseTo(Draft& draft, int x, double depth)
{
    if (x < 0 || x >= kSkinWidth)
        return;
    int d = std::max(0, static_cast<int>(std::lround(depth)));
    if (d < draft.outline.depth[static_cast<std::size_t>(x)]) {
        draft.outline.depth[static_cast<std::size_t>(x)] = d;
        draft.adjustable[static_cast<std::size_t>(x)] = false;
    }
}

// A gable: `top` rows deep at column `peak`, falling `slope` rows a column.
void gable(Draft& draft, int peak, int halfWidth, double top, double slope)
{
    for (int x = peak - halfWidth; x <= peak + halfWidth; ++x)
        raiseTo(draft, x, top + std::abs(x - peak) * slope);
}

void block(Draft& draft, int from, int to, int depth)
{
    for (int x = from; x < to; ++x)
        raiseTo(draft, x, depth);
}

// Battlements: merlons `width` wide every `pitch` columns from `from`.
void merlons(Draft& draft, int from, int to, int pitch, int width, int depth)
{
    for (int x = from; x + width <= to; x += pitch)
        block(draft, x, x + width, depth);
}

Draft launcherDraft(int base)
{
    Draft draft;
    draft.outline.depth.fill(base);
    draft.adjustable.fill(true);

    // Left corner tower with two crenels and a bevelled edge.
    block(draft, 0, 46, 26);
    for (int x = 10; x < 18; ++x)
        draft.outline.depth[static_cast<std::size_t>(x)] = 34;
    for (int x = 28; x < 36; ++x)
        draft.outline.depth[static_cast<std::size_t>(x)] = 34;
    for (int x = 0; x < 4; ++x)
        draft.outline.depth[static_cast<std::size_t>(x)] = 30 - x;

    merlons(draft, 70, 290, 44, 16, base - 12);
    merlons(draft, 524, 690, 44, 16, base - 12);

    // Central crest: a round arch with two pinnacles and a spire reaching
    // the top row.
    for (int x = 290; x <= 510; ++x) {
        double u = (x - 400) / 110.0;
        raiseTo(draft, x, base - (base - 16) * std::sqrt(std::max(0.0, 1 - u * u)));
    }
    gable(draft, 330, 6, 22, 2.5);
    gable(draft, 470, 6, 22, 2.5);
    gable(draft, 400, 12, 0, 16.0 / 12.0);

    // Right plate carrying the window buttons, with a slanted shoulder and
    // a bevelled corner.
    for (int x = 690; x < 700; ++x)
        raiseTo(draft, x, base - (base - 18) * (x - 689) / 10.0);
    block(draft, 700, 800, 18);
    for (int x = 792; x < 800; ++x)
        draft.outline.depth[static_cast<std::size_t>(x)] = 18 + (x - 791) * 2;
    return draft;
}

Draft serverListDraft(int base)
{
    Draft draft;
    draft.outline.depth.fill(base);
    draft.adjustable.fill(true);

    // Pointed turret roofs at the left corner and over two towers.
    gable(draft, 24, 24, 12, 1.7);
    block(draft, 0, 4, 16);
    gable(draft, 150, 28, 20, 1.6);
    gable(draft, 640, 28, 20, 1.6);

    // Swags between the towers, bulging upwards by ten rows.
    auto swag = [&](int from, int to) {
        for (int x = from; x < to; ++x) {
            double t = (x - from) / static_cast<double>(to - from);
            int d = static_cast<int>(std::lround(base - 10 * std::sin(M_PI * t)));
            draft.outline.depth[static_cast<std::size_t>(x)] =
                std::min(draft.outline.depth[static_cast<std::size_t>(x)], d);
        }
    };
    swag(48, 122);
    swag(178, 300);
    swag(500, 612);

    // Central crest: a pointed arch with a finial up to the top row.
    for (int x = 300; x <= 500; ++x) {
        double u = std::abs(x - 400) / 100.0;
        raiseTo(draft, x, base - (base - 10) * std::pow(1 - u, 0.6));
    }
    gable(draft, 400, 6, 0, 10.0 / 6.0);

    // Right plate with chamfered corners.
    for (int x = 690; x < 712; ++x)
        raiseTo(draft, x, 16 + (712 - x) * 2.5);
    block(draft, 712, 800, 16);
    for (int x = 788; x < 800; ++x)
        draft.outline.depth[static_cast<std::size_t>(x)] = 16 + (x - 787) * 2;
    return draft;
}

int whiteCount(const Outline& outline)
{
    int total = 0;
    for (int d : outline.depth)
        total += d;
    return total;
}

// Spends `extra` white pixels one row deeper on the adjustable columns,
// as contiguous runs centred in the widest plain stretches, so the
// correction reads as a slight step in the outline rather than noise.
void spend(Draft& draft, int extra, int limit)
{
    struct Stretch {
        int from, to;
    };
    std::vector<Stretch> stretches;
    for (int x = 0; x < kSkinWidth;) {
        if (!draft.adjustable[static_cast<std::size_t>(x)]) {
            ++x;
            continue;
        }
        int from = x;
        while (x < kSkinWidth && draft.adjustable[static_cast<std::size_t>(x)])
            ++x;
        stretches.push_back({from, x});
    }
    std::stable_sort(stretches.begin(), stretches.end(),
                     [](const Stretch& a, const Stretch& b) { return a.to - a.from > b.to - b.from; });
    // Each pass keeps a few more columns at each stretch's ends untouched,
    // so later passes stack narrower steps and never reach a neighbouring
    // feature's edge.
    for (int margin = 2; extra > 0 && margin < kSkinWidth / 2; margin += 3) {
        for (const Stretch& s : stretches) {
            int room = std::max(0, s.to - s.from - 2 * margin);
            int take = std::min(extra, room);
            int start = s.from + (s.to - s.from - take) / 2;
            for (int x = start; x < start + take; ++x) {
                int& d = draft.outline.depth[static_cast<std::size_t>(x)];
                require(d + 1 <= limit, "skin outline: a correction would reach the full rows");
                ++d;
            }
            extra -= take;
        }
    }
    if (extra != 0) {
        std::fprintf(stderr, "skin outline: no room for %d more outside pixels\n", extra);
        std::exit(1);
    }
}

// Opaque runs in row y.
int runsInRow(const Outline& outline, int y)
{
    int runs = 0;
    bool inside = false;
    for (int d : outline.depth) {
        bool now = y >= d;
        runs += now && !inside;
        inside = now;
    }
    return runs;
}

// Centred text with a dark outline and a gold fill, the fill running from
// bright at the top to deep gold at the bottom.
void drawTitle(cairo_t* cr, const char* text, const char* font, double pixelSize, double letterSpacing, double cx,
               double top, bool goldFill)
{
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* description = pango_font_description_from_string(font);
    pango_font_description_set_absolute_size(description, pixelSize * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_letter_spacing_new(static_cast<int>(letterSpacing * PANGO_SCALE)));
    pango_layout_set_attributes(layout, attributes);
    pango_layout_set_text(layout, text, -1);

    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    double x = cx - (ink.x + ink.width / 2.0);
    double y = top - ink.y;

    cairo_save(cr);
    cairo_move_to(cr, x, y + 2);
    pango_cairo_layout_path(cr, layout);
    setColour(cr, kNavy, 0.85);
    cairo_fill(cr);

    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, layout);
    if (goldFill) {
        cairo_pattern_t* fill = cairo_pattern_create_linear(0, top, 0, top + ink.height);
        addStop(fill, 0.0, kCream);
        addStop(fill, 0.45, kBrightGold);
        addStop(fill, 1.0, kGold);
        fillPreservingWith(cr, fill);
        cairo_set_line_width(cr, 1.0);
        setColour(cr, kDarkGold);
        cairo_stroke(cr);
    } else {
        setColour(cr, kCream, 0.9);
        cairo_fill(cr);
    }
    cairo_restore(cr);

    pango_attr_list_unref(attributes);
    pango_font_description_free(description);
    g_object_unref(layout);
}

// A gem in a gold setting.
void drawMedallion(cairo_t* cr, double cx, double cy, double radius)
{
    cairo_save(cr);
    cairo_pattern_t* ring = cairo_pattern_create_linear(cx, cy - radius, cx, cy + radius);
    addStop(ring, 0.0, kBrightGold);
    addStop(ring, 1.0, kDarkGold);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    fillWith(cr, ring);

    double r = radius * 0.7;
    cairo_move_to(cr, cx, cy - r);
    cairo_line_to(cr, cx + r, cy);
    cairo_line_to(cr, cx, cy + r);
    cairo_line_to(cr, cx - r, cy);
    cairo_close_path(cr);
    cairo_pattern_t* gem = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
    addStop(gem, 0.0, kLightTeal);
    addStop(gem, 1.0, kDeepTeal);
    fillPreservingWith(cr, gem);
    cairo_set_line_width(cr, 1.0);
    setColour(cr, kNavy);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void paintArt(cairo_t* cr, SkinKind kind, const Outline& outline)
{
    int bottom = bandBottom(kind);

    // The title band, then the body the page covers.
    cairo_pattern_t* band = cairo_pattern_create_linear(0, 0, 0, bottom);
    addStop(band, 0.0, kTeal);
    addStop(band, 0.5, kDeepTeal);
    addStop(band, 1.0, kNavy);
    cairo_rectangle(cr, 0, 0, kSkinWidth, bottom);
    fillWith(cr, band);
    cairo_rectangle(cr, 0, bottom, kSkinWidth, kSkinHeight - bottom);
    cairo_set_source_rgb(cr, 0x06 / 255.0, 0x0E / 255.0, 0x1C / 255.0);
    cairo_fill(cr);

    // Faint diagonal lattice across the band.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, kSkinWidth, bottom);
    cairo_clip(cr);
    cairo_set_line_width(cr, 1.0);
    setColour(cr, kLightTeal, 0.07);
    for (int x = -bottom; x < kSkinWidth + bottom; x += 18) {
        cairo_move_to(cr, x + 0.5, 0);
        cairo_line_to(cr, x + bottom + 0.5, bottom);
        cairo_move_to(cr, x + 0.5, 0);
        cairo_line_to(cr, x - bottom + 0.5, bottom);
    }
    cairo_stroke(cr);
    cairo_restore(cr);

    // An inner trim line eight rows inside the outline.
    cairo_save(cr);
    cairo_set_line_width(cr, 1.0);
    setColour(cr, kGold, 0.55);
    for (int x = 0; x < kSkinWidth; ++x) {
        double y = outline.depth[static_cast<std::size_t>(x)] + 8.5;
        if (x == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x + 0.5, y);
    }
    cairo_stroke(cr);
    cairo_restore(cr);

    // The band's lower edge: a thin bright rule over a broad gold one.
    setColour(cr, kBrightGold);
    cairo_rectangle(cr, 0, bottom - 7, kSkinWidth, 1);
    cairo_fill(cr);
    cairo_pattern_t* rule = cairo_pattern_create_linear(0, bottom - 4, 0, bottom);
    addStop(rule, 0.0, kBrightGold);
    addStop(rule, 1.0, kDarkGold);
    cairo_rectangle(cr, 0, bottom - 4, kSkinWidth, 4);
    fillWith(cr, rule);

    if (kind == SkinKind::Launcher) {
        drawMedallion(cr, 400, 44, 18);
        drawMedallion(cr, 23, 48, 8);
        drawTitle(cr, "QUORVANE", "DejaVu Serif Bold", 34, 6, 400, 72, true);
        drawTitle(cr, "MICRO CLIENT", "DejaVu Sans Bold", 11, 4, 400, 108, false);
    } else {
        drawMedallion(cr, 400, 34, 13);
        drawMedallion(cr, 24, 44, 7);
        drawTitle(cr, "QUORVANE", "DejaVu Serif Bold", 26, 5, 400, 54, true);
        drawTitle(cr, "选择服务器 · SELECT A REALM", "WenQuanYi Micro Hei, DejaVu Sans Bold", 11, 2, 400, 88, false);
    }

    constexpr skins::Glyph minimize = skins::kMinimizeGlyph;
    constexpr skins::Glyph close = skins::kCloseGlyph;
    drawGlyph(cr, Glyph::Minimize, minimize.centreX, minimize.centreY, minimize.radius);
    drawGlyph(cr, Glyph::Close, close.centreX, close.centreY, close.radius);
}

std::uint32_t toPixel(Rgb c)
{
    auto channel = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

// Gold rim along the outline, then the white rule: white exactly outside,
// and no inside pixel left pure white.
void finishPixels(cairo_surface_t* surface, const Outline& outline)
{
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    auto pixel = [&](int x, int y) -> std::uint32_t& { return reinterpret_cast<std::uint32_t*>(data + y * stride)[x]; };
    auto outside = [&](int x, int y) {
        if (x < 0 || x >= kSkinWidth || y < 0)
            return false;  // the picture's edges are not outline
        return y < outline.depth[static_cast<std::size_t>(x)];
    };
    const std::uint32_t rim[] = {toPixel(kBrightGold), toPixel(kGold), toPixel(kDarkGold)};

    for (int y = 0; y < kSkinHeight; ++y) {
        for (int x = 0; x < kSkinWidth; ++x) {
            std::uint32_t& p = pixel(x, y);
            if (outside(x, y)) {
                p = 0xFFFFFF;
                continue;
            }
            if (y < 100) {
                int nearest = 4;
                for (int dy = -3; dy <= 3; ++dy)
                    for (int dx = -3; dx <= 3; ++dx)
                        if (outside(x + dx, y + dy))
                            nearest = std::min(nearest, std::max(std::abs(dx), std::abs(dy)));
                if (nearest <= 3)
                    p = rim[nearest - 1];
            }
            p &= 0xFFFFFF;
            if (p == 0xFFFFFF)
                p = 0xFFFFFE;
        }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace

Outline makeOutline(SkinKind kind)
{
    int limit = fullRowsFrom(kind);
    auto draftFor = [&](int base) { return kind == SkinKind::Launcher ? launcherDraft(base) : serverListDraft(base); };

    // The deepest plain level that stays at or under the count, then the
    // remainder spent along the plain stretches.
    int base = 20;
    while (base + 1 < limit && whiteCount(draftFor(base + 1).outline) <= kOutsidePixels)
        ++base;
    Draft draft = draftFor(base);
    spend(draft, kOutsidePixels - whiteCount(draft.outline), limit);

    require(whiteCount(draft.outline) == kOutsidePixels, "skin outline: wrong number of outside pixels");
    require(draft.outline.depth[400] == 0, "skin outline: row 0 has no inside pixel");
    for (int d : draft.outline.depth)
        require(d >= 0 && d <= limit, "skin outline: outside pixels below the band");
    for (int y = 0; y < limit; ++y)
        if (runsInRow(draft.outline, y) > 20) {
            std::fprintf(stderr, "skin outline: %d runs in row %d\n", runsInRow(draft.outline, y), y);
            std::exit(1);
        }
    return draft.outline;
}

cairo_surface_t* makeSkin(SkinKind kind)
{
    Outline outline = makeOutline(kind);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSkinWidth, kSkinHeight);
    cairo_t* cr = cairo_create(surface);
    paintArt(cr, kind, outline);
    cairo_destroy(cr);
    finishPixels(surface, outline);
    return surface;
}

cairo_surface_t* makeButtonPicture(cairo_surface_t* skin, int originX, int originY, int width, int height,
                                   double radius)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_arc(cr, width / 2.0, height / 2.0, radius, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_set_source_surface(cr, skin, -originX, -originY);
    cairo_paint(cr);
    cairo_destroy(cr);
    return surface;
}

cairo_surface_t* makeSkinPreview(SkinKind kind, cairo_surface_t* skin, cairo_surface_t* closePicture,
                                 cairo_surface_t* minimizePicture)
{
    constexpr int kMargin = 30;
    cairo_surface_t* preview =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSkinWidth + 2 * kMargin, kSkinHeight + 2 * kMargin);
    cairo_t* cr = cairo_create(preview);

    // A plain grey desktop.
    cairo_set_source_rgb(cr, 0.55, 0.58, 0.62);
    cairo_paint(cr);

    // The skin without its pure-white pixels.
    cairo_surface_flush(skin);
    cairo_surface_t* shaped = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSkinWidth, kSkinHeight);
    const unsigned char* from = cairo_image_surface_get_data(skin);
    unsigned char* to = cairo_image_surface_get_data(shaped);
    for (int y = 0; y < kSkinHeight; ++y)
        for (int x = 0; x < kSkinWidth; ++x) {
            std::uint32_t p =
                reinterpret_cast<const std::uint32_t*>(from + y * cairo_image_surface_get_stride(skin))[x] & 0xFFFFFF;
            reinterpret_cast<std::uint32_t*>(to + y * cairo_image_surface_get_stride(shaped))[x] =
                p == 0xFFFFFF ? 0 : (0xFF000000u | p);
        }
    cairo_surface_mark_dirty(shaped);
    cairo_set_source_surface(cr, shaped, kMargin, kMargin);
    cairo_paint(cr);
    cairo_surface_destroy(shaped);

    // The page area in the host style's colour, and the two picture buttons
    // showing the middles of their pictures.
    int bottom = bandBottom(kind);
    cairo_set_source_rgb(cr, 1.0, 0.8, 0.8);
    cairo_rectangle(cr, kMargin, kMargin + bottom, kSkinWidth, kSkinHeight - bottom);
    cairo_fill(cr);
    struct Button {
        skins::Box box;
        cairo_surface_t* picture;
    };
    const Button buttons[] = {{windowSkin(kind).close, closePicture}, {windowSkin(kind).minimize, minimizePicture}};
    for (const Button& b : buttons) {
        int pw = cairo_image_surface_get_width(b.picture);
        int ph = cairo_image_surface_get_height(b.picture);
        cairo_save(cr);
        cairo_rectangle(cr, kMargin + b.box.x, kMargin + b.box.y, b.box.width, b.box.height);
        cairo_clip(cr);
        // Whole pixels, so the button pictures stay sharp.
        const int dx = (b.box.width - pw) / 2;
        const int dy = (b.box.height - ph) / 2;
        cairo_set_source_surface(cr, b.picture, kMargin + b.box.x + dx, kMargin + b.box.y + dy);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    return preview;
}

}  // namespace pictures
