// Menus as item lists, and each window's system menu: created on first
// request with the standard commands, destroyed with its window, and shown
// by the presenter when the user asks for it.
//
// The system menu opens from a right-button press on the caption, from
// Shift+F10, and, for a window without a caption, from a right-button
// press on its face: a borderless window has no caption for the press, and
// desktops that keep Alt+Space for their own window menu leave no other way
// to it.

#include "platform/win/user/WindowSystemState.h"

#include <algorithm>

using namespace win;
using win::detail::Get;

namespace {

Menu* FindMenu(HMENU menu)
{
    WindowSystemState* sys = System();
    if (!sys) {
        return nullptr;
    }
    auto it = sys->menus.find(menu);
    return it == sys->menus.end() ? nullptr : &it->second;
}

MenuItem* FindItem(Menu& menu, UINT item, UINT flags)
{
    if (flags & MF_BYPOSITION) {
        return item < menu.items.size() ? &menu.items[item] : nullptr;
    }
    for (auto& i : menu.items) {
        if (!(i.flags & MF_SEPARATOR) && i.id == item) {
            return &i;
        }
    }
    return nullptr;
}

}  // namespace

namespace win::detail {

HMENU MakeSystemMenu()
{
    WindowSystemState* sys = System();
    HMENU handle = sys->NewMenuHandle();
    Menu menu;
    menu.items = {
        {MF_STRING, SC_RESTORE, u"&Restore"},     {MF_STRING, SC_MOVE, u"&Move"},
        {MF_STRING, SC_SIZE, u"&Size"},           {MF_STRING, SC_MINIMIZE, u"Mi&nimize"},
        {MF_STRING, SC_MAXIMIZE, u"Ma&ximize"},   {MF_SEPARATOR, 0, u""},
        {MF_STRING, SC_CLOSE, u"&Close\tAlt+F4"},
    };
    sys->menus.emplace(handle, std::move(menu));
    return handle;
}

void DestroyMenuRecord(HMENU menu)
{
    if (WindowSystemState* sys = System()) {
        sys->menus.erase(menu);
    }
}

namespace {

// Whether a standard command applies to the window as it is now, as the
// shown menu greys what does not.
bool Applies(const Window& w, UINT_PTR id)
{
    switch (id) {
    case SC_RESTORE:
        return w.IsMinimized() || w.IsMaximized();
    case SC_MOVE:
        return !w.IsMaximized();
    case SC_SIZE:
        return (w.style & WS_THICKFRAME) && !w.IsMinimized() && !w.IsMaximized();
    case SC_MINIMIZE:
        return (w.style & WS_MINIMIZEBOX) && !w.IsMinimized();
    case SC_MAXIMIZE:
        return (w.style & WS_MAXIMIZEBOX) && !w.IsMaximized();
    default:
        return true;
    }
}

}  // namespace

void OpenSystemMenu(HWND hwnd, POINT at, HWND over)
{
    HMENU handle = GetSystemMenu(hwnd, FALSE);
    if (!handle) {
        return;
    }
    Call(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(handle), 0);
    Window* w = Get(hwnd);
    Menu* menu = FindMenu(handle);
    if (!w || !menu) {
        return;
    }
    std::vector<display::MenuEntry> entries;
    for (const MenuItem& item : menu->items) {
        if (item.flags & MF_SEPARATOR) {
            entries.push_back({});
            continue;
        }
        const bool enabled = !(item.flags & (MF_GRAYED | MF_DISABLED)) && Applies(*w, item.id);
        entries.push_back({static_cast<unsigned>(item.id), item.text, enabled});
    }
    System()->presenter.ShowSystemMenu(WindowIdOf(over), entries, display::Point{at.x, at.y});
}

LRESULT DefaultContextMenu(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    Window* w = Get(hwnd);
    if (!w) {
        return 0;
    }
    if (w->IsChild()) {
        return SendMessageW(w->parent, WM_CONTEXTMENU, wParam, lParam);
    }
    if (!(w->style & WS_SYSMENU) || !w->IsVisibleFlag()) {
        return 0;
    }
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (at.x == -1 && at.y == -1) {
        // From the keyboard: below the top-left corner, where the caption's
        // icon would be.
        const RECT r = ScreenRectOf(*w);
        const RECT c = ScreenClientOf(*w);
        at = {r.left, c.top > r.top ? c.top : r.top};
    } else {
        const LRESULT hit = SendMessageW(hwnd, WM_NCHITTEST, 0, lParam);
        const bool face = hit == HTCLIENT && !HasCaption(w->style);
        if (hit != HTCAPTION && hit != HTSYSMENU && !face) {
            return 0;
        }
    }
    OpenSystemMenu(hwnd, at, hwnd);
    return 0;
}

bool SystemMenuHas(HWND hwnd, UINT id)
{
    Window* w = Get(hwnd);
    Menu* menu = w ? FindMenu(w->systemMenu) : nullptr;
    if (!w || !(w->style & WS_SYSMENU)) {
        return false;
    }
    if (!menu) {
        // Not asked for yet: the standard items.
        return id == SC_RESTORE || id == SC_MOVE || id == SC_SIZE || id == SC_MINIMIZE || id == SC_MAXIMIZE ||
               id == SC_CLOSE;
    }
    MenuItem* item = FindItem(*menu, id, MF_BYCOMMAND);
    return item && !(item->flags & (MF_GRAYED | MF_DISABLED));
}

}  // namespace win::detail

HMENU GetSystemMenu(HWND hWnd, BOOL bRevert)
{
    Window* w = Get(hWnd);
    if (!w || !(w->style & WS_SYSMENU)) {
        return nullptr;
    }
    if (bRevert) {
        if (w->systemMenu) {
            detail::DestroyMenuRecord(w->systemMenu);
            w->systemMenu = nullptr;
        }
        return nullptr;
    }
    if (!w->systemMenu) {
        w->systemMenu = detail::MakeSystemMenu();
    }
    return w->systemMenu;
}

BOOL AppendMenuW(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem)
{
    Menu* menu = FindMenu(hMenu);
    if (!menu || (uFlags & (MF_POPUP | MF_BITMAP))) {
        return FALSE;
    }
    MenuItem item{uFlags, uIDNewItem, u""};
    if (uFlags & MF_SEPARATOR) {
        item.id = 0;
    } else if (lpNewItem) {
        item.text = lpNewItem;
    }
    menu->items.push_back(std::move(item));
    return TRUE;
}

int GetMenuItemCount(HMENU hMenu)
{
    Menu* menu = FindMenu(hMenu);
    return menu ? static_cast<int>(menu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU hMenu, int nPos)
{
    Menu* menu = FindMenu(hMenu);
    if (!menu || nPos < 0 || nPos >= static_cast<int>(menu->items.size())) {
        return static_cast<UINT>(-1);
    }
    return static_cast<UINT>(menu->items[static_cast<std::size_t>(nPos)].id);
}

int GetMenuStringW(HMENU hMenu, UINT uIDItem, LPWSTR lpString, int cchMax, UINT flags)
{
    Menu* menu = FindMenu(hMenu);
    MenuItem* item = menu ? FindItem(*menu, uIDItem, flags) : nullptr;
    if (!item) {
        return 0;
    }
    const int length = static_cast<int>(item->text.size());
    if (!lpString || cchMax <= 0) {
        return length;
    }
    const int n = std::min(length, cchMax - 1);
    std::copy_n(item->text.begin(), n, lpString);
    lpString[n] = 0;
    return n;
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags)
{
    Menu* menu = FindMenu(hMenu);
    MenuItem* item = menu ? FindItem(*menu, uId, uFlags) : nullptr;
    if (!item) {
        return static_cast<UINT>(-1);
    }
    return item->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
}

BOOL DestroyMenu(HMENU hMenu)
{
    WindowSystemState* sys = System();
    if (!FindMenu(hMenu)) {
        return FALSE;
    }
    for (auto& [h, w] : sys->windows) {
        if (w->systemMenu == hMenu) {
            w->systemMenu = nullptr;
        }
    }
    detail::DestroyMenuRecord(hMenu);
    return TRUE;
}
