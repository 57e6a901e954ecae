// On Windows: the SDK's COM.
#pragma once

#include "platform/win/base/WinDef.h"

#include <objbase.h>
#include <ocidl.h>
