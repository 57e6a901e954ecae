// Everything the launcher's own code reaches of the Win32-shaped platform.
#pragma once

#include "platform/win/base/WinBase.h"
#include "platform/win/base/WinDef.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/user/WinUser.h"
