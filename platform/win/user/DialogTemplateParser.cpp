// Reads DLGTEMPLATEEX (and the older DLGTEMPLATE) bytes into a
// DialogTemplate. Offsets for the DWORD alignment of items are counted from
// the first byte of the template, which resources always place on a DWORD
// boundary.
#include "platform/win/user/DialogTemplate.h"

#include "platform/win/base/ByteReader.h"
#include "platform/win/user/WinUser.h"

namespace win {
namespace {

// Turns template bytes into a DialogTemplate in one forward pass: the format is told apart first,
// then the header, the optional font and the items are read. The helpers share one ByteReader, and
// its position is all that links them, so the order of the reads is the order of the fields in the
// bytes. dialog.extended is set before anything else because it chooses field order and widths for
// the rest. A failed read at any level ends as nullopt, so a caller gets a complete template or
// none.
constexpr WORD kExtendedSignature = 0xFFFF;
constexpr WORD kOrdinalMarker = 0xFFFF;

// sz_Or_Ord: 0x0000 for none, 0xFFFF followed by an ordinal, else a string.
std::optional<NameOrOrdinal> readNameOrOrdinal(ByteReader& reader)
{
    // The copy looks at the first word while reader stays in front of it, because a string has to
    // be read again from its first character. The words FFFF 0080 give ordinal 0x80 and move
    // reader by four bytes; a single 0000 gives an empty result and moves it by two.
    ByteReader probe = reader;
    auto first = probe.readWord();
    if (!first)
        return std::nullopt;
    NameOrOrdinal result;
    if (*first == 0) {
        reader = probe;
        return result;
    }
    if (*first == kOrdinalMarker) {
        auto ordinal = probe.readWord();
        if (!ordinal)
            return std::nullopt;
        result.isOrdinal = true;
        result.ordinal = *ordinal;
        reader = probe;
        return result;
    }
    auto text = reader.readString();
    if (!text)
        return std::nullopt;
    result.name = std::move(*text);
    return result;
}

bool readRect(ByteReader& reader, short& x, short& y, short& cx, short& cy)
{
    // Separate statements keep the reads in field order. The outputs are written after all four
    // succeed, so a short read leaves them untouched.
    auto rx = reader.readShort();
    auto ry = reader.readShort();
    auto rcx = reader.readShort();
    auto rcy = reader.readShort();
    if (!rx || !ry || !rcx || !rcy)
        return false;
    x = *rx;
    y = *ry;
    cx = *rcx;
    cy = *rcy;
    return true;
}

bool readClassTitleAndData(ByteReader& reader, DialogItemTemplate& item)
{
    auto windowClass = readNameOrOrdinal(reader);
    if (!windowClass)
        return false;
    auto title = readNameOrOrdinal(reader);
    if (!title)
        return false;
    auto extraCount = reader.readWord();
    if (!extraCount)
        return false;
    // The count is in bytes and does not include the count word itself.
    auto extra = reader.readBytes(*extraCount);
    if (!extra)
        return false;
    item.windowClass = std::move(*windowClass);
    item.title = std::move(*title);
    item.creationData.assign(extra->begin(), extra->end());
    return true;
}

std::optional<DialogItemTemplate> readExtendedItem(ByteReader& reader)
{
    DialogItemTemplate item;
    // Here the help id and the extended style come before the style; readClassicItem reads the
    // style first and has no help id.
    auto helpId = reader.readDword();
    auto exStyle = reader.readDword();
    auto style = reader.readDword();
    if (!helpId || !exStyle || !style)
        return std::nullopt;
    item.helpId = *helpId;
    item.exStyle = *exStyle;
    item.style = *style;
    if (!readRect(reader, item.x, item.y, item.cx, item.cy))
        return std::nullopt;
    auto id = reader.readDword();
    if (!id)
        return std::nullopt;
    // The cast turns 0xFFFFFFFF into -1.
    item.id = static_cast<LONG>(*id);
    if (!readClassTitleAndData(reader, item))
        return std::nullopt;
    return item;
}

std::optional<DialogItemTemplate> readClassicItem(ByteReader& reader)
{
    DialogItemTemplate item;
    auto style = reader.readDword();
    auto exStyle = reader.readDword();
    if (!style || !exStyle)
        return std::nullopt;
    item.style = *style;
    item.exStyle = *exStyle;
    if (!readRect(reader, item.x, item.y, item.cx, item.cy))
        return std::nullopt;
    auto id = reader.readWord();
    if (!id)
        return std::nullopt;
    // The classic format holds a 16-bit id; 0xFFFF is the conventional -1.
    item.id = static_cast<short>(*id);
    if (!readClassTitleAndData(reader, item))
        return std::nullopt;
    return item;
}

// Header fields after the ones the two formats order differently.
bool readHeaderTail(ByteReader& reader, DialogTemplate& dialog)
{
    if (!readRect(reader, dialog.x, dialog.y, dialog.cx, dialog.cy))
        return false;
    auto menu = readNameOrOrdinal(reader);
    if (!menu)
        return false;
    auto windowClass = readNameOrOrdinal(reader);
    if (!windowClass)
        return false;
    auto caption = reader.readString();
    if (!caption)
        return false;
    dialog.menu = std::move(*menu);
    dialog.windowClass = std::move(*windowClass);
    dialog.caption = std::move(*caption);
    return true;
}

bool readFont(ByteReader& reader, DialogTemplate& dialog)
{
    // Call this just when the style has DS_SETFONT; otherwise the bytes here already belong to the
    // first item. The classic format goes from the point size straight to the typeface, so weight,
    // italic and charset stay 0.
    auto pointSize = reader.readWord();
    if (!pointSize)
        return false;
    dialog.pointSize = *pointSize;
    if (dialog.extended) {
        auto weight = reader.readWord();
        auto italic = reader.readByte();
        auto charset = reader.readByte();
        if (!weight || !italic || !charset)
            return false;
        dialog.weight = *weight;
        dialog.italic = *italic;
        dialog.charset = *charset;
    }
    auto typeface = reader.readString();
    if (!typeface)
        return false;
    dialog.typeface = std::move(*typeface);
    return true;
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const BYTE> bytes)
{
    ByteReader reader(bytes);
    DialogTemplate dialog;

    // In an extended template the first two words are version and signature. In a classic one they
    // are the low and high half of the style, so they are read through a copy and reader stays at
    // the start.
    ByteReader probe = reader;
    auto version = probe.readWord();
    auto signature = probe.readWord();
    if (!version || !signature)
        return std::nullopt;
    dialog.extended = *signature == kExtendedSignature;

    WORD itemCount = 0;
    if (dialog.extended) {
        if (*version != 1)
            return std::nullopt;
        // Skips the two words already checked; the classic branch must read them again as its
        // style.
        reader = probe;
        auto helpId = reader.readDword();
        auto exStyle = reader.readDword();
        auto style = reader.readDword();
        auto count = reader.readWord();
        if (!helpId || !exStyle || !style || !count)
            return std::nullopt;
        dialog.helpId = *helpId;
        dialog.exStyle = *exStyle;
        dialog.style = *style;
        itemCount = *count;
    } else {
        auto style = reader.readDword();
        auto exStyle = reader.readDword();
        auto count = reader.readWord();
        if (!style || !exStyle || !count)
            return std::nullopt;
        dialog.style = *style;
        dialog.exStyle = *exStyle;
        itemCount = *count;
    }
    if (!readHeaderTail(reader, dialog))
        return std::nullopt;
    if ((dialog.style & DS_SETFONT) && !readFont(reader, dialog))
        return std::nullopt;

    for (WORD i = 0; i < itemCount; ++i) {
        // Aligning before each item, not after it, means the last item needs no padding behind it.
        // If the header ends at offset 50, the first item starts at 52.
        if (!reader.align(4))
            return std::nullopt;
        auto item = dialog.extended ? readExtendedItem(reader) : readClassicItem(reader);
        if (!item)
            return std::nullopt;
        dialog.items.push_back(std::move(*item));
    }
    return dialog;
}

}  // namespace win
