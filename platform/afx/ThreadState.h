// The framework's per-thread state: the maps between handles and objects,
// the window being created, and the message being handled.
//
// Invariants: a handle is in at most one of a kind's two maps; an object in
// the permanent map has m_hWnd (m_hMenu) equal to its key; temporaries own
// nothing and are deleted only by DeleteTempMap. superProcs holds, for every
// live window whose procedure the framework replaced, the procedure it had
// before, so messages still reach it when no object is attached any more.
#pragma once

#include "platform/afx/Menu.h"
#include "platform/afx/Wnd.h"
#include "platform/win/user/WinUser.h"

#include <memory>
#include <unordered_map>

namespace afx {

struct SentMessage {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

struct ThreadState {
    std::unordered_map<HWND, CWnd*> permanentWnds;
    std::unordered_map<HWND, std::unique_ptr<CWnd>> temporaryWnds;
    std::unordered_map<HMENU, CMenu*> permanentMenus;
    std::unordered_map<HMENU, std::unique_ptr<CMenu>> temporaryMenus;
    std::unordered_map<HWND, WNDPROC> superProcs;

    CWnd* pWndInit = nullptr;  // attached by the creation hook to the next window made
    HHOOK hHookCbt = nullptr;
    int nHookDepth = 0;

    SentMessage lastSent;  // what Default passes on
};

// Never destroyed, so objects that end during static destruction can still
// look themselves up.
ThreadState& State();

// Installs the creation hook (once for nested creations) and names the
// object the next window created is attached to.
void HookWindowCreate(CWnd* pWnd);
// Removes the hook installed by the matching HookWindowCreate.
void UnhookWindowCreate();

// Keeps the window a hooked creation made for pWnd. FALSE, with pWnd left
// without a window, when none was made or it was made without the object
// (which then missed its first messages, WM_CREATE or WM_INITDIALOG).
BOOL KeepCreated(CWnd* pWnd, HWND hWnd);

// Makes a window through create() with the creation hook naming pWnd.
template <class Create>
BOOL CreateHooked(CWnd* pWnd, Create&& create)
{
    HookWindowCreate(pWnd);
    HWND hWnd = create();
    UnhookWindowCreate();
    return KeepCreated(pWnd, hWnd);
}

// Attaches pWnd to hWnd and routes hWnd's messages through AfxWndProc.
void AttachAndSubclass(CWnd* pWnd, HWND hWnd);

}  // namespace afx
