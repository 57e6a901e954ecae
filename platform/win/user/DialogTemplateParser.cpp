// Reads DLGTEMPLATEEX (and the older DLGTEMPLATE) bytes into a
// DialogTemplate. Offsets for the DWORD alignment of items are counted from
// the first byte of the template, which resources always place on a DWORD
// boundary.
#include "platform/win/user/DialogTemplate.h"

#include "platform/win/base/ByteReader.h"
#include "platform/win/user/WinUser.h"

namespace win {
namespace {

// Turns template bytes into a DialogTemplate front to back, with one ByteReader passed by
// reference so that each helper starts where the last one stopped. ParseDialogTemplate picks the
// format from the first two words, reads the fields that the two formats order differently, then
// the shared header tail, the optional font and the items. Any read that fails makes its helper
// report failure, and the whole parse then gives nullopt, so a caller gets a full template or
// none.
constexpr WORD kExtendedSignature = 0xFFFF;
constexpr WORD kOrdinalMarker = 0xFFFF;

// sz_Or_Ord: 0x0000 for none, 0xFFFF followed by an ordinal, else a string.
std::optional<NameOrOrdinal> ReadNameOrOrdinal(ByteReader& reader)
{
    // The first word is read on a copy because, for a string, it is already the first character:
    // "OK" starts with 0x004F, and ReadString must see it again. The two short forms copy the
    // probe back to consume what they read. 0x0000 takes 2 bytes, and 0xFFFF 0x0080 takes 4 and
    // gives ordinal 0x80.
    ByteReader probe = reader;
    auto first = probe.ReadWord();
    if (!first)
        return std::nullopt;
    NameOrOrdinal result;
    if (*first == 0) {
        reader = probe;
        return result;
    }
    if (*first == kOrdinalMarker) {
        auto ordinal = probe.ReadWord();
        if (!ordinal)
            return std::nullopt;
        result.isOrdinal = true;
        result.ordinal = *ordinal;
        reader = probe;
        return result;
    }
    auto text = reader.ReadString();
    if (!text)
        return std::nullopt;
    result.name = std::move(*text);
    return result;
}

bool ReadRect(ByteReader& reader, short& x, short& y, short& cx, short& cy)
{
    auto rx = reader.ReadShort();
    auto ry = reader.ReadShort();
    auto rcx = reader.ReadShort();
    auto rcy = reader.ReadShort();
    // The outputs are written only when all four values were there.
    if (!rx || !ry || !rcx || !rcy)
        return false;
    x = *rx;
    y = *ry;
    cx = *rcx;
    cy = *rcy;
    return true;
}

bool ReadClassTitleAndData(ByteReader& reader, DialogItemTemplate& item)
{
    auto windowClass = ReadNameOrOrdinal(reader);
    if (!windowClass)
        return false;
    auto title = ReadNameOrOrdinal(reader);
    if (!title)
        return false;
    // This word counts the creation data that follows the title. It is there even when there is no
    // data, so it must be read to leave the reader at the end of the item.
    auto extraCount = reader.ReadWord();
    if (!extraCount)
        return false;
    auto extra = reader.ReadBytes(*extraCount);
    if (!extra)
        return false;
    item.windowClass = std::move(*windowClass);
    item.title = std::move(*title);
    item.creationData.assign(extra->begin(), extra->end());
    return true;
}

std::optional<DialogItemTemplate> ReadExtendedItem(ByteReader& reader)
{
    DialogItemTemplate item;
    // The extended item has the help id first and exStyle before style. ReadClassicItem reads
    // style first and has no help id, so its helpId stays 0.
    auto helpId = reader.ReadDword();
    auto exStyle = reader.ReadDword();
    auto style = reader.ReadDword();
    if (!helpId || !exStyle || !style)
        return std::nullopt;
    item.helpId = *helpId;
    item.exStyle = *exStyle;
    item.style = *style;
    if (!ReadRect(reader, item.x, item.y, item.cx, item.cy))
        return std::nullopt;
    auto id = reader.ReadDword();
    if (!id)
        return std::nullopt;
    // The id is 32 bits wide here, so 0xFFFFFFFF becomes -1 through the cast.
    item.id = static_cast<LONG>(*id);
    if (!ReadClassTitleAndData(reader, item))
        return std::nullopt;
    return item;
}

std::optional<DialogItemTemplate> ReadClassicItem(ByteReader& reader)
{
    DialogItemTemplate item;
    auto style = reader.ReadDword();
    auto exStyle = reader.ReadDword();
    if (!style || !exStyle)
        return std::nullopt;
    item.style = *style;
    item.exStyle = *exStyle;
    if (!ReadRect(reader, item.x, item.y, item.cx, item.cy))
        return std::nullopt;
    auto id = reader.ReadWord();
    if (!id)
        return std::nullopt;
    // The classic format holds a 16-bit id; 0xFFFF is the conventional -1.
    item.id = static_cast<short>(*id);
    if (!ReadClassTitleAndData(reader, item))
        return std::nullopt;
    return item;
}

// Header fields after the ones the two formats order differently.
bool ReadHeaderTail(ByteReader& reader, DialogTemplate& dialog)
{
    if (!ReadRect(reader, dialog.x, dialog.y, dialog.cx, dialog.cy))
        return false;
    auto menu = ReadNameOrOrdinal(reader);
    if (!menu)
        return false;
    auto windowClass = ReadNameOrOrdinal(reader);
    if (!windowClass)
        return false;
    auto caption = reader.ReadString();
    if (!caption)
        return false;
    dialog.menu = std::move(*menu);
    dialog.windowClass = std::move(*windowClass);
    dialog.caption = std::move(*caption);
    return true;
}

bool ReadFont(ByteReader& reader, DialogTemplate& dialog)
{
    auto pointSize = reader.ReadWord();
    if (!pointSize)
        return false;
    dialog.pointSize = *pointSize;
    // Only the extended format has weight, italic and charset between the point size and the
    // typeface. For a classic template they keep their zero defaults.
    if (dialog.extended) {
        auto weight = reader.ReadWord();
        auto italic = reader.ReadByte();
        auto charset = reader.ReadByte();
        if (!weight || !italic || !charset)
            return false;
        dialog.weight = *weight;
        dialog.italic = *italic;
        dialog.charset = *charset;
    }
    auto typeface = reader.ReadString();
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

    // The four bytes looked at here are version and signature in an extended template, but the
    // style DWORD in a classic one. 01 00 FF FF is version 1 with the signature. A classic style
    // 0x80C80040 gives the words 0x0040 and 0x80C8, so it is not extended. Only the extended
    // branch takes over the probe's position; the classic one reads the same bytes again as style.
    ByteReader probe = reader;
    auto version = probe.ReadWord();
    auto signature = probe.ReadWord();
    if (!version || !signature)
        return std::nullopt;
    dialog.extended = *signature == kExtendedSignature;

    WORD itemCount = 0;
    if (dialog.extended) {
        if (*version != 1)
            return std::nullopt;
        reader = probe;
        auto helpId = reader.ReadDword();
        auto exStyle = reader.ReadDword();
        auto style = reader.ReadDword();
        auto count = reader.ReadWord();
        if (!helpId || !exStyle || !style || !count)
            return std::nullopt;
        dialog.helpId = *helpId;
        dialog.exStyle = *exStyle;
        dialog.style = *style;
        itemCount = *count;
    } else {
        auto style = reader.ReadDword();
        auto exStyle = reader.ReadDword();
        auto count = reader.ReadWord();
        if (!style || !exStyle || !count)
            return std::nullopt;
        dialog.style = *style;
        dialog.exStyle = *exStyle;
        itemCount = *count;
    }
    if (!ReadHeaderTail(reader, dialog))
        return std::nullopt;
    // Without DS_SETFONT the font fields are absent from the bytes, and reading them would eat
    // into the first item.
    if ((dialog.style & DS_SETFONT) && !ReadFont(reader, dialog))
        return std::nullopt;

    // The count is not used to reserve memory. One larger than the data holds fails at the first
    // item that cannot be read. Alignment comes before each item, so the last one needs no padding
    // after it.
    for (WORD i = 0; i < itemCount; ++i) {
        if (!reader.Align(4))
            return std::nullopt;
        auto item = dialog.extended ? ReadExtendedItem(reader) : ReadClassicItem(reader);
        if (!item)
            return std::nullopt;
        dialog.items.push_back(std::move(*item));
    }
    return dialog;
}

}  // namespace win
