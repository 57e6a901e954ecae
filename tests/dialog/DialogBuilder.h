// Builds DLGTEMPLATEEX bytes from a dialog description, so a test states
// its dialog in a few lines.
#pragma once

#include "platform/win/user/WinUser.h"

#include <string>
#include <vector>

namespace dlgtest {

// Describes a dialog as plain data and serialises it into an extended dialog template. A test
// fills a Dialog with Items, usually through the chained setters, and Build writes the header, the
// optional font block and then the items in order, using Bytes as the little-endian writer. Values
// are written as given, without checks, so a test can also describe a dialog that must be refused.
// The setters return a reference to the object they are called on, so a chain begun on a temporary
// Item must be copied within the same statement.
struct Item {
    LONG id = 0;
    WORD classAtom = WC_BUTTON_ATOM;  // used when className is empty
    std::u16string className;
    std::u16string text;
    WORD titleOrdinal = 0;  // used instead of text when nonzero
    DWORD style = WS_VISIBLE;
    short x = 0, y = 0, cx = 10, cy = 10;
    DWORD exStyle = 0;

    Item& Id(LONG value)
    {
        id = value;
        return *this;
    }
    Item& Atom(WORD value)
    {
        classAtom = value;
        return *this;
    }
    Item& Class(std::u16string value)
    {
        className = std::move(value);
        return *this;
    }
    Item& Text(std::u16string value)
    {
        text = std::move(value);
        return *this;
    }
    Item& Title(WORD value)
    {
        titleOrdinal = value;
        return *this;
    }
    // Replaces the whole style, the default WS_VISIBLE included, so a visible control has to name
    // it again. WS_CHILD need not be given, as creation adds it.
    Item& Style(DWORD value)
    {
        style = value;
        return *this;
    }
    Item& ExStyle(DWORD value)
    {
        exStyle = value;
        return *this;
    }
    Item& X(short value)
    {
        x = value;
        return *this;
    }
    Item& Y(short value)
    {
        y = value;
        return *this;
    }
    Item& Cx(short value)
    {
        cx = value;
        return *this;
    }
    Item& Cy(short value)
    {
        cy = value;
        return *this;
    }
};

// Position and size are in dialog units. The default style lacks WS_VISIBLE, so a dialog stays
// hidden unless the test adds it.
struct Dialog {
    DWORD style = WS_POPUP | WS_SYSMENU | DS_SHELLFONT;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 100, cy = 50;
    std::u16string caption;
    std::vector<Item> items;
};

class Bytes {
public:
    // Low byte first: the font weight 400, 0x0190, becomes 90 01.
    void Word(WORD value)
    {
        m_bytes.push_back(static_cast<BYTE>(value & 0xFF));
        m_bytes.push_back(static_cast<BYTE>(value >> 8));
    }
    void Dword(DWORD value)
    {
        Word(static_cast<WORD>(value & 0xFFFF));
        Word(static_cast<WORD>(value >> 16));
    }
    // Ends with a zero word, so an empty string is that single word.
    void Text(const std::u16string& value)
    {
        for (char16_t unit : value)
            Word(static_cast<WORD>(unit));
        Word(0);
    }
    // The casts keep the bit pattern of negative values: -1 is written as 0xFFFF.
    void Rect(short x, short y, short cx, short cy)
    {
        Word(static_cast<WORD>(x));
        Word(static_cast<WORD>(y));
        Word(static_cast<WORD>(cx));
        Word(static_cast<WORD>(cy));
    }
    // Pads with zeros to a multiple of four, counted from the start of the template: 62 bytes
    // become 64.
    void Align()
    {
        while (m_bytes.size() % 4)
            m_bytes.push_back(0);
    }
    // Moves the buffer out, so it has to be the last call on the object.
    std::vector<BYTE> Take() { return std::move(m_bytes); }

private:
    std::vector<BYTE> m_bytes;
};

inline std::vector<BYTE> Build(const Dialog& dialog)
{
    Bytes b;
    // The version 1 followed by 0xFFFF is what marks a template as the extended form.
    b.Word(1);
    b.Word(0xFFFF);
    b.Dword(0);  // help id
    b.Dword(dialog.exStyle);
    b.Dword(dialog.style);
    b.Word(static_cast<WORD>(dialog.items.size()));
    b.Rect(dialog.x, dialog.y, dialog.cx, dialog.cy);
    b.Word(0);  // no menu
    b.Word(0);  // the dialog class
    b.Text(dialog.caption);
    // DS_SHELLFONT contains this bit. The block must be there exactly when the bit is set, or a
    // reader would take font data for the first item or the reverse.
    if (dialog.style & DS_SETFONT) {
        b.Word(8);
        b.Word(400);
        b.Word(0x0100);  // not italic, DEFAULT_CHARSET
        b.Text(u"MS Shell Dlg");
    }
    for (const Item& item : dialog.items) {
        // Each item starts on a four-byte boundary. No padding follows the last one, so the
        // template ends with that item's final word.
        b.Align();
        b.Dword(0);  // help id
        b.Dword(item.exStyle);
        b.Dword(item.style);
        b.Rect(item.x, item.y, item.cx, item.cy);
        b.Dword(static_cast<DWORD>(item.id));
        if (item.className.empty()) {
            // 0xFFFF in place of a first character announces a number, here the class atom and
            // below the title ordinal.
            b.Word(0xFFFF);
            b.Word(item.classAtom);
        } else {
            b.Text(item.className);
        }
        if (item.titleOrdinal) {
            b.Word(0xFFFF);
            b.Word(item.titleOrdinal);
        } else {
            b.Text(item.text);
        }
        b.Word(0);  // no creation data
    }
    return b.Take();
}

}  // namespace dlgtest
