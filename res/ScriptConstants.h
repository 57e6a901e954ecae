// The Win32 style, language and version values the resource script's
// statements use. The resource compiler reads only this file; C++ code takes
// the same values from platform/win, and the resource tests compare the
// compiled bytes with those.
#pragma once

#define WS_POPUP 0x80000000
#define WS_CHILD 0x40000000
#define WS_VISIBLE 0x10000000
#define WS_CAPTION 0x00C00000
#define WS_SYSMENU 0x00080000
#define WS_THICKFRAME 0x00040000
#define WS_GROUP 0x00020000
#define WS_TABSTOP 0x00010000
#define WS_MINIMIZEBOX 0x00020000
#define WS_MAXIMIZEBOX 0x00010000
#define WS_EX_APPWINDOW 0x00040000

#define DS_FIXEDSYS 0x0008
#define DS_SETFONT 0x0040
#define DS_MODALFRAME 0x0080
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

#define SS_LEFT 0x0000
#define SS_CENTER 0x0001
#define SS_ICON 0x0003
#define SS_NOPREFIX 0x0080

#define BS_PUSHBUTTON 0x0000
#define BS_DEFPUSHBUTTON 0x0001
#define BS_BITMAP 0x0080

#define IDOK 1
#define IDCANCEL 2
#define IDC_STATIC -1

#define DEFAULT_CHARSET 1
#define ANSI_CHARSET 0
#define FW_DONTCARE 0
#define FW_NORMAL 400

#define LANG_ENGLISH 0x09
#define LANG_CHINESE 0x04
#define SUBLANG_ENGLISH_US 0x01
#define SUBLANG_CHINESE_SIMPLIFIED 0x02

#define VS_VERSION_INFO 1
#define VS_FFI_FILEFLAGSMASK 0x3F
#define VOS_NT_WINDOWS32 0x40004
#define VFT_APP 0x1
#define VFT2_UNKNOWN 0x0

#define RT_MANIFEST 24
#define CREATEPROCESS_MANIFEST_RESOURCE_ID 1
