// On Windows: the SDK's document host interfaces.
#pragma once

#include "platform/win/base/WinDef.h"

#include <mshtmhst.h>
