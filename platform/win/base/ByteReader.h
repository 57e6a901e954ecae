// A bounds-checked little-endian cursor over resource bytes. Every read
// either succeeds inside the span or fails and leaves the cursor where it
// was, so parsers built on it can never step past the end of their input.
#pragma once

#include "platform/win/base/WinDef.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace win {

class ByteReader {
public:
    explicit ByteReader(std::span<const BYTE> bytes, std::size_t offset = 0) : m_bytes(bytes), m_offset(offset) {}

    std::size_t Offset() const { return m_offset; }
    std::size_t Remaining() const { return m_offset <= m_bytes.size() ? m_bytes.size() - m_offset : 0; }

    [[nodiscard]] std::optional<BYTE> ReadByte()
    {
        if (Remaining() < 1)
            return std::nullopt;
        return m_bytes[m_offset++];
    }

    [[nodiscard]] std::optional<WORD> ReadWord()
    {
        if (Remaining() < 2)
            return std::nullopt;
        WORD value = static_cast<WORD>(m_bytes[m_offset] | (m_bytes[m_offset + 1] << 8));
        m_offset += 2;
        return value;
    }

    [[nodiscard]] std::optional<DWORD> ReadDword()
    {
        if (Remaining() < 4)
            return std::nullopt;
        DWORD value = static_cast<DWORD>(m_bytes[m_offset]) | (static_cast<DWORD>(m_bytes[m_offset + 1]) << 8) |
                      (static_cast<DWORD>(m_bytes[m_offset + 2]) << 16) |
                      (static_cast<DWORD>(m_bytes[m_offset + 3]) << 24);
        m_offset += 4;
        return value;
    }

    [[nodiscard]] std::optional<short> ReadShort()
    {
        auto value = ReadWord();
        if (!value)
            return std::nullopt;
        return static_cast<short>(*value);
    }

    // A NUL-terminated UTF-16 string; an unterminated one fails.
    [[nodiscard]] std::optional<std::u16string> ReadString()
    {
        std::size_t start = m_offset;
        std::u16string text;
        for (;;) {
            auto unit = ReadWord();
            if (!unit) {
                m_offset = start;
                return std::nullopt;
            }
            if (*unit == 0)
                return text;
            text.push_back(static_cast<char16_t>(*unit));
        }
    }

    [[nodiscard]] std::optional<std::span<const BYTE>> ReadBytes(std::size_t count)
    {
        if (Remaining() < count)
            return std::nullopt;
        auto part = m_bytes.subspan(m_offset, count);
        m_offset += count;
        return part;
    }

    // Moves to the next multiple of `alignment` counted from the start of
    // the span; fails when that lies past the end.
    [[nodiscard]] bool Align(std::size_t alignment)
    {
        std::size_t target = (m_offset + alignment - 1) / alignment * alignment;
        if (target > m_bytes.size())
            return false;
        m_offset = target;
        return true;
    }

private:
    std::span<const BYTE> m_bytes;
    std::size_t m_offset;
};

}  // namespace win
