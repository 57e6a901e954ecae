/*
 * Keeps one record per top-level window, filled in by the window system's notifications, and
 * paints the screen from those records on demand. Input runs the other way: the synthesized mouse
 * and key calls end in Send, which passes the event to the sink. WindowCreated has to come first
 * for an id, since the later notifications about a window's properties do nothing for an id
 * without a record. Surfaces are not copied: a record holds the view last given to SurfaceChanged,
 * so its memory must still be live when Capture reads it.
 */
#include "platform/headless/HeadlessPresenter.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstring>

namespace display {

namespace {

// With the default strip of 40 pixels a button is 160 wide and 40 - 2 * 4 = 32 high, and its text
// gets 160 - 2 * 6 = 148 pixels.
constexpr int kTaskbarButtonWidth = 160;
constexpr int kTaskbarGap = 4;
constexpr int kTaskbarTextPadding = 6;

// The key events a modifier bit stands for, in press order.
constexpr struct {
    unsigned bit;
    int vk;
} kModifierKeys[] = {{Ctrl, 0xA2 /* VK_LCONTROL */}, {Alt, 0xA4 /* VK_LMENU */}, {Shift, 0xA0 /* VK_LSHIFT */}};

}  // namespace

HeadlessPresenter::HeadlessPresenter() = default;

void HeadlessPresenter::SetScreen(int width, int height, const Rect& workArea)
{
    // Both rectangles are stored before the sink is told, so a sink that asks for them inside
    // DisplayChanged gets the new values.
    m_screen = {0, 0, width, height};
    m_workArea = workArea;
    if (m_sink)
        m_sink->DisplayChanged();
}

void HeadlessPresenter::SetOtherMonitors(std::vector<Monitor> monitors)
{
    m_otherMonitors = std::move(monitors);
    if (m_sink)
        m_sink->DisplayChanged();
}

std::vector<Monitor> HeadlessPresenter::Monitors() const
{
    // The screen's own monitor goes first, so the list is never empty.
    std::vector<Monitor> all{{m_screen, m_workArea}};
    all.insert(all.end(), m_otherMonitors.begin(), m_otherMonitors.end());
    return all;
}

void HeadlessPresenter::Send(const InputEvent& event)
{
    // Without a sink the event is dropped, not kept for later; the pointer position has already
    // been updated by then.
    if (m_sink) {
        m_sink->Input(event);
    }
}

void HeadlessPresenter::MoveMouse(Point p)
{
    // Stored before sending, so MousePosition gives the new point while the sink handles the move.
    m_mouse = p;
    Send({InputEvent::Kind::MouseMove, p, MouseButton::None, 0});
}

void HeadlessPresenter::Press(Point p, MouseButton button)
{
    // A press where the pointer already rests sends no move: a double click at a new point gives
    // move, down, up, down, up.
    if (p != m_mouse) {
        MoveMouse(p);
    }
    Send({InputEvent::Kind::ButtonDown, p, button, 0});
}

void HeadlessPresenter::Release(Point p, MouseButton button)
{
    if (p != m_mouse) {
        MoveMouse(p);
    }
    Send({InputEvent::Kind::ButtonUp, p, button, 0});
}

void HeadlessPresenter::Click(Point p, MouseButton button)
{
    Press(p, button);
    Release(p, button);
}

void HeadlessPresenter::DoubleClick(Point p, MouseButton button)
{
    // No event of its own marks a double click; the receiver has to recognise it from two presses
    // at one point with the clock standing still.
    Click(p, button);
    Click(p, button);
}

void HeadlessPresenter::KeyDown(int virtualKey)
{
    Send({InputEvent::Kind::KeyDown, m_mouse, MouseButton::None, virtualKey});
}

void HeadlessPresenter::KeyUp(int virtualKey)
{
    Send({InputEvent::Kind::KeyUp, m_mouse, MouseButton::None, virtualKey});
}

void HeadlessPresenter::KeyPress(int virtualKey, unsigned modifiers)
{
    // Modifiers nest around the key: Ctrl | Shift, which is 3, sends 0xA2 down, 0xA0 down, the key
    // down and up, 0xA0 up, 0xA2 up.
    for (const auto& m : kModifierKeys) {
        if (modifiers & m.bit) {
            KeyDown(m.vk);
        }
    }
    KeyDown(virtualKey);
    KeyUp(virtualKey);
    for (auto it = std::rbegin(kModifierKeys); it != std::rend(kModifierKeys); ++it) {
        if (modifiers & it->bit) {
            KeyUp(it->vk);
        }
    }
}

void HeadlessPresenter::ChooseSystemMenuItem(WindowId window, unsigned commandId)
{
    // Cleared before the sink runs, so that a menu opened in answer to the choice is not wiped
    // afterwards.
    m_menu.reset();
    if (m_sink) {
        m_sink->ChooseSystemMenuItem(window, commandId);
    }
}

const PresentedWindow* HeadlessPresenter::Find(WindowId id) const
{
    // The pointer stays good while other windows come and go, as std::map does not move its
    // elements; it ends with this window's record.
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : &it->second;
}

PresentedWindow* HeadlessPresenter::FindMutable(WindowId id)
{
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : &it->second;
}

std::vector<WindowId> HeadlessPresenter::TaskbarButtons() const
{
    std::vector<WindowId> out;
    for (WindowId id : m_created) {
        // Walks m_created because the map is ordered by id. Restacking windows therefore leaves
        // their buttons in place.
        if (const PresentedWindow* w = Find(id); w && w->taskbar) {
            out.push_back(id);
        }
    }
    return out;
}

void HeadlessPresenter::WindowCreated(WindowId id, WindowId owner)
{
    // A fresh record is hidden, with no surface, region or taskbar button, until later
    // notifications say otherwise.
    PresentedWindow w;
    w.owner = owner;
    m_windows[id] = w;
    m_created.push_back(id);
    m_zOrder.insert(m_zOrder.begin(), id);
}

void HeadlessPresenter::WindowDestroyed(WindowId id)
{
    m_windows.erase(id);
    std::erase(m_created, id);
    std::erase(m_zOrder, id);
    // 0 stands for no active window. No other window takes over here; that needs a WindowActivated
    // call.
    if (m_active == id) {
        m_active = 0;
    }
}

void HeadlessPresenter::WindowIsDesktopPart(WindowId id)
{
    if (PresentedWindow* w = FindMutable(id)) {
        w->desktopPart = true;
    }
}

void HeadlessPresenter::WindowGeometry(WindowId id, const Rect& screenRect)
{
    if (PresentedWindow* w = FindMutable(id)) {
        w->rect = screenRect;
    }
}

void HeadlessPresenter::WindowShowState(WindowId id, ShowState state)
{
    if (PresentedWindow* w = FindMutable(id)) {
        w->state = state;
    }
}

void HeadlessPresenter::ZOrderChanged(std::span<const WindowId> bottomToTop)
{
    // Replaces the whole stack: a window left out of the list is no longer drawn, though its
    // record and its taskbar button stay.
    m_zOrder.assign(bottomToTop.begin(), bottomToTop.end());
}

void HeadlessPresenter::WindowTitle(WindowId id, std::u16string_view title)
{
    if (PresentedWindow* w = FindMutable(id)) {
        w->title = title;
    }
}

void HeadlessPresenter::WindowIcon(WindowId id, const std::optional<IconPixels>& icon)
{
    if (PresentedWindow* w = FindMutable(id)) {
        // Only the presence of an icon is kept, not its pixels.
        w->hasIcon = icon.has_value();
    }
}

void HeadlessPresenter::WindowTaskbar(WindowId id, bool hasButton)
{
    if (PresentedWindow* w = FindMutable(id)) {
        w->taskbar = hasButton;
    }
}

void HeadlessPresenter::WindowRegion(WindowId id, const std::optional<std::vector<Rect>>& rects)
{
    if (PresentedWindow* w = FindMutable(id)) {
        // nullopt draws the window whole, while an empty list clips all of it away, so the two
        // must stay distinct.
        w->region = rects;
    }
}

void HeadlessPresenter::SurfaceChanged(WindowId id, PixelView surface, const Rect&)
{
    if (PresentedWindow* w = FindMutable(id)) {
        w->surface = surface;
    }
}

WaitResult HeadlessPresenter::WaitForEvents(std::optional<std::uint32_t>)
{
    // The timeout is ignored and the clock does not move here; time passes only through
    // AdvanceTime.
    if (m_idle.empty()) {
        return WaitResult::NoMoreEvents;
    }
    // Taken off the queue before it runs, because a step may add steps or enter a loop that waits
    // again; left at the front, it would be started a second time by that inner wait.
    auto step = std::move(m_idle.front());
    m_idle.pop_front();
    step();
    return WaitResult::Events;
}

MoveHandling HeadlessPresenter::BeginInteractiveMove(WindowId, int, Point)
{
    ++m_moveRequests;
    return m_moveHandling;
}

void HeadlessPresenter::ShowSystemMenu(WindowId id, std::span<const MenuEntry> entries, Point at)
{
    // The entries are copied, since the span is the caller's and the menu is looked at after this
    // call.
    m_menu = ShownMenu{id, {entries.begin(), entries.end()}, at};
}

namespace {

// Copies the part of a window's surface inside `clip` (window coordinates)
// onto the screen.
void Blit(Screenshot& shot, const PresentedWindow& w, const Rect& clip)
{
    // Columns and rows are cut to the surface by the loop bounds and to the screen by the tests
    // inside. For a window whose left edge is at -10, x = 0 to 9 are skipped and x = 10 lands in
    // column 0.
    const PixelView& s = w.surface;
    for (int y = std::max(clip.top, 0); y < std::min(clip.bottom, s.height); ++y) {
        const int sy = w.rect.top + y;
        if (sy < 0 || sy >= shot.height) {
            continue;
        }
        for (int x = std::max(clip.left, 0); x < std::min(clip.right, s.width); ++x) {
            const int sx = w.rect.left + x;
            if (sx < 0 || sx >= shot.width) {
                continue;
            }
            // A surface pixel is four bytes, blue first; the fourth is ignored, so nothing is
            // blended. The bytes 0x10, 0x20, 0x30 become 0x302010.
            const std::uint8_t* p = s.pixels + static_cast<std::size_t>(y) * s.stride + static_cast<std::size_t>(x) * 4;
            shot.pixels[static_cast<std::size_t>(sy) * shot.width + sx] =
                static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
        }
    }
}

// Right and bottom are exclusive, and an empty or inverted rectangle paints nothing.
void Fill(Screenshot& shot, const Rect& r, std::uint32_t color)
{
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, shot.height); ++y) {
        for (int x = std::max(r.left, 0); x < std::min(r.right, shot.width); ++x) {
            shot.pixels[static_cast<std::size_t>(y) * shot.width + x] = color;
        }
    }
}

// Scales one 8-bit channel to cairo's range of 0 to 1: 0x5A gives 90 / 255, about 0.353.
double Channel(std::uint32_t color, int shift) { return ((color >> shift) & 0xFF) / 255.0; }

// A taskbar button: its face with the title on one line, cut short with an
// ellipsis when it does not fit, never drawn past the face.
void PaintTaskbarButton(Screenshot& shot, const Rect& face, std::u16string_view title)
{
    Fill(shot, face, HeadlessPresenter::kTaskbarButtonColor);
    // The face is painted by now, so returning leaves a plain button. At 12 pixels or less the two
    // paddings leave no room for text.
    if (title.empty() || face.Width() <= 2 * kTaskbarTextPadding || face.Height() <= 0) {
        return;
    }
    // A surface the size of the face is what keeps the text inside the button. The face colour
    // goes down first because glyph edges blend with what lies under them.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, face.Width(), face.Height());
    cairo_t* cr = cairo_create(surface);
    const std::uint32_t faceColor = HeadlessPresenter::kTaskbarButtonColor;
    cairo_set_source_rgb(cr, Channel(faceColor, 16), Channel(faceColor, 8), Channel(faceColor, 0));
    cairo_paint(cr);
    const std::uint32_t ink = HeadlessPresenter::kTaskbarTextColor;
    cairo_set_source_rgb(cr, Channel(ink, 16), Channel(ink, 8), Channel(ink, 0));

    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 9");
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    // The result is null for invalid UTF-16, such as a lone surrogate, and the button then stays
    // without text.
    gchar* utf8 = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(title.data()), static_cast<glong>(title.size()),
                                  nullptr, nullptr, nullptr);
    if (utf8) {
        pango_layout_set_text(layout, utf8, -1);
        g_free(utf8);
        // Pango counts in fractions of a pixel, hence PANGO_SCALE; without a width set, the
        // ellipsis would not apply.
        pango_layout_set_width(layout, (face.Width() - 2 * kTaskbarTextPadding) * PANGO_SCALE);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        pango_layout_set_single_paragraph_mode(layout, TRUE);
        int height = 0;
        pango_layout_get_pixel_size(layout, nullptr, &height);
        // Whole pixels, as the text's top row is on the real taskbar.
        const int top = (face.Height() - height) / 2;
        cairo_move_to(cr, kTaskbarTextPadding, top);
        pango_cairo_show_layout(cr, layout);
    }
    g_object_unref(layout);
    cairo_destroy(cr);

    cairo_surface_flush(surface);
    // cairo gives an error surface, not null, when it cannot make one, so the status is checked
    // before the pixels are read.
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        const unsigned char* rows = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < face.Height(); ++y) {
            const int sy = face.top + y;
            if (sy < 0 || sy >= shot.height) {
                continue;
            }
            const auto* row = reinterpret_cast<const std::uint32_t*>(rows + static_cast<std::size_t>(y) * stride);
            for (int x = 0; x < face.Width(); ++x) {
                const int sx = face.left + x;
                if (sx >= 0 && sx < shot.width) {
                    // The top byte of an RGB24 pixel is undefined, and the mask restores the
                    // screenshot's 0x00RRGGBB form.
                    shot.pixels[static_cast<std::size_t>(sy) * shot.width + sx] = row[x] & 0xFFFFFF;
                }
            }
        }
    }
    cairo_surface_destroy(surface);
}

}  // namespace

Screenshot HeadlessPresenter::Capture() const
{
    Screenshot shot;
    shot.width = m_screen.Width();
    shot.height = m_screen.Height();
    shot.pixels.assign(static_cast<std::size_t>(shot.width) * shot.height, kDesktopColor);
    for (WindowId id : m_zOrder) {
        const PresentedWindow* w = Find(id);
        if (!w || !w->surface.pixels || (w->state != ShowState::Normal && w->state != ShowState::Maximized)) {
            continue;
        }
        if (w->region) {
            for (const Rect& r : *w->region) {
                Blit(shot, *w, r);
            }
        } else {
            Blit(shot, *w, {0, 0, w->rect.Width(), w->rect.Height()});
        }
    }
    // Painted last, so the strip covers windows that reach into it. By default it takes rows 984
    // to 1023, with buttons in rows 988 to 1019, the first at column 4 and the second at 4 + 160 +
    // 4 = 168.
    if (m_workArea.bottom < m_screen.bottom) {
        const Rect strip{m_screen.left, m_workArea.bottom, m_screen.right, m_screen.bottom};
        Fill(shot, strip, kTaskbarColor);
        int x = strip.left + kTaskbarGap;
        for (const WindowId id : TaskbarButtons()) {
            PaintTaskbarButton(shot, {x, strip.top + kTaskbarGap, x + kTaskbarButtonWidth, strip.bottom - kTaskbarGap},
                               Find(id)->title);
            x += kTaskbarButtonWidth + kTaskbarGap;
        }
    }
    return shot;
}

bool HeadlessPresenter::CaptureToPng(const std::string& path) const
{
    const Screenshot shot = Capture();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, shot.width, shot.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < shot.height; ++y) {
        // Copied row by row, as cairo's stride may exceed width * 4. The pixel format already
        // matches RGB24.
        std::memcpy(data + static_cast<std::size_t>(y) * stride, &shot.pixels[static_cast<std::size_t>(y) * shot.width],
                    static_cast<std::size_t>(shot.width) * 4);
    }
    // cairo has to be told that its pixels were written directly before it uses the surface again.
    cairo_surface_mark_dirty(surface);
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace display
