// The automation values the browser control's events and methods carry,
// read and made without leaking: its texts (BSTR, directly or through a
// reference to a VARIANT), its flags, and post data as a SAFEARRAY of bytes.
#pragma once

#include "platform/web/Engine.h"

#include <oleauto.h>

#include <span>
#include <string_view>
#include <vector>

namespace web {

// The engine interface's text type, one code unit per WCHAR of the SDK.
using EngineText = decltype(NavigationRequest::url);
static_assert(sizeof(EngineText::value_type) == sizeof(WCHAR));

[[nodiscard]] inline EngineText ToEngineText(std::wstring_view text)
{
    return EngineText(reinterpret_cast<const EngineText::value_type*>(text.data()), text.size());
}
[[nodiscard]] inline std::wstring_view FromEngineText(EngineText text)
{
    return std::wstring_view(reinterpret_cast<const wchar_t*>(text.data()), text.size());
}

// The whole text of a BSTR, terminators inside it included; empty for null.
[[nodiscard]] std::wstring_view TextOfBstr(BSTR text);

// The text a VARIANT holds, by value or through references; empty for
// anything that is no text.
[[nodiscard]] std::wstring_view TextOf(const VARIANT* value);
// A 32-bit integer a VARIANT holds, by value or through references; 0 for
// anything else.
[[nodiscard]] LONG IntegerOf(const VARIANT* value);
// The bytes of a one-dimensional SAFEARRAY of VT_UI1 a VARIANT holds, by
// value or through references; none for anything else.
[[nodiscard]] std::vector<BYTE> BytesOf(const VARIANT* value);

// A VARIANT owned for its scope, cleared at the end of it.
class Variant {
public:
    Variant() { VariantInit(&m_value); }
    ~Variant() { VariantClear(&m_value); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;

    // VT_BSTR with exactly these code units; VT_EMPTY when memory is short.
    [[nodiscard]] static Variant Text(std::wstring_view text);
    [[nodiscard]] static Variant Integer(LONG value);
    // VT_ARRAY | VT_UI1 with these bytes; VT_EMPTY when there are none.
    [[nodiscard]] static Variant Bytes(std::span<const BYTE> bytes);

    Variant(Variant&& other) noexcept : m_value(other.m_value) { VariantInit(&other.m_value); }

    [[nodiscard]] VARIANT* Get() { return &m_value; }
    [[nodiscard]] const VARIANT* Get() const { return &m_value; }

private:
    VARIANT m_value;
};

}  // namespace web
