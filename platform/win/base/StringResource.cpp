// LoadStringW over RT_STRING blocks. String n lives in block n / 16 + 1 at
// position n % 16; a block is sixteen counted strings, each a WORD length
// followed by that many UTF-16 units with no terminator, an absent string
// having length 0.
#include "platform/win/base/ByteReader.h"
#include "platform/win/base/WinBase.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

namespace {

constexpr UINT kStringsPerBlock = 16;

// The string's units inside the block, or nullopt when the block is missing
// or too short to hold it.
std::optional<std::span<const WCHAR>> findString(HINSTANCE hInstance, UINT uID)
{
    UINT block = uID / kStringsPerBlock + 1;
    if (block > 0xFFFF)
        return std::nullopt;
    HRSRC info = FindResourceW(hInstance, MAKEINTRESOURCEW(block), RT_STRING);
    HGLOBAL loaded = info ? LoadResource(hInstance, info) : nullptr;
    const auto* data = static_cast<const BYTE*>(LockResource(loaded));
    if (!data)
        return std::nullopt;
    std::span<const BYTE> bytes(data, SizeofResource(hInstance, info));

    win::ByteReader reader(bytes);
    for (UINT position = 0;; ++position) {
        auto length = reader.ReadWord();
        if (!length)
            return std::nullopt;
        std::size_t start = reader.Offset();
        if (!reader.ReadBytes(std::size_t{*length} * 2))
            return std::nullopt;
        if (position == uID % kStringsPerBlock)
            return std::span<const WCHAR>(reinterpret_cast<const WCHAR*>(data + start), *length);
    }
}

}  // namespace

// Returns the number of units copied, without the terminator, 0 for a
// missing or empty string. A buffer of cchBufferMax units receives at most
// cchBufferMax - 1 of them and a terminator; with cchBufferMax 0 the buffer
// instead receives a read-only pointer to the unterminated string in the
// resource, and the result is its full length.
int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax)
{
    if (!lpBuffer || cchBufferMax < 0)
        return 0;
    auto text = findString(hInstance, uID);
    if (cchBufferMax == 0) {
        if (!text || text->empty())
            return 0;
        const WCHAR* pointer = text->data();
        std::memcpy(lpBuffer, &pointer, sizeof pointer);
        return static_cast<int>(text->size());
    }
    std::size_t count = text ? std::min(text->size(), static_cast<std::size_t>(cchBufferMax) - 1) : 0;
    if (count)
        std::memcpy(lpBuffer, text->data(), count * sizeof(WCHAR));
    lpBuffer[count] = 0;
    return static_cast<int>(count);
}
