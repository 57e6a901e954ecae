/*
 * Keeps two per-thread tables from menu handle to object, one for attached objects and one for
 * wrappers made on demand. A lookup asks the first before the second. Attach and Detach keep the
 * first in step with the object's handle, which the remaining calls pass to Win32.
 */
#include "platform/afx/Menu.h"

#include "platform/afx/ThreadState.h"

IMPLEMENT_DYNAMIC(CMenu, CObject)

CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandlePermanent(HMENU hMenu)
{
    if (hMenu == nullptr) {
        return nullptr;
    }
    const auto& map = afx::State().permanentMenus;
    const auto it = map.find(hMenu);
    return it != map.end() ? it->second : nullptr;
}

CMenu* CMenu::FromHandle(HMENU hMenu)
{
    if (hMenu == nullptr) {
        return nullptr;
    }
    if (CMenu* pMenu = FromHandlePermanent(hMenu)) {
        return pMenu;
    }
    // Indexing adds an empty slot for a new handle, so repeated calls share one wrapper while it
    // stays listed.
    auto& slot = afx::State().temporaryMenus[hMenu];
    if (!slot) {
        slot = std::make_unique<CMenu>();
        slot->m_hMenu = hMenu;
    }
    return slot.get();
}

BOOL CMenu::Attach(HMENU hMenu)
{
    if (hMenu == nullptr || m_hMenu != nullptr || FromHandlePermanent(hMenu) != nullptr) {
        return FALSE;
    }
    afx::ThreadState& state = afx::State();
    state.temporaryMenus.erase(hMenu);
    state.permanentMenus[hMenu] = this;
    m_hMenu = hMenu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU hMenu = m_hMenu;
    if (hMenu != nullptr) {
        auto& map = afx::State().permanentMenus;
        // A wrapper from FromHandle holds a handle this table may not list, or may list for
        // another object.
        if (auto it = map.find(hMenu); it != map.end() && it->second == this) {
            map.erase(it);
        }
    }
    m_hMenu = nullptr;
    return hMenu;
}

BOOL CMenu::DestroyMenu()
{
    if (m_hMenu == nullptr) {
        return FALSE;
    }
    // Detaching first takes the handle out of the table before Windows destroys it.
    return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

// Win32 returns -1 on failure, which the cast turns into 0xFFFFFFFF, not zero.
UINT CMenu::GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }

int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const
{
    return ::GetMenuStringW(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}
