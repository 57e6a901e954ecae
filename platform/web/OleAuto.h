// Automation strings (BSTR): UTF-16 text with its length in bytes stored in
// the 32-bit word before the first character and a terminator after the
// last, so a BSTR can also be read as a plain terminated string. A null BSTR
// is the empty string.
#pragma once

#include "platform/win/base/WinDef.h"

// A new BSTR holding the text up to its terminator; null when psz is null or
// memory is short.
BSTR SysAllocString(const OLECHAR* psz);
// A new BSTR holding exactly ui code units of strIn (which may contain
// terminators), or ui zeroed code units when strIn is null.
BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui);
void SysFreeString(BSTR bstrString);
// Length in code units, 0 for null.
UINT SysStringLen(BSTR pbstr);
