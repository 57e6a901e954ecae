// A cursor that takes little-endian values off the front of a fuzz input;
// past the end every read gives zero, so a target can read whatever it needs
// from any input.
#pragma once

#include "tests/fuzz/FuzzTarget.h"

#include <cstdint>
#include <cstring>

namespace fuzz {

class InputReader {
public:
    explicit InputReader(Input input) : m_input(input) {}

    bool Empty() const { return m_input.empty(); }
    std::size_t Remaining() const { return m_input.size(); }

    std::uint8_t Byte()
    {
        if (m_input.empty())
            return 0;
        const std::uint8_t b = m_input.front();
        m_input = m_input.subspan(1);
        return b;
    }

    std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | (Byte() << 8)); }

    std::uint32_t Dword()
    {
        const std::uint32_t low = Word();
        return low | (std::uint32_t{Word()} << 16);
    }

    // The next `count` bytes (fewer at the end).
    Input Take(std::size_t count)
    {
        const Input part = m_input.first(count < m_input.size() ? count : m_input.size());
        m_input = m_input.subspan(part.size());
        return part;
    }

    Input Rest() { return Take(m_input.size()); }

private:
    Input m_input;
};

}  // namespace fuzz
