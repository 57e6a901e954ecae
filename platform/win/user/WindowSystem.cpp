/*
 * Owns the single installed window system and ties together handles, window classes, calls into
 * window procedures and reports to the presenter. Installation builds the desktop window before it
 * connects input and drawing and registers the predefined classes; removal destroys windows first,
 * then disconnects both and frees the state. Code elsewhere resolves a handle through the
 * live-window lookup, which hides windows marked destroyed. Messages reach a procedure through one
 * counted call, and the count decides when removed windows are freed. The presenter functions turn
 * window state into notifications for top-level windows and expect an installed system.
 */
#include "platform/win/user/WindowSystem.h"

#include "platform/win/user/MinimizedTitleBar.h"
#include "platform/win/user/PredefinedClasses.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/user/WindowSystemState.h"

#include <algorithm>
#include <cassert>

namespace win {

namespace {

std::unique_ptr<WindowSystemState> g_system;

// Handles and menus share one counter that only grows, so a handle is never
// reused, not even across window systems.
std::uintptr_t g_nextHandle = 0x10000;

// The process's one filter, kept across installations: the framework sets
// it once, when it first attaches to a window.
MessageFilter g_filter;

// Folds only A to Z; any other character, accented letters included, must match exactly.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// Class names match in any case. Compared in place: looking a class up
// needs no memory, so a creation the heap refuses fails only where it must.
bool SameName(std::u16string_view a, std::u16string_view b)
{
    // Giving both end iterators makes a length difference a mismatch, so "edit" does not match
    // "edits".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char16_t x, char16_t y) { return Lower(x) == Lower(y); });
}

}  // namespace

WindowSystemState* System() { return g_system.get(); }

WindowSystemState::WindowSystemState(display::Presenter& p) : presenter(p) {}

WindowSystemState::~WindowSystemState() = default;

Window* WindowSystemState::Find(HWND hwnd) const
{
    // Finds entries already marked destroyed too; detail::Get adds that check.
    auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : it->second.get();
}

HWND WindowSystemState::NewWindowHandle()
{
    // Stepping before use makes the first handle 0x10004 and the next 0x10008, whichever kind each
    // one is.
    g_nextHandle += 4;
    return reinterpret_cast<HWND>(g_nextHandle);
}

HMENU WindowSystemState::NewMenuHandle()
{
    g_nextHandle += 4;
    return reinterpret_cast<HMENU>(g_nextHandle);
}

HHOOK WindowSystemState::NewHookHandle()
{
    g_nextHandle += 4;
    return reinterpret_cast<HHOOK>(g_nextHandle);
}

void InstallWindowSystem(display::Presenter& presenter)
{
    assert(!g_system && "a window system is already installed");
    // The state must be in place before the steps below, since they draw handles from it and
    // registration reaches it through System().
    g_system = std::make_unique<WindowSystemState>(presenter);
    auto desktop = std::make_unique<Window>();
    desktop->handle = g_system->NewWindowHandle();
    desktop->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    // This class record is not added to the class list, so FindClass cannot return it; the desktop
    // window's own pointer keeps it alive.
    auto cls = std::make_shared<WindowClass>();
    cls->name = u"#32769";
    desktop->cls = cls;
    const display::Rect screen = presenter.ScreenRect();
    desktop->rect = {screen.left, screen.top, screen.right, screen.bottom};
    desktop->client = desktop->rect;
    desktop->surface = std::make_unique<Surface>();
    // The screen's size is the presenter's; nothing can refuse it but the
    // heap, and a desktop without pixels only draws nothing.
    (void)desktop->surface->Resize(screen.Width(), screen.Height());
    g_system->desktop = desktop->handle;
    // The move takes place inside emplace, and the Window stays at the same heap address, so
    // reading the handle in the same call is sound.
    g_system->windows.emplace(desktop->handle, std::move(desktop));
    presenter.SetInputSink(g_system.get());
    SetWindowSurfaceResolver(&detail::ResolveWindowSurface);
    RegisterPredefinedClasses();
}

void UninstallWindowSystem()
{
    if (!g_system) {
        return;
    }
    // Unowned windows first: each takes its owned windows and children along.
    while (!g_system->zOrder.empty()) {
        // Falls back to the bottommost window when every window in the list has an owner.
        HWND next = g_system->zOrder.back();
        // The search restarts for each destruction and ends before it, because DestroyWindow can
        // change zOrder and invalidate the iterators.
        for (HWND h : g_system->zOrder) {
            if (Window* w = g_system->Find(h); w && !w->owner) {
                next = h;
                break;
            }
        }
        // A window that refuses destruction leaves the order anyway; otherwise the loop would keep
        // picking it.
        if (!DestroyWindow(next)) {
            detail::RemoveFromZOrder(next);
        }
    }
    // The presenter holds a raw pointer to the state, so it is cleared before the state is freed.
    g_system->presenter.SetInputSink(nullptr);
    SetWindowSurfaceResolver(nullptr);
    g_system.reset();
}

bool IsWindowSystemInstalled() { return g_system != nullptr; }

void SetMessageFilter(MessageFilter filter) { g_filter = std::move(filter); }

bool RunMessageFilter(MSG& msg)
{
    if (!g_system || !g_filter) {
        return false;
    }
    MessageFilter filter = g_filter;  // the filter may replace itself
    return filter(msg);
}

// The id is the handle's own value, but a window marked destroyed already maps to 0.
display::WindowId WindowIdOf(HWND hwnd) { return detail::Get(hwnd) ? reinterpret_cast<display::WindowId>(hwnd) : 0; }

HWND WindowFromId(display::WindowId id)
{
    HWND hwnd = reinterpret_cast<HWND>(id);
    return detail::Get(hwnd) ? hwnd : nullptr;
}

bool HasTaskbarButton(HWND hwnd)
{
    Window* w = detail::Get(hwnd);
    if (!w || !detail::IsTopLevel(*w) || !w->IsVisibleFlag()) {
        return false;
    }
    // Tested before ownership and tool style, so it overrides both: an owned window with
    // WS_EX_APPWINDOW gets a button, while an unowned one with WS_EX_TOOLWINDOW alone does not.
    if (w->exStyle & WS_EX_APPWINDOW) {
        return true;
    }
    return !w->owner && !(w->exStyle & WS_EX_TOOLWINDOW);
}

namespace detail {

Window* Get(HWND hwnd)
{
    if (!g_system || !hwnd) {
        return nullptr;
    }
    Window* w = g_system->Find(hwnd);
    return (w && !w->destroyed) ? w : nullptr;
}

bool IsTopLevel(const Window& w) { return !w.IsChild() && (!g_system || w.handle != g_system->desktop); }

// The climb stops at the last live window if a parent is gone, so the result can then still be a
// child. The desktop yields itself, although IsTopLevel excludes it.
HWND Root(HWND hwnd)
{
    Window* w = Get(hwnd);
    while (w && w->IsChild()) {
        Window* p = Get(w->parent);
        if (!p) {
            break;
        }
        w = p;
    }
    return w ? w->handle : nullptr;
}

// Returns 0 for a dead window or one without a procedure, which callers cannot tell from a
// procedure answering 0.
LRESULT Call(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = Get(hwnd);
    if (!w || !w->proc) {
        return 0;
    }
    // Copied first because the procedure may destroy the window; w is not read once the call
    // begins, and may dangle after the collection below.
    WNDPROC proc = w->proc;
    auto& walk = g_system->foreignWalk;
    // Marked before the procedure runs, so the walk counts as delivered whatever the procedure
    // does. lParam takes no part in the match.
    if (walk && walk->target == hwnd && walk->message == msg && walk->wParam == wParam) {
        walk->delivered = true;
    }
    // Kept right when a window procedure throws, so the graveyard is still
    // dropped once the calls are over.
    struct Depth {
        Depth() { ++g_system->callDepth; }
        ~Depth() { --g_system->callDepth; }
    };
    LRESULT result = 0;
    {
        // The inner block ends the count before collection. In a nested call the depth drops from
        // 2 to 1 and the graveyard stays; the outermost call drops it to 0 and empties it. After a
        // throw, collection waits for a later call.
        const Depth depth;
        result = proc(hwnd, msg, wParam, lParam);
    }
    CollectGarbage();
    return result;
}

void CollectGarbage()
{
    if (g_system && g_system->callDepth == 0) {
        g_system->graveyard.clear();
    }
}

DWORD Now() { return g_system ? g_system->presenter.Now() : 0; }

namespace {

display::Rect ToDisplay(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

void PresentGeometry(const Window& w)
{
    if (IsTopLevel(w)) {
        g_system->presenter.WindowGeometry(WindowIdOf(w.handle), ToDisplay(w.rect));
    }
}

void PresentShowState(const Window& w)
{
    if (!IsTopLevel(w)) {
        return;
    }
    display::ShowState state = display::ShowState::Hidden;
    // Hidden wins over the other states, and minimized over maximized: a visible window carrying
    // both styles is reported as Minimized.
    if (w.IsVisibleFlag()) {
        state = w.IsMinimized()   ? display::ShowState::Minimized
                : w.IsMaximized() ? display::ShowState::Maximized
                                  : display::ShowState::Normal;
    }
    g_system->presenter.WindowShowState(WindowIdOf(w.handle), state);
    // Whether a button exists depends on the visible flag, so each show-state report refreshes it
    // as well.
    PresentTaskbar(w);
    UpdateMinimizedTitleBar(w.handle);
}

void PresentZOrder()
{
    std::vector<display::WindowId> bottomToTop;
    // zOrder is topmost first and the presenter gets the reverse: A, B, C is sent as C, B, A.
    for (auto it = g_system->zOrder.rbegin(); it != g_system->zOrder.rend(); ++it) {
        bottomToTop.push_back(reinterpret_cast<display::WindowId>(*it));
    }
    g_system->presenter.ZOrderChanged(bottomToTop);
}

void PresentTaskbar(const Window& w)
{
    if (IsTopLevel(w)) {
        g_system->presenter.WindowTaskbar(WindowIdOf(w.handle), HasTaskbarButton(w.handle));
    }
}

void PresentActive()
{
    if (g_system->lastPresentedActive != g_system->active) {
        // Recorded before the presenter is told, so a nested call finds nothing new to report.
        // With no active window the id sent is 0.
        g_system->lastPresentedActive = g_system->active;
        g_system->presenter.WindowActivated(WindowIdOf(g_system->active));
    }
}

void PresentSurface(const Window& root)
{
    if (!IsTopLevel(root) || !root.surface) {
        return;
    }
    const Surface& s = *root.surface;
    // Passes a pointer to the surface's own pixels and marks the whole surface as changed, not
    // just a part.
    g_system->presenter.SurfaceChanged(WindowIdOf(root.handle),
                                       display::PixelView{s.pixels.data(), s.width, s.height, s.stride},
                                       display::Rect{0, 0, s.width, s.height});
}

}  // namespace detail

}  // namespace win

using namespace win;

ATOM RegisterClassExW(const WNDCLASSEXW* wc)
{
    WindowSystemState* sys = System();
    // The size must match exactly, and an atom in place of a name is refused, as is a missing
    // procedure. These failures and a duplicate name all return 0.
    if (!sys || !wc || wc->cbSize != sizeof(WNDCLASSEXW) || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) ||
        !wc->lpfnWndProc || wc->cbWndExtra < 0) {
        return 0;
    }
    const std::u16string_view key = wc->lpszClassName;
    for (const auto& c : sys->classes) {
        if (SameName(c->name, key)) {
            return 0;
        }
    }
    auto cls = std::make_shared<WindowClass>();
    cls->name = wc->lpszClassName;
    cls->style = wc->style;
    cls->proc = wc->lpfnWndProc;
    cls->windowExtra = wc->cbWndExtra;
    cls->instance = wc->hInstance;
    cls->icon = wc->hIcon;
    cls->iconSmall = wc->hIconSm;
    cls->cursor = wc->hCursor;
    cls->background = wc->hbrBackground;
    // Atoms above the predefined ones (0x8000 and up stay for the system).
    ATOM atom = 0xC000;
    for (const auto& c : sys->classes) {
        // Takes one past the highest atom in use: with 0xC000 and 0xC003 registered, the next is
        // 0xC004. Predefined atoms in the 0x8000 range stay below the starting value and do not
        // affect it.
        atom = std::max<ATOM>(atom, static_cast<ATOM>(c->atom + 1));
    }
    // These names get fixed atoms in place of the computed one, so code can refer to them by
    // number.
    if (SameName(key, u"#32770")) {
        atom = 0x8002;
    } else if (SameName(key, u"button")) {
        atom = WC_BUTTON_ATOM;
    } else if (SameName(key, u"edit")) {
        atom = WC_EDIT_ATOM;
    } else if (SameName(key, u"static")) {
        atom = WC_STATIC_ATOM;
    }
    cls->atom = atom;
    sys->classes.push_back(std::move(cls));
    return atom;
}

namespace win::detail {

// The shared pointer keeps the class record alive for the caller even if the class is unregistered
// meanwhile.
std::shared_ptr<const WindowClass> FindClass(LPCWSTR name)
{
    WindowSystemState* sys = System();
    if (!sys || !name) {
        return nullptr;
    }
    if (IS_INTRESOURCE(name)) {
        const ATOM atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
        for (const auto& c : sys->classes) {
            if (c->atom == atom) {
                return c;
            }
        }
        return nullptr;
    }
    const std::u16string_view key = name;
    for (const auto& c : sys->classes) {
        if (SameName(c->name, key)) {
            return c;
        }
    }
    return nullptr;
}

}  // namespace win::detail

BOOL UnregisterClassW(LPCWSTR lpClassName, HINSTANCE)
{
    WindowSystemState* sys = System();
    auto cls = detail::FindClass(lpClassName);
    // Also covers a missing window system, since FindClass then finds nothing; past this point sys
    // is not null.
    if (!cls) {
        return FALSE;
    }
    // Only windows still in the table block removal; one waiting in the graveyard holds its own
    // reference to the class.
    for (const auto& [h, w] : sys->windows) {
        if (w->cls == cls) {
            return FALSE;  // still in use
        }
    }
    std::erase_if(sys->classes, [&](const auto& c) { return c == cls; });
    return TRUE;
}

BOOL GetClassInfoExW(HINSTANCE, LPCWSTR lpszClass, WNDCLASSEXW* lpwcx)
{
    auto cls = detail::FindClass(lpszClass);
    if (!cls || !lpwcx) {
        return FALSE;
    }
    lpwcx->style = cls->style;
    lpwcx->lpfnWndProc = cls->proc;
    // Class extra bytes and the menu name are not kept at registration, so they read back as 0 and
    // nullptr.
    lpwcx->cbClsExtra = 0;
    lpwcx->cbWndExtra = cls->windowExtra;
    lpwcx->hInstance = cls->instance;
    lpwcx->hIcon = cls->icon;
    lpwcx->hCursor = cls->cursor;
    lpwcx->hbrBackground = cls->background;
    lpwcx->lpszMenuName = nullptr;
    // Points into the class record, so the caller's pointer is good only while that record lives.
    lpwcx->lpszClassName = cls->name.c_str();
    lpwcx->hIconSm = cls->iconSmall;
    return TRUE;
}

// One thread owns all windows and queues, so a constant non-zero id is enough.
DWORD GetCurrentThreadId() { return 1; }
