// On Windows: the SDK, with its message crackers.
#pragma once

#include "platform/win/base/WinDef.h"
#include "platform/win/user/WinUser.h"
