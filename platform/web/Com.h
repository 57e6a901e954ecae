// The COM shape the browser engines and their hosts share: interface
// identifiers and the reference-counted base interfaces.
//
// Every interface pointer handed across this boundary carries one reference
// owned by the receiver, who gives it back with Release. QueryInterface
// stores null and answers E_NOINTERFACE for an interface the object does not
// have, so a caller can tell "not an HTML document" from a failure.
#pragma once

#include "platform/win/base/WinDef.h"

// The calling convention of COM members: the platform's default here, so
// nothing; on 32-bit Windows it is __stdcall, and a shared object that
// implements an interface says it on every member.
#define STDMETHODCALLTYPE

typedef GUID IID;
typedef const IID& REFIID;

[[nodiscard]] inline bool IsEqualGUID(const GUID& a, const GUID& b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i) {
        if (a.Data4[i] != b.Data4[i])
            return false;
    }
    return true;
}
#define IsEqualIID(a, b) IsEqualGUID(a, b)

inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IUnknown {
    virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;

// Late binding is not offered: an IDispatch here is the generic handle of an
// automation object, to be asked for its typed interfaces.
struct IDispatch : IUnknown {
protected:
    ~IDispatch() = default;
};
typedef IDispatch* LPDISPATCH;
