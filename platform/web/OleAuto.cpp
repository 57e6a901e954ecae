/*
 * Allocates, measures and frees BSTRs as single malloc blocks whose returned pointer lies four
 * bytes in, past the byte count, so the length and free functions step back through Prefix and
 * accept only null or a pointer made here.
 */
#include "platform/web/OleAuto.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The allocation: one 32-bit byte count, the characters, one terminator.
constexpr std::size_t kPrefixBytes = sizeof(std::uint32_t);

std::uint32_t* Prefix(BSTR bstr)
{
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<BYTE*>(bstr) - kPrefixBytes);
}

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui)
{
    // Keeps count, text and terminator within 32 bits: the largest ui let through is 2147483644,
    // which makes a block of 4294967294 bytes.
    if (ui > (std::numeric_limits<std::uint32_t>::max() - kPrefixBytes) / sizeof(OLECHAR) - 1)
        return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(ui) * sizeof(OLECHAR);
    void* block = std::malloc(kPrefixBytes + bytes + sizeof(OLECHAR));
    if (!block)
        return nullptr;
    *static_cast<std::uint32_t*>(block) = static_cast<std::uint32_t>(bytes);
    BSTR text = reinterpret_cast<BSTR>(static_cast<BYTE*>(block) + kPrefixBytes);
    if (strIn)
        std::memcpy(text, strIn, bytes);
    else
        std::memset(text, 0, bytes);
    text[ui] = u'\0';
    return text;
}

BSTR SysAllocString(const OLECHAR* psz)
{
    if (!psz)
        return nullptr;
    UINT length = 0;
    while (psz[length] != u'\0')
        ++length;
    return SysAllocStringLen(psz, length);
}

void SysFreeString(BSTR bstrString)
{
    if (bstrString)
        std::free(Prefix(bstrString));
}

UINT SysStringLen(BSTR pbstr) { return pbstr ? *Prefix(pbstr) / sizeof(OLECHAR) : 0; }
