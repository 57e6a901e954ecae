// The dialog template parser.
//
// Input: template bytes, either format. A template that parses is written
// back out in its own format and must parse to the same template; appending
// bytes to a template that parses changes nothing, and so does moving it
// to an odd address (the parser may not rely on alignment in memory).
#include "tests/fuzz/FuzzInput.h"

#include "platform/win/user/DialogTemplate.h"
#include "platform/win/user/WinUser.h"

#include <vector>

namespace fuzz {
namespace {

// Serialises a template into little-endian bytes, appending to one growing buffer. Calls must
// follow the order of the fields in the format, since nothing already written is revisited.
class Writer {
public:
    void Word(WORD v)
    {
        bytes.push_back(static_cast<BYTE>(v));
        bytes.push_back(static_cast<BYTE>(v >> 8));
    }
    void Dword(DWORD v)
    {
        Word(static_cast<WORD>(v));
        Word(static_cast<WORD>(v >> 16));
    }
    // Ends with a zero word, so an empty string still takes two bytes.
    void Text(const std::u16string& text)
    {
        for (char16_t c : text)
            Word(c);
        Word(0);
    }
    // An ordinal is the marker word 0xFFFF followed by its value: ordinal 5 gives FF FF 05 00.
    // Anything else is written as text, and an absent name as a single zero word.
    void Name(const win::NameOrOrdinal& name)
    {
        if (name.isOrdinal) {
            Word(0xFFFF);
            Word(name.ordinal);
        } else {
            Text(name.name);
        }
    }
    // Negative values keep their two's complement bits: -1 is written as FF FF.
    void Rect(short x, short y, short cx, short cy)
    {
        for (short v : {x, y, cx, cy})
            Word(static_cast<WORD>(v));
    }
    // Pads with zeros to a multiple of four counted from the start of the buffer, not from a
    // memory address: 30 bytes grow to 32, and 32 stay as they are.
    void Align()
    {
        while (bytes.size() % 4)
            bytes.push_back(0);
    }
    std::vector<BYTE> bytes;
};

std::vector<BYTE> Write(const win::DialogTemplate& t)
{
    Writer w;
    if (t.extended) {
        // The words 1 and 0xFFFF open the extended format. It also carries a help ID and puts the
        // extended style before the style, the reverse of the plain format.
        w.Word(1);
        w.Word(0xFFFF);
        w.Dword(t.helpId);
        w.Dword(t.exStyle);
        w.Dword(t.style);
    } else {
        w.Dword(t.style);
        w.Dword(t.exStyle);
    }
    w.Word(static_cast<WORD>(t.items.size()));
    w.Rect(t.x, t.y, t.cx, t.cy);
    w.Name(t.menu);
    w.Name(t.windowClass);
    w.Text(t.caption);
    // The font fields are present only under this style bit, and weight, italic and charset only
    // in the extended format.
    if (t.style & DS_SETFONT) {
        w.Word(t.pointSize);
        if (t.extended) {
            w.Word(t.weight);
            w.bytes.push_back(t.italic);
            w.bytes.push_back(t.charset);
        }
        w.Text(t.typeface);
    }
    for (const win::DialogItemTemplate& item : t.items) {
        // Each item starts on a four-byte boundary, so the padding comes before an item and none
        // follows the last one.
        w.Align();
        if (t.extended) {
            w.Dword(item.helpId);
            w.Dword(item.exStyle);
            w.Dword(item.style);
        } else {
            w.Dword(item.style);
            w.Dword(item.exStyle);
        }
        w.Rect(item.x, item.y, item.cx, item.cy);
        // The item ID takes four bytes in the extended format and two in the plain one.
        if (t.extended)
            w.Dword(static_cast<DWORD>(item.id));
        else
            w.Word(static_cast<WORD>(item.id));
        w.Name(item.windowClass);
        w.Name(item.title);
        // The count covers the data bytes alone, not this word.
        w.Word(static_cast<WORD>(item.creationData.size()));
        w.bytes.insert(w.bytes.end(), item.creationData.begin(), item.creationData.end());
    }
    return w.bytes;
}

bool SameName(const win::NameOrOrdinal& a, const win::NameOrOrdinal& b)
{
    return a.isOrdinal == b.isOrdinal && a.ordinal == b.ordinal && a.name == b.name;
}

bool Same(const win::DialogTemplate& a, const win::DialogTemplate& b)
{
    // The item counts are compared here so that the loop below can index both lists with one
    // counter.
    if (a.extended != b.extended || a.helpId != b.helpId || a.exStyle != b.exStyle || a.style != b.style ||
        a.x != b.x || a.y != b.y || a.cx != b.cx || a.cy != b.cy || !SameName(a.menu, b.menu) ||
        !SameName(a.windowClass, b.windowClass) || a.caption != b.caption || a.pointSize != b.pointSize ||
        a.weight != b.weight || a.italic != b.italic || a.charset != b.charset || a.typeface != b.typeface ||
        a.items.size() != b.items.size())
        return false;
    for (std::size_t i = 0; i < a.items.size(); ++i) {
        const win::DialogItemTemplate& p = a.items[i];
        const win::DialogItemTemplate& q = b.items[i];
        if (p.helpId != q.helpId || p.exStyle != q.exStyle || p.style != q.style || p.x != q.x || p.y != q.y ||
            p.cx != q.cx || p.cy != q.cy || p.id != q.id || !SameName(p.windowClass, q.windowClass) ||
            !SameName(p.title, q.title) || p.creationData != q.creationData)
            return false;
    }
    return true;
}

class DialogTemplateFuzz {
public:
    void Run(Input input)
    {
        const auto parsed = win::ParseDialogTemplate(input);
        // At an odd address, one byte into a copy.
        std::vector<BYTE> shifted(input.size() + 1);
        std::copy(input.begin(), input.end(), shifted.begin() + 1);
        const auto moved = win::ParseDialogTemplate(std::span<const BYTE>(shifted).subspan(1));
        // Both parses must agree on acceptance first, as moved is dereferenced below once parsed
        // is known to hold a value.
        FUZZ_CHECK(parsed.has_value() == moved.has_value());
        if (!parsed)
            return;
        FUZZ_CHECK(Same(*parsed, *moved));

        const std::vector<BYTE> written = Write(*parsed);
        const auto reparsed = win::ParseDialogTemplate(written);
        FUZZ_CHECK(reparsed.has_value());
        FUZZ_CHECK(Same(*parsed, *reparsed));

        std::vector<BYTE> longer(input.begin(), input.end());
        // The extra bytes are not all zero, so a parser that reads on past the last item would
        // pick up visible values.
        longer.insert(longer.end(), {0xFF, 0xFF, 0x00, 0x00, 0xAB});
        const auto extended = win::ParseDialogTemplate(longer);
        FUZZ_CHECK(extended.has_value() && Same(*parsed, *extended));
    }
};

}  // namespace
}  // namespace fuzz

// The fixture has no members, so reusing one instance for many inputs carries nothing over between
// them.
VARNEK_FUZZ_TARGET(dialog_template, fuzz::DialogTemplateFuzz)
