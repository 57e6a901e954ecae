// Framework-wide state outside the per-thread maps.
#pragma once

#include "platform/win/base/WinDef.h"

#include <string>
#include <string_view>

class CWinApp;

namespace afx {

// The one application object, or null.
CWinApp*& AppSlot();

// UTF-8 as UTF-16; each byte that does not start a valid sequence becomes U+FFFD.
[[nodiscard]] WString Utf8ToUtf16(std::string_view text);

}  // namespace afx
