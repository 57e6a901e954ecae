// Everything the launcher's own code reaches of the Win32-shaped platform.
#pragma once

#include "WinBase.h"
#include "WinDef.h"
#include "WinGdi.h"
#include "WinUser.h"
