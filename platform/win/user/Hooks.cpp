// WH_CBT hooks: a chain, most recently installed first. The framework uses
// HCBT_CREATEWND to attach its window objects before WM_NCCREATE.

#include "platform/win/user/WindowSystemState.h"

#include <algorithm>

using namespace win;

namespace {

// Runs the hook at one position of sys->hooks, where 0 is the newest. CallCbtHook starts there,
// and a hook procedure passes the event on itself through CallNextHookEx, which finds the caller's
// handle and runs the position after it. Past the end the result is 0. Garbage is collected after
// callDepth is lowered again.
LRESULT CallFrom(std::size_t index, int code, WPARAM wParam, LPARAM lParam)
{
    WindowSystemState* sys = System();
    if (!sys || index >= sys->hooks.size()) {
        return 0;
    }
    // Copied out first, since the procedure may install or remove hooks and so move the vector's
    // elements.
    HOOKPROC proc = sys->hooks[index].proc;
    ++sys->callDepth;
    LRESULT result = proc(code, wParam, lParam);
    --sys->callDepth;
    detail::CollectGarbage();
    return result;
}

}  // namespace

namespace win::detail {

LRESULT CallCbtHook(int code, WPARAM wParam, LPARAM lParam) { return CallFrom(0, code, wParam, lParam); }

}  // namespace win::detail

HHOOK SetWindowsHookExW(int idHook, HOOKPROC lpfn, HINSTANCE, DWORD)
{
    WindowSystemState* sys = System();
    if (!sys || idHook != WH_CBT || !lpfn) {
        return nullptr;
    }
    HHOOK handle = sys->NewHookHandle();
    sys->hooks.insert(sys->hooks.begin(), Hook{handle, lpfn});
    return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hhk)
{
    WindowSystemState* sys = System();
    if (!sys) {
        return FALSE;
    }
    const auto before = sys->hooks.size();
    std::erase_if(sys->hooks, [&](const Hook& h) { return h.handle == hhk; });
    return sys->hooks.size() != before ? TRUE : FALSE;
}

LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam)
{
    WindowSystemState* sys = System();
    if (!sys) {
        return 0;
    }
    // Searching by handle keeps the successor right even after newer hooks were inserted in front.
    auto it = std::find_if(sys->hooks.begin(), sys->hooks.end(), [&](const Hook& h) { return h.handle == hhk; });
    if (it == sys->hooks.end()) {
        return 0;
    }
    return CallFrom(static_cast<std::size_t>(it - sys->hooks.begin()) + 1, nCode, wParam, lParam);
}
