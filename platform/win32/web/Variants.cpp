#include "platform/win32/web/Variants.h"

#include <cstring>

namespace web {
namespace {

// Follows VT_BYREF | VT_VARIANT chains; a chain deeper than any sender
// makes is treated as no value rather than followed.
const VARIANT* Resolve(const VARIANT* value)
{
    for (int depth = 0; value && depth < 8; ++depth) {
        if (V_VT(value) != (VT_BYREF | VT_VARIANT))
            return value;
        value = V_VARIANTREF(value);
    }
    return nullptr;
}

}  // namespace

std::wstring_view TextOfBstr(BSTR text)
{
    return text ? std::wstring_view(text, SysStringLen(text)) : std::wstring_view();
}

std::wstring_view TextOf(const VARIANT* value)
{
    value = Resolve(value);
    if (!value)
        return {};
    switch (V_VT(value)) {
    case VT_BSTR:
        return TextOfBstr(V_BSTR(value));
    case VT_BYREF | VT_BSTR:
        return V_BSTRREF(value) ? TextOfBstr(*V_BSTRREF(value)) : std::wstring_view();
    default:
        return {};
    }
}

LONG IntegerOf(const VARIANT* value)
{
    value = Resolve(value);
    if (!value)
        return 0;
    switch (V_VT(value)) {
    case VT_I4:
        return V_I4(value);
    case VT_UI4:
        return static_cast<LONG>(V_UI4(value));
    case VT_BYREF | VT_I4:
        return V_I4REF(value) ? *V_I4REF(value) : 0;
    default:
        return 0;
    }
}

std::vector<BYTE> BytesOf(const VARIANT* value)
{
    value = Resolve(value);
    if (!value)
        return {};
    SAFEARRAY* array = nullptr;
    if (V_VT(value) == (VT_ARRAY | VT_UI1))
        array = V_ARRAY(value);
    else if (V_VT(value) == (VT_BYREF | VT_ARRAY | VT_UI1) && V_ARRAYREF(value))
        array = *V_ARRAYREF(value);
    if (!array || SafeArrayGetDim(array) != 1)
        return {};
    LONG lower = 0;
    LONG upper = -1;
    if (FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper)) || upper < lower)
        return {};
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data)))
        return {};
    const auto* bytes = static_cast<const BYTE*>(data);
    std::vector<BYTE> out(bytes, bytes + (static_cast<std::size_t>(upper) - static_cast<std::size_t>(lower) + 1));
    SafeArrayUnaccessData(array);
    return out;
}

Variant Variant::Text(std::wstring_view text)
{
    Variant variant;
    if (BSTR bstr = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {
        V_VT(variant.Get()) = VT_BSTR;
        V_BSTR(variant.Get()) = bstr;
    }
    return variant;
}

Variant Variant::Integer(LONG value)
{
    Variant variant;
    V_VT(variant.Get()) = VT_I4;
    V_I4(variant.Get()) = value;
    return variant;
}

Variant Variant::Bytes(std::span<const BYTE> bytes)
{
    Variant variant;
    if (bytes.empty())
        return variant;
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    if (!array)
        return variant;
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data))) {
        SafeArrayDestroy(array);
        return variant;
    }
    std::memcpy(data, bytes.data(), bytes.size());
    SafeArrayUnaccessData(array);
    V_VT(variant.Get()) = VT_ARRAY | VT_UI1;
    V_ARRAY(variant.Get()) = array;
    return variant;
}

}  // namespace web
