// A dialog template as read from its resource bytes (DLGTEMPLATEEX with
// DLGITEMTEMPLATEEX items). Parsing checks every length against the bytes
// given, so a truncated or malformed template yields nullopt and never reads
// out of bounds. Coordinates are dialog units.
#pragma once

#include "platform/win/base/WinDef.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace win {

// A name given either as a 16-bit ordinal or as text.
struct NameOrOrdinal {
    bool isOrdinal = false;
    WORD ordinal = 0;
    std::u16string name;

    bool empty() const { return !isOrdinal && name.empty(); }
};

struct DialogItemTemplate {
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    LONG id = 0;                // -1 stays -1
    NameOrOrdinal windowClass;  // ordinal 0x0080 button, 0x0082 static, ...
    NameOrOrdinal title;        // text, or an ordinal such as an icon number for SS_ICON
    std::vector<BYTE> creationData;
};

struct DialogTemplate {
    bool extended = true;
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    NameOrOrdinal menu;
    NameOrOrdinal windowClass;
    std::u16string caption;
    // Present when style has DS_SETFONT (or DS_SHELLFONT).
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    std::u16string typeface;
    std::vector<DialogItemTemplate> items;
};

[[nodiscard]] std::optional<DialogTemplate> ParseDialogTemplate(std::span<const BYTE> bytes);

}  // namespace win
