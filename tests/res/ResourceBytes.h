// Access to the executable's own compiled resources for the resource-set
// tests.
#pragma once

#include "platform/win/base/WinBase.h"

#include <cstring>
#include <span>

namespace restest {

// The bytes of a resource of the executable's module (any language when
// `language` is 0); empty when there is none.
inline std::span<const BYTE> resourceBytes(LPCWSTR type, WORD id, WORD language = 0)
{
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC info = FindResourceExW(self, type, MAKEINTRESOURCEW(id), language);
    if (!info)
        return {};
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(self, info)));
    return {data, SizeofResource(self, info)};
}

template <typename T>
T readAt(std::span<const BYTE> bytes, std::size_t offset)
{
    T value{};
    if (offset + sizeof(T) <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

}  // namespace restest
