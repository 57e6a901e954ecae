// On Windows: the SDK's automation types.
#pragma once

#include "platform/win/base/WinDef.h"

#include <oleauto.h>
