// The dialog framework in one include.
#pragma once

#include "platform/afx/AfxGlobals.h"
#include "platform/afx/AfxString.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CmdTarget.h"
#include "platform/afx/Dc.h"
#include "platform/afx/Dialog.h"
#include "platform/afx/DialogEx.h"
#include "platform/afx/Menu.h"
#include "platform/afx/MessageMap.h"
#include "platform/afx/RuntimeClass.h"
#include "platform/afx/WinApp.h"
#include "platform/afx/Wnd.h"
#include "platform/win/Windows.h"
