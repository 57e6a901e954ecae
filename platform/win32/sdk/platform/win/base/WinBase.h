// On Windows: the SDK.
#pragma once

#include "platform/win/base/WinDef.h"
