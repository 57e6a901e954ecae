// The window system's data model: classes, windows and the tree they form.
//
// Invariants:
// - A handle is in the table exactly while its window exists; handles come
//   from a counter that never goes back, so a destroyed handle is never
//   handed out again, not even by a later window system.
// - A child (WS_CHILD) has a parent and no owner and sits in its parent's
//   `children`; any other window is top-level: no parent, an optional owner
//   (itself top-level), and a place in the system's `zOrder`.
// - Sibling lists are in z-order, topmost first. An owned window is always
//   above its owner in `zOrder`.
// - Show state lives in the style bits: WS_VISIBLE, WS_MINIMIZE, WS_MAXIMIZE.
// - `rect` and `client` are in the parent's client coordinates for a child,
//   in screen coordinates for a top-level window.
// - Every top-level window owns a surface the size of its window rectangle;
//   children draw into their top-level window's surface.
// - `erase` is None whenever `update` is empty.
#pragma once

#include "platform/win/gdi/Surface.h"
#include "platform/win/user/WinUser.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace win {

struct WindowClass {
    std::u16string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON iconSmall = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<const WindowClass> cls;
    DWORD style = 0;
    DWORD exStyle = 0;
    WNDPROC proc = nullptr;
    LONG_PTR userData = 0;
    LONG_PTR id = 0;
    HINSTANCE instance = nullptr;
    std::u16string text;
    std::map<int, LONG_PTR> extra;  // byte offset -> value, below cls->windowExtra

    HWND parent = nullptr;
    HWND owner = nullptr;
    std::vector<HWND> children;  // topmost first

    RECT rect{};
    RECT client{};
    RECT restoreRect{};               // the normal rectangle while minimized or maximized
    bool restoreToMaximized = false;  // minimized from the maximized state
    bool hiddenByOwner = false;       // hidden because its owner was minimized

    HRGN region = nullptr;  // window coordinates; owned
    HICON iconBig = nullptr;
    HICON iconSmall = nullptr;
    HMENU systemMenu = nullptr;

    std::optional<RECT> update;  // client coordinates
    // Pending: BeginPaint sends WM_ERASEBKGND. Unanswered: an erase was sent
    // at exposure and nobody erased, so BeginPaint reports fErase TRUE
    // without sending another.
    enum class Erase { None, Pending, Unanswered };
    Erase erase = Erase::None;
    bool frameNeeded = false;

    std::unique_ptr<Surface> surface;  // top-level windows only

    bool destroying = false;
    bool destroyed = false;

    bool IsChild() const { return (style & WS_CHILD) != 0; }
    bool IsVisibleFlag() const { return (style & WS_VISIBLE) != 0; }
    bool IsMinimized() const { return (style & WS_MINIMIZE) != 0; }
    bool IsMaximized() const { return (style & WS_MAXIMIZE) != 0; }
};

}  // namespace win
