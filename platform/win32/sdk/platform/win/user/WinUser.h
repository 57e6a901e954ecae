// On Windows: the SDK, with the common controls.
#pragma once

#include "platform/win/base/WinDef.h"

#include <commctrl.h>
