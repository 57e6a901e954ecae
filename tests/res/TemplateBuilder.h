// Builds dialog template bytes field by field for the parser tests, so each
// test shows the layout it feeds in.
#pragma once

#include "platform/win/base/WinDef.h"

#include <string>
#include <vector>

namespace restest {

class TemplateBuilder {
public:
    // Writes the low byte first whatever the host's byte order. The wider fields are built from
    // this call, so 0x12345678 passed to dword() ends up as 78 56 34 12.
    TemplateBuilder& word(WORD value)
    {
        m_bytes.push_back(static_cast<BYTE>(value & 0xFF));
        m_bytes.push_back(static_cast<BYTE>(value >> 8));
        return *this;
    }
    TemplateBuilder& dword(DWORD value)
    {
        word(static_cast<WORD>(value & 0xFFFF));
        return word(static_cast<WORD>(value >> 16));
    }
    TemplateBuilder& byte(BYTE value)
    {
        m_bytes.push_back(value);
        return *this;
    }
    // NUL-terminated UTF-16.
    TemplateBuilder& text(const std::u16string& value)
    {
        for (char16_t unit : value)
            word(static_cast<WORD>(unit));
        return word(0);
    }
    // The marker 0xFFFF says that a number follows in place of text: 129 gives FF FF 81 00.
    TemplateBuilder& ordinal(WORD value) { return word(0xFFFF).word(value); }
    TemplateBuilder& rect(short x, short y, short cx, short cy)
    {
        return word(static_cast<WORD>(x))
            .word(static_cast<WORD>(y))
            .word(static_cast<WORD>(cx))
            .word(static_cast<WORD>(cy));
    }
    // Counts from the start of the bytes built so far: 6 bytes gain two zeros, 8 gain none.
    TemplateBuilder& alignDword()
    {
        while (m_bytes.size() % 4)
            m_bytes.push_back(0);
        return *this;
    }
    // Refers to the builder's own storage, so copy it before appending more or letting the builder
    // go.
    const std::vector<BYTE>& bytes() const { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
};

}  // namespace restest
