// Text through Pango and cairo.
//
// A font is a Pango description: the Windows dialog faces ("MS Shell Dlg" and
// its kin) map to the system's sans-serif family, sizes are taken at 96 DPI,
// and fontconfig's fallback supplies glyphs the family lacks (Chinese from
// the WenQuanYi fonts). Layouts are measured and drawn with the same fixed
// font options (grey antialiasing, no hinting), so measurements match what is
// drawn and do not depend on the display.
#pragma once

#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/WinGdi.h"

#include <string>

namespace win::gdi {

struct FontObject : GdiObject {
    static constexpr ObjectKind kKind = ObjectKind::Font;
    FontObject() : GdiObject(kKind) {}
    std::string family;  // Pango family list
    double points = 8;   // used when pixels is 0
    int pixels = 0;      // character height in pixels
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
};

// How many characters of `text` no installed font has a glyph for, in the
// font selected into the context (the default font without one).
int UnknownGlyphs(HDC hdc, const std::u16string& text);

// The family Pango is asked for in place of a Windows face name.
std::string PangoFamilyFor(const std::u16string& face);

}  // namespace win::gdi
