// Builds .res files entry by entry for the resource index tests.
#pragma once

#include "tests/res/TemplateBuilder.h"

#include <span>
#include <string>
#include <variant>
#include <vector>

namespace restest {

using ResId = std::variant<WORD, std::u16string>;

class ResBuilder {
public:
    // Starts with the compiler's empty format-marker entry.
    ResBuilder() { entry(WORD{0}, WORD{0}, 0, {}); }

    ResBuilder& entry(const ResId& type, const ResId& name, WORD language, const std::vector<BYTE>& data)
    {
        TemplateBuilder header;
        id(header, type);
        id(header, name);
        header.alignDword();
        header.dword(0).word(0x1030).word(language).dword(0).dword(0);
        m_bytes.dword(static_cast<DWORD>(data.size())).dword(static_cast<DWORD>(8 + header.bytes().size()));
        for (BYTE b : header.bytes())
            m_bytes.byte(b);
        for (BYTE b : data)
            m_bytes.byte(b);
        m_dataEnds.push_back(m_bytes.bytes().size());
        m_bytes.alignDword();
        m_boundaries.push_back(m_bytes.bytes().size());
        return *this;
    }

    const std::vector<BYTE>& bytes() const { return m_bytes.bytes(); }
    // Offsets where each entry (padding included) ends.
    const std::vector<std::size_t>& boundaries() const { return m_boundaries; }
    // Offsets where each entry's data ends, before its padding.
    const std::vector<std::size_t>& dataEnds() const { return m_dataEnds; }

private:
    static void id(TemplateBuilder& b, const ResId& value)
    {
        if (const auto* ordinal = std::get_if<WORD>(&value))
            b.ordinal(*ordinal);
        else
            b.text(std::get<std::u16string>(value));
    }

    TemplateBuilder m_bytes;
    std::vector<std::size_t> m_boundaries;
    std::vector<std::size_t> m_dataEnds;
};

// A string block: sixteen counted strings.
inline std::vector<BYTE> stringBlock(const std::vector<std::u16string>& strings)
{
    TemplateBuilder b;
    for (std::size_t i = 0; i < 16; ++i) {
        const std::u16string text = i < strings.size() ? strings[i] : std::u16string();
        b.word(static_cast<WORD>(text.size()));
        for (char16_t c : text)
            b.word(static_cast<WORD>(c));
    }
    return b.bytes();
}

}  // namespace restest
