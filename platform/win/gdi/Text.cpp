/*
 * Lays out UTF-16 text with Pango and either measures it or draws it with cairo into a device
 * context's pixels. The three text calls share one path: the string becomes UTF-8, a layout is
 * built from it and the context's font, and the layout is then measured or handed to the renderer.
 * Measuring and drawing build their layouts on the same lazily created Pango context, so a
 * measured size fits what is drawn later. Font creation stores a Pango family string and a size in
 * the font object, and these are turned into a font description each time a layout is made.
 */
#include "platform/win/gdi/Text.h"

#include "platform/display/Utf8.h"
#include "platform/win/gdi/BitBlt.h"
#include "platform/win/gdi/DeviceContext.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string_view>

namespace win::gdi {

using display::AppendUtf8;

namespace {

// Built on the first call and kept for the life of the process. The context holds its own
// reference to the font map, so the local one can be dropped at once. The resolution of 96 decides
// how point sizes become pixels: 8 points give 8 * 96 / 72, about 10.7 pixels.
PangoContext* Context()
{
    static PangoContext* context = [] {
        PangoFontMap* map = pango_cairo_font_map_new();
        PangoContext* c = pango_font_map_create_context(map);
        g_object_unref(map);
        pango_cairo_context_set_resolution(c, 96);
        cairo_font_options_t* o = cairo_font_options_create();
        // Gray antialiasing keeps colour fringes out of the pixels, and with metric hinting off,
        // glyph advances are not rounded to whole pixels. Changing either alters the output or the
        // measured widths.
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(c, o);
        cairo_font_options_destroy(o);
        return c;
    }();
    return context;
}

struct GObjectDeleter {
    void operator()(void* p) const { g_object_unref(p); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, GObjectDeleter>;

// UTF-16 to UTF-8, an unpaired surrogate becoming U+FFFD. With prefixes,
// "&&" is a literal "&" and "&x" an underlined x (the last one marked wins,
// as in menus); a lone "&" at the end is dropped.
struct PreparedText {
    std::string utf8;
    // Counted in bytes of utf8, not characters, because Pango attributes are indexed that way.
    std::optional<std::pair<unsigned, unsigned>> underline;  // byte range
};

// Builds the UTF-8 in one pass, with `mark` remembering that the previous unit was an unconsumed
// "&". "&File" gives "File" with underline {0, 1}; in "a&&b" the second "&" finds the mark set, is
// appended as text and clears it, giving "a&b" with no underline.
PreparedText Prepare(std::u16string_view s, bool prefixes, bool singleLine)
{
    PreparedText out;
    bool mark = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // D83D DE00, for example, gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
            // increment skips the low half, which would otherwise turn into U+FFFD.
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (prefixes && c == u'&' && !mark) {
            mark = true;
            continue;
        }
        if (singleLine && (c == u'\r' || c == u'\n'))
            c = u' ';
        // Taken before the append, so the range spans all bytes of a character that needs more
        // than one.
        unsigned start = static_cast<unsigned>(out.utf8.size());
        AppendUtf8(out.utf8, c);
        if (mark && c != u'&')
            out.underline = std::pair{start, static_cast<unsigned>(out.utf8.size())};
        mark = false;
    }
    return out;
}

// A null context, or a font handle that finds no font, falls back to the default font. Callers
// dereference the result unchecked, so the default must stay findable.
FontObject* FontOf(const DeviceContext* dc)
{
    FontObject* f = dc ? Find<FontObject>(dc->state.font) : nullptr;
    return f ? f : Find<FontObject>(DefaultFont());
}

LayoutPtr MakeLayout(const FontObject& font, const PreparedText& text, bool showUnderline)
{
    LayoutPtr layout(pango_layout_new(Context()));
    PangoFontDescription* d = pango_font_description_from_string(font.family.c_str());
    // A pixel size is absolute and bypasses the context's resolution; a point size is scaled by
    // it.
    if (font.pixels > 0)
        pango_font_description_set_absolute_size(d, font.pixels * PANGO_SCALE);
    else
        pango_font_description_set_size(d, static_cast<int>(font.points * PANGO_SCALE));
    // Weight 0 means unspecified and becomes 400; the clamp keeps other values within Pango's
    // range.
    pango_font_description_set_weight(d,
                                      static_cast<PangoWeight>(std::clamp(font.weight ? font.weight : 400, 100, 1000)));
    pango_font_description_set_style(d, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout.get(), d);
    pango_font_description_free(d);
    pango_layout_set_text(layout.get(), text.utf8.data(), static_cast<int>(text.utf8.size()));
    // The list takes ownership of each inserted attribute and the layout takes its own reference
    // to the list, so only the list is released here. A new attribute covers the whole text until
    // its indexes are narrowed, as is done for the prefix underline.
    PangoAttrList* attrs = pango_attr_list_new();
    if (font.underline)
        pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (showUnderline && text.underline) {
        PangoAttribute* a = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        a->start_index = text.underline->first;
        a->end_index = text.underline->second;
        pango_attr_list_insert(attrs, a);
    }
    pango_layout_set_attributes(layout.get(), attrs);
    pango_attr_list_unref(attrs);
    return layout;
}

struct Extents {
    RECT ink;
    RECT logical;
};

// Both boxes are relative to the layout's origin, with right and bottom exclusive. Ink is what the
// glyphs cover, logical is the space they occupy for spacing, and either may reach outside the
// other.
Extents LayoutExtents(PangoLayout* layout)
{
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    return {RECT{ink.x, ink.y, ink.x + ink.width, ink.y + ink.height},
            RECT{logical.x, logical.y, logical.x + logical.width, logical.y + logical.height}};
}

RECT Offset(const RECT& r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// An empty operand is ignored rather than merged, which lets a bounding box start at (0,0,0,0):
// adding (10,5,20,9) gives (10,5,20,9), not (0,0,20,9).
RECT Union(const RECT& a, const RECT& b)
{
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// The rectangles go into one path before the single clip call, so the text shows in their union;
// clipping to them one by one would leave their intersection. The clip is not undone, so the cairo
// context must be discarded afterwards.
void Show(cairo_t* cr, PangoLayout* layout, const std::vector<RECT>& clip, POINT at, COLORREF color)
{
    for (const RECT& c : clip)
        cairo_rectangle(cr, c.left, c.top, c.right - c.left, c.bottom - c.top);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
    cairo_move_to(cr, at.x, at.y);
    pango_cairo_show_layout(cr, layout);
}

// Draws a layout with its top-left corner at pixel (x, y) of the context's
// target, inside `limit` (pixel coordinates) when given.
void Render(const DrawTarget& t, PangoLayout* layout, POINT at, const std::optional<RECT>& limit)
{
    // Ink is joined to the logical box because glyphs such as slanted ones can overhang it. Pixels
    // are later written without bounds checks, so the target's clip rectangles must lie inside its
    // buffer.
    const DcState& st = t.dc->state;
    Extents e = LayoutExtents(layout);
    RECT logical = Offset(e.logical, at.x, at.y);
    RECT touched = Union(Offset(e.ink, at.x, at.y), logical);
    std::vector<RECT> clip;
    RECT box{0, 0, 0, 0};
    for (const RECT& c : t.clip) {
        RECT r = Intersect(c, touched);
        if (limit)
            r = Intersect(r, *limit);
        if (!IsEmpty(r)) {
            clip.push_back(r);
            box = Union(box, r);
        }
    }
    if (clip.empty())
        return;
    // The background covers the logical box, cut to the same pieces as the text, and must be
    // filled first or it would hide the glyphs.
    if (st.bkMode == OPAQUE) {
        DrawTarget bg = t;
        bg.clip = clip;
        FillPixels(bg, logical, st.bkColor);
    }
    const PixelBuffer& px = t.pixels;
    // A positive step means top-down rows, and cairo needs a row length that is a multiple of 4.
    if (px.format == PixelFormat::Bgrx32 && px.step > 0 && px.step % 4 == 0) {
        // In place: the buffer already has cairo's RGB24 layout.
        cairo_surface_t* s = cairo_image_surface_create_for_data(px.top, CAIRO_FORMAT_RGB24, px.width, px.height,
                                                                 static_cast<int>(px.step));
        cairo_t* cr = cairo_create(s);
        Show(cr, layout, clip, at, st.textColor);
        cairo_destroy(cr);
        // Pending drawing must reach the buffer before its bytes are touched directly.
        cairo_surface_flush(s);
        cairo_surface_destroy(s);
        // cairo leaves the fourth byte of RGB24 undefined; GDI's is 0.
        for (const RECT& c : clip)
            for (int y = c.top; y < c.bottom; ++y) {
                std::uint8_t* p = px.Row(y) + c.left * 4 + 3;
                for (int x = c.left; x < c.right; ++x, p += 4)
                    *p = 0;
            }
        return;
    }
    // Other layouts (bottom-up or 24-bit sections, monochrome bitmaps) are
    // drawn through a 32-bit copy of the touched box.
    int w = box.right - box.left, h = box.bottom - box.top;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    // cairo reports failure through an error surface, not a null pointer, and that object still
    // has to be destroyed.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return;
    }
    // A view of the cairo surface's own memory, valid until that surface is destroyed.
    PixelBuffer stage;
    stage.top = cairo_image_surface_get_data(s);
    stage.width = w;
    stage.height = h;
    stage.step = cairo_image_surface_get_stride(s);
    stage.format = PixelFormat::Bgrx32;
    MonoMapping plain;
    // The existing pixels, including any background just filled, are brought in first because
    // antialiased glyph edges blend with what lies beneath. cairo must then be told that its
    // memory changed.
    CopyPixels(px, box.left, box.top, stage, 0, 0, w, h, plain);
    cairo_surface_mark_dirty(s);
    std::vector<RECT> local;
    // Clip pieces move into the copy's coordinates: with the box starting at x 100, a piece
    // starting at 110 starts at 10.
    local.reserve(clip.size());
    for (const RECT& c : clip)
        local.push_back(Offset(c, -box.left, -box.top));
    cairo_t* cr = cairo_create(s);
    Show(cr, layout, local, POINT{at.x - box.left, at.y - box.top}, st.textColor);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    // Copying back piece by piece, not the whole box, leaves pixels between the clip rectangles
    // unwritten.
    for (const RECT& c : local) {
        for (int y = c.top; y < c.bottom; ++y) {
            std::uint8_t* p = stage.Row(y) + c.left * 4 + 3;
            for (int x = c.left; x < c.right; ++x, p += 4)
                *p = 0;
        }
        CopyPixels(stage, c.left, c.top, px, c.left + box.left, c.top + box.top, c.right - c.left, c.bottom - c.top,
                   plain);
    }
    cairo_surface_destroy(s);
}

// A negative count means the string ends at its terminator; a null string gives an empty view.
std::u16string_view TextOf(LPCWSTR s, int c)
{
    if (!s)
        return {};
    if (c < 0)
        return std::u16string_view(s);
    return std::u16string_view(s, static_cast<std::size_t>(c));
}

}  // namespace

// The lower-cased copy serves only the comparison, and its "?" for non-ASCII characters keeps such
// names from matching. "Tahoma" gives "Sans", while "Arial" gives "Arial,Sans" with its spelling
// kept.
std::string PangoFamilyFor(const std::u16string& face)
{
    std::string ascii;
    for (char16_t c : face)
        ascii += c < 0x80 ? static_cast<char>(std::tolower(static_cast<int>(c))) : '?';
    if (ascii.empty() || ascii == "ms shell dlg" || ascii == "ms shell dlg 2" || ascii == "ms sans serif" ||
        ascii == "microsoft sans serif" || ascii == "tahoma" || ascii == "segoe ui" || ascii == "system")
        return "Sans";
    std::string utf8;
    for (char32_t c : face)
        AppendUtf8(utf8, c);
    // The face first, the sans-serif family behind it for anything it lacks.
    return utf8 + ",Sans";
}

// Counts the glyphs no available font can supply. Ampersands count as plain text, and an unknown
// context is measured with the default font.
int UnknownGlyphs(HDC hdc, const std::u16string& text)
{
    LayoutPtr layout = MakeLayout(*FontOf(Find<DeviceContext>(hdc)), Prepare(text, false, false), false);
    return pango_layout_get_unknown_glyphs_count(layout.get());
}

// Inserted once, on the first call; later calls return the same handle.
HGDIOBJ DefaultFont()
{
    static HGDIOBJ font = [] {
        auto f = std::make_unique<FontObject>();
        f->permanent = true;
        f->family = "Sans";
        f->points = 8;
        return InsertObject(std::move(f));
    }();
    return font;
}

}  // namespace win::gdi

using namespace win::gdi;

// A height of -12 gives 12 pixels, 20 gives 16, and 1 is raised from 0 to 1. Height 0 sets no
// size, leaving the font object's own defaults in force.
HFONT CreateFontIndirectW(const LOGFONTW* lplf)
{
    if (!lplf)
        return nullptr;
    auto f = std::make_unique<FontObject>();
    std::u16string face;
    // The bound matters when the name fills the array and has no terminator.
    for (int i = 0; i < LF_FACESIZE && lplf->lfFaceName[i]; ++i)
        face += lplf->lfFaceName[i];
    f->family = PangoFamilyFor(face);
    // A positive height is the cell height; the character height is about
    // four fifths of it for the faces in use.
    if (lplf->lfHeight < 0)
        f->pixels = -lplf->lfHeight;
    else if (lplf->lfHeight > 0)
        f->pixels = std::max(1, static_cast<int>(lplf->lfHeight) * 4 / 5);
    f->weight = lplf->lfWeight ? lplf->lfWeight : FW_NORMAL;
    f->italic = lplf->lfItalic != 0;
    f->underline = lplf->lfUnderline != 0;
    return static_cast<HFONT>(InsertObject(std::move(f)));
}

// Needs only the context's font, not a drawing target. Line breaks become spaces, so the result is
// the size of one line, and a negative count is refused.
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc || !psizl || (!lpString && c != 0) || c < 0)
        return FALSE;
    PreparedText text = Prepare(TextOf(lpString, c), false, true);
    LayoutPtr layout = MakeLayout(*FontOf(dc), text, false);
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout.get(), &w, &h);
    // Empty text has no width but keeps the line height Pango reports.
    psizl->cx = text.utf8.empty() ? 0 : w;
    psizl->cy = h;
    return TRUE;
}

// The position is relative to the context, and the target's offset turns it into buffer pixels.
// Empty text succeeds without drawing, and the context's clip alone bounds the output.
BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c)
{
    if ((!lpString && c != 0) || c < 0)
        return FALSE;
    std::optional<DrawTarget> t = Resolve(hdc);
    if (!t)
        return FALSE;
    PreparedText text = Prepare(TextOf(lpString, c), false, true);
    LayoutPtr layout = MakeLayout(*FontOf(t->dc), text, false);
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    if (!text.utf8.empty())
        Render(*t, layout.get(), POINT{x + t->offset.x, y + t->offset.y}, std::nullopt);
    return TRUE;
}

int DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc || !lprc || (!lpchText && cchText != 0))
        return 0;
    bool single = (format & DT_SINGLELINE) != 0;
    // Single-line mode wins when both flags are given.
    bool wrap = (format & DT_WORDBREAK) && !single;
    bool prefixes = !(format & DT_NOPREFIX);
    PreparedText text = Prepare(TextOf(lpchText, cchText), prefixes, single);
    // With DT_HIDEPREFIX the ampersands are still removed, but the underline is not shown.
    LayoutPtr layout = MakeLayout(*FontOf(dc), text, prefixes && !(format & DT_HIDEPREFIX));
    PangoLayout* l = layout.get();
    if (single)
        pango_layout_set_single_paragraph_mode(l, TRUE);
    PangoAlignment align = (format & DT_CENTER)  ? PANGO_ALIGN_CENTER
                           : (format & DT_RIGHT) ? PANGO_ALIGN_RIGHT
                                                 : PANGO_ALIGN_LEFT;
    pango_layout_set_alignment(l, align);
    int rectW = lprc->right - lprc->left;
    if (wrap) {
        // Pango takes a negative width as no wrapping, so an empty or inverted rectangle is
        // treated as one pixel wide.
        pango_layout_set_width(l, std::max(rectW, 1) * PANGO_SCALE);
        pango_layout_set_wrap(l, PANGO_WRAP_WORD);
    }
    Extents e = LayoutExtents(l);
    int textW = e.logical.right - e.logical.left;
    int textH = e.logical.bottom - e.logical.top;
    if (text.utf8.empty())
        textW = 0;

    // Answered before a target is resolved, so measuring needs none. The left and top edges stay
    // as given.
    if (format & DT_CALCRECT) {
        lprc->right = lprc->left + textW;
        lprc->bottom = lprc->top + textH;
        return textH;
    }
    std::optional<DrawTarget> t = Resolve(hdc);
    if (!t)
        return 0;

    // Where the layout's own origin goes so that its text sits as asked.
    int x = lprc->left;
    if (wrap) {
        // Pango aligns each line within the width it was given.
    } else if (align == PANGO_ALIGN_CENTER) {
        // A 40-pixel text in a rectangle from 0 to 100 starts at 30. Subtracting the logical left
        // edge places the visible box, not the layout's origin.
        x = lprc->left + (rectW - textW) / 2 - e.logical.left;
    } else if (align == PANGO_ALIGN_RIGHT) {
        x = lprc->right - textW - e.logical.left;
    }
    int y = lprc->top;
    // Text taller than the rectangle overhangs it on both sides: height 10 with text of 16 starts
    // 3 pixels above the top.
    if (single && (format & DT_VCENTER))
        y = lprc->top + (lprc->bottom - lprc->top - textH) / 2;
    else if (single && (format & DT_BOTTOM))
        y = lprc->bottom - textH;
    std::optional<RECT> limit;
    if (!(format & DT_NOCLIP))
        limit = Offset(*lprc, t->offset.x, t->offset.y);
    if (!text.utf8.empty())
        Render(*t, l, POINT{x + t->offset.x, y + t->offset.y}, limit);
    // For vertically placed text this is the distance from the rectangle's top to the text's
    // bottom: height 40 with centred text of 16 gives 12 + 16 = 28.
    return (single && (format & (DT_VCENTER | DT_BOTTOM))) ? y - lprc->top + textH : textH;
}
