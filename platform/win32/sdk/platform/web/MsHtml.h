// On Windows: the SDK's HTML document interfaces.
#pragma once

#include "platform/win/base/WinDef.h"

#include <mshtml.h>
