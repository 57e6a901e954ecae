// The host's presentation settings, asked for by a browser engine each time
// it sets up a document.
#pragma once

#include "platform/win/base/WinDef.h"

#define DOCHOSTUIFLAG_DIALOG 0x00000001
#define DOCHOSTUIFLAG_DISABLE_HELP_MENU 0x00000002
#define DOCHOSTUIFLAG_NO3DBORDER 0x00000004
#define DOCHOSTUIFLAG_SCROLL_NO 0x00000008

#define DOCHOSTUIDBLCLK_DEFAULT 0
#define DOCHOSTUIDBLCLK_SHOWPROPERTIES 1
#define DOCHOSTUIDBLCLK_SHOWCODE 2

// The engine zero-fills the record before asking. The host fills it; the
// two strings, when not null, are blocks from CoTaskMemAlloc that pass to
// the engine, which frees them with CoTaskMemFree. cbSize is the size of
// the record on the 32-bit platform the launcher is written for (20 bytes),
// not sizeof here, where the pointers are wider.
struct DOCHOSTUIINFO {
    ULONG cbSize;
    DWORD dwFlags;
    DWORD dwDoubleClick;
    OLECHAR* pchHostCss;
    OLECHAR* pchHostNS;
};
