// Identifiers of the launcher's resources, shared by the C++ code and the
// resource script.
#pragma once

#define IDM_ABOUT 16

#define IDD_ABOUT 100
#define IDS_ABOUT_ITEM 101
#define IDD_LAUNCHER 102
#define IDD_SERVERLIST 103
#define IDD_GAME 107

#define IDI_APP 128
#define IDB_SKIN_LAUNCHER 129
#define IDB_SKIN_SERVERLIST 130
#define IDB_BUTTON_CLOSE 131
#define IDB_BUTTON_MINIMIZE 132
