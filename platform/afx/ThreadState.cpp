#include "platform/afx/ThreadState.h"

#include "platform/afx/AfxGlobals.h"
#include "platform/afx/Wnd.h"

#include <cassert>

namespace afx {

ThreadState& State()
{
    thread_local ThreadState* pState = new ThreadState;
    return *pState;
}

namespace {

LRESULT CALLBACK CbtFilterHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    ThreadState& state = State();
    if (nCode == HCBT_CREATEWND && state.pWndInit != nullptr) {
        CWnd* pWnd = state.pWndInit;
        state.pWndInit = nullptr;
        AttachAndSubclass(pWnd, reinterpret_cast<HWND>(wParam));
    }
    return ::CallNextHookEx(state.hHookCbt, nCode, wParam, lParam);
}

}  // namespace

void HookWindowCreate(CWnd* pWnd)
{
    ThreadState& state = State();
    if (state.nHookDepth++ == 0) {
        state.hHookCbt = ::SetWindowsHookExW(WH_CBT, &CbtFilterHook, nullptr, ::GetCurrentThreadId());
    }
    state.pWndInit = pWnd;
}

void UnhookWindowCreate()
{
    ThreadState& state = State();
    assert(state.nHookDepth > 0);
    state.pWndInit = nullptr;
    if (--state.nHookDepth == 0 && state.hHookCbt != nullptr) {
        ::UnhookWindowsHookEx(state.hHookCbt);
        state.hHookCbt = nullptr;
    }
}

BOOL KeepCreated(CWnd* pWnd, HWND hWnd)
{
    if (hWnd == nullptr) {
        // A window refused during creation is gone; forget it if it was attached.
        pWnd->Detach();
        return FALSE;
    }
    if (pWnd->m_hWnd != hWnd) {
        // A half-made object is worse than none.
        ::DestroyWindow(hWnd);
        pWnd->Detach();
        return FALSE;
    }
    return TRUE;
}

void AttachAndSubclass(CWnd* pWnd, HWND hWnd)
{
    // The walk only has objects to ask once a window is attached.
    [[maybe_unused]] static const bool bFilterInstalled = (AfxInstallMessageFilter(), true);
    ThreadState& state = State();
    assert(pWnd->m_hWnd == nullptr && !state.permanentWnds.contains(hWnd));
    state.temporaryWnds.erase(hWnd);
    state.permanentWnds[hWnd] = pWnd;
    pWnd->m_hWnd = hWnd;

    auto previous =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    if (previous == &AfxWndProc) {
        // Subclassed before by an object since detached: keep the original.
        previous = state.superProcs[hWnd];
    }
    pWnd->m_pfnSuper = previous;
    state.superProcs[hWnd] = previous;
}

}  // namespace afx
