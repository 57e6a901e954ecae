/*
 * Binds CWnd objects to window handles and routes each bound window's messages to its object. A
 * handle enters the per-thread permanent map through Attach, SubclassWindow or the creation hook,
 * and the last two also put AfxWndProc in front of the window's own procedure. From there a
 * message goes through WindowProc and OnWndMsg to a message-map handler or OnCommand, and whatever
 * is not handled goes on to the saved procedure. WM_NCDESTROY ends the binding. FromHandle wraps
 * other windows in temporary objects, which live until a message loop goes idle.
 */
#include "platform/afx/Wnd.h"

#include "platform/afx/AfxGlobals.h"
#include "platform/afx/Menu.h"
#include "platform/afx/MessagePump.h"
#include "platform/afx/ThreadState.h"
#include "platform/afx/WinApp.h"

#include <vector>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

namespace {

HWND HwndOf(const CWnd* pWnd) { return pWnd != nullptr ? pWnd->m_hWnd : nullptr; }

// Where a dialog stood, and how, when its WM_INITDIALOG arrived.
struct InitDialogPlacement {
    RECT rect{};
    DWORD style = 0;
};

// A template's position is relative to its owner's corner, so a modal
// dialog that its own WM_INITDIALOG did not place is centred over its owner
// (or the work area when it has none), as the framework always did. A
// dialog that asks the dialog manager for a place keeps it, and so do
// modeless ones, whose owner stays enabled.
void CentreDialogNobodyPlaced(CWnd& wnd, const InitDialogPlacement& before)
{
    // The first test uses the style from before the handler ran, the second the style now, so a
    // dialog that its handler showed is left where it is.
    if ((before.style & (WS_VISIBLE | DS_ABSALIGN | DS_CENTER | DS_CENTERMOUSE)) != 0 ||
        (wnd.GetStyle() & (WS_VISIBLE | WS_CHILD)) != 0) {
        return;
    }
    RECT rect{};
    // Only the top-left corner is compared: a handler that merely resized the dialog has not
    // placed it, and the centring still happens.
    if (!::GetWindowRect(wnd.m_hWnd, &rect) || rect.left != before.rect.left || rect.top != before.rect.top) {
        return;
    }
    HWND hWndOwner = ::GetWindow(wnd.m_hWnd, GW_OWNER);
    // An enabled owner marks the dialog as modeless.
    if (hWndOwner != nullptr && ::IsWindowEnabled(hWndOwner)) {
        return;
    }
    wnd.CenterWindow();
}

}  // namespace

CWnd::~CWnd()
{
    afx::ThreadState& state = afx::State();
    // Only the object that the permanent map names for the handle destroys the window; a temporary
    // wrapper fails this test and leaves its window alone.
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) {
        // Called directly: during destruction the object is only a CWnd, so
        // its window's last messages get CWnd's handling.
        ::DestroyWindow(m_hWnd);
        // WM_NCDESTROY normally detaches the object. One bound with Attach does not get its
        // window's messages through AfxWndProc, so its map entry is still there and must go before
        // the object does.
        if (m_hWnd != nullptr) {
            Detach();
        }
    }
    // Otherwise the creation hook would attach the next window made to a dead object.
    if (state.pWndInit == this) {
        state.pWndInit = nullptr;
    }
    if (CWinApp* pApp = AfxGetApp(); pApp != nullptr && pApp->m_pMainWnd == this) {
        pApp->m_pMainWnd = nullptr;
    }
}

// --- Objects and handles.

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    if (hWnd == nullptr) {
        return nullptr;
    }
    // The map belongs to the calling thread, so an object bound on another thread is not found
    // here. find is used because operator[] would insert a null entry.
    const auto& map = afx::State().permanentWnds;
    const auto it = map.find(hWnd);
    return it != map.end() ? it->second : nullptr;
}

// Returns the bound object, or a temporary wrapper that stays the same for a handle until
// DeleteTempMap runs. Don't keep the pointer beyond the current message, nor across a nested modal
// loop, which also clears the map when idle.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (hWnd == nullptr) {
        return nullptr;
    }
    if (CWnd* pWnd = FromHandlePermanent(hWnd)) {
        return pWnd;
    }
    auto& temporaries = afx::State().temporaryWnds;
    auto& slot = temporaries[hWnd];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = hWnd;
    }
    return slot.get();
}

void CWnd::DeleteTempMap()
{
    afx::ThreadState& state = afx::State();
    // Moved out first: a destructor must not see a half-cleared map.
    auto windows = std::move(state.temporaryWnds);
    // A moved-from map is valid but its contents are unspecified, so it is emptied explicitly.
    state.temporaryWnds.clear();
    // The wrappers are deleted when this function returns; with a null handle their destructors
    // skip the window altogether.
    for (auto& [hWnd, pWnd] : windows) {
        pWnd->m_hWnd = nullptr;
    }
    auto menus = std::move(state.temporaryMenus);
    state.temporaryMenus.clear();
    for (auto& [hMenu, pMenu] : menus) {
        pMenu->m_hMenu = nullptr;
    }
}

// Only records the binding. The window procedure stays as it is, so messages do not reach this
// object's handlers; SubclassWindow is the call for that.
BOOL CWnd::Attach(HWND hWndNew)
{
    if (hWndNew == nullptr || m_hWnd != nullptr || !::IsWindow(hWndNew) || FromHandlePermanent(hWndNew) != nullptr) {
        return FALSE;
    }
    afx::ThreadState& state = afx::State();
    // This deletes the temporary wrapper, so pointers FromHandle gave out earlier for this window
    // are no longer valid.
    state.temporaryWnds.erase(hWndNew);
    state.permanentWnds[hWndNew] = this;
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr) {
        return nullptr;
    }
    afx::ThreadState& state = afx::State();
    // The entry may name a different object, which must keep it.
    if (auto it = state.permanentWnds.find(hWnd); it != state.permanentWnds.end() && it->second == this) {
        state.permanentWnds.erase(it);
    }
    // The old procedure goes back only while AfxWndProc is still the outermost one. If someone has
    // subclassed the window since, writing it back would cut them out of the chain; then
    // AfxWndProc stays, and the superProcs entry lets it pass messages on without an object.
    if (m_pfnSuper != nullptr && ::GetWindowLongPtrW(hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&AfxWndProc)) {
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        state.superProcs.erase(hWnd);
    }
    m_pfnSuper = nullptr;
    m_hWnd = nullptr;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    // An object holds one window at a time, and a window has at most one permanent object on this
    // thread; a second binding of either kind is refused.
    if (hWnd == nullptr || m_hWnd != nullptr || !::IsWindow(hWnd) || FromHandlePermanent(hWnd) != nullptr) {
        return FALSE;
    }
    afx::AttachAndSubclass(this, hWnd);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    // A missing control gives a null handle, which SubclassWindow turns into FALSE.
    return SubclassWindow(::GetDlgItem(HwndOf(pParent), static_cast<int>(nID)));
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

// --- Creation and destruction.

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // Static, because callers keep the returned pointer. The name is the same for every call, so
    // the first registration settles the style, cursor, brush and icon, and later calls get that
    // class whatever they pass.
    static constexpr WCHAR kClassName[] = WTEXT("AfxWnd");
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    if (!::GetClassInfoExW(AfxGetInstanceHandle(), kClassName, &existing)) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = nClassStyle;
        // A plain default procedure is enough: the creation hook puts AfxWndProc in front of it,
        // and it becomes the object's m_pfnSuper.
        wc.lpfnWndProc = &::DefWindowProcW;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hIcon = hIcon;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.lpszClassName = kClassName;
        ::RegisterClassExW(&wc);
    }
    return kClassName;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext*)
{
    // For a child window the menu argument carries the control ID. CreateWindowExW wants a size,
    // not corners: left 10 and right 110 give a width of 100.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, HwndOf(pParentWnd), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    if (m_hWnd != nullptr) {
        return FALSE;
    }
    if (lpszClassName == nullptr) {
        lpszClassName = AfxRegisterWndClass(0);
    }
    // The hook binds the object while CreateWindowExW is still running, so WM_CREATE already
    // reaches the object's handlers. Binding after the call returned would miss it.
    return afx::CreateHooked(this, [&] {
        return ::CreateWindowExW(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent,
                                 nIDorHMenu, AfxGetInstanceHandle(), lpParam);
    });
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr) {
        return FALSE;
    }
    // WM_DESTROY and WM_NCDESTROY are handled before this returns. An object whose PostNcDestroy
    // deletes it is gone by then, so callers must not touch such an object afterwards.
    return ::DestroyWindow(m_hWnd);
}

// --- Message routing.

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    afx::ThreadState& state = afx::State();
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    LRESULT lResult = 0;
    // Reached when an object was detached while another subclass sat on top of AfxWndProc, and for
    // messages that arrive after the binding has ended.
    if (pWnd == nullptr) {
        const auto it = state.superProcs.find(hWnd);
        WNDPROC pfnSuper = it != state.superProcs.end() ? it->second : nullptr;
        lResult = pfnSuper != nullptr ? ::CallWindowProcW(pfnSuper, hWnd, message, wParam, lParam)
                                      : ::DefWindowProcW(hWnd, message, wParam, lParam);
    } else {
        // Handlers can cause nested messages. If a WM_SIZE handler calls SetWindowText, the nested
        // WM_SETTEXT overwrites lastSent; restoring the saved copy makes a later Default pass on
        // WM_SIZE again.
        const afx::SentMessage saved = state.lastSent;
        state.lastSent = {hWnd, message, wParam, lParam};
        InitDialogPlacement before;
        // Taken before the handler runs, as the handler may move, restyle or show the dialog.
        if (message == WM_INITDIALOG) {
            ::GetWindowRect(hWnd, &before.rect);
            before.style = pWnd->GetStyle();
        }
        lResult = pWnd->WindowProc(message, wParam, lParam);
        state.lastSent = saved;
        // The handler may have destroyed the window or deleted the object, so pWnd is used again
        // only if the map still names it for this handle.
        if (message == WM_INITDIALOG && ::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == pWnd) {
            CentreDialogNobodyPlaced(*pWnd, before);
        }
    }
    if (message == WM_NCDESTROY) {
        // The object may be deleted by now; only the maps are looked at. A
        // class whose OnNcDestroy skipped the base still ends detached.
        if (CWnd* pStill = CWnd::FromHandlePermanent(hWnd)) {
            pStill->Detach();
        }
        // Handle values are reused, and a stale entry would give a later window the wrong
        // procedure. Erasing is harmless if Detach has already done it.
        state.superProcs.erase(hWnd);
    }
    return lResult;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    // A handler's result is final; the previous procedure sees the message only when no handler
    // took it or the handler calls Default.
    if (!OnWndMsg(message, wParam, lParam, &lResult)) {
        lResult = DefWindowProc(message, wParam, lParam);
    }
    return lResult;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // WM_COMMAND goes to OnCommand alone and is not looked up in the map as a window message. A
    // handled command answers 0, an unhandled one falls through to DefWindowProc.
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) {
            return FALSE;
        }
        *pResult = 0;
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* pEntry = afx::FindMessageEntry(GetMessageMap(), message);
    if (pEntry == nullptr) {
        return FALSE;
    }
    *pResult = pEntry->pfn(this, wParam, lParam);
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null when the object was bound with Attach, so the system default is used instead.
    if (m_pfnSuper != nullptr) {
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    }
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word is the ID and the high word the notification code: 0x03000005 is EN_CHANGE
    // (0x0300) from control 5.
    const UINT nID = LOWORD(wParam);
    int nCode = HIWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    if (hWndCtrl == nullptr) {
        // Menus (0) and accelerators (1) both send plain commands.
        nCode = CN_COMMAND;
    } else {
        // The control's own object gets the first chance; if it handles the notification, the
        // parent's command handlers never see it.
        if (CWnd* pChild = FromHandlePermanent(hWndCtrl)) {
            LRESULT lResult = 0;
            if (pChild->OnChildNotify(WM_COMMAND, wParam, lParam, &lResult)) {
                return TRUE;
            }
        }
        // A control without an ID cannot be matched to a command entry, so its notification counts
        // as unhandled. A menu command with ID 0 does not come this way and is still routed.
        if (nID == 0) {
            return FALSE;
        }
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The offset keeps reflected notifications apart from the window's own messages in the same
    // map: WM_COMMAND (0x0111) is looked up as WM_REFLECT_BASE + 0x0111.
    const AFX_MSGMAP_ENTRY* pEntry = afx::FindMessageEntry(GetMessageMap(), WM_REFLECT_BASE + message);
    if (pEntry == nullptr) {
        return FALSE;
    }
    // Having an entry is what counts as handled; the handler's result does not change the TRUE
    // returned below.
    const LRESULT lResult = pEntry->pfn(this, wParam, lParam);
    if (pResult != nullptr) {
        *pResult = lResult;
    }
    return TRUE;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

void CWnd::PostNcDestroy() {}

LRESULT CWnd::Default()
{
    // Resends the message as it arrived, so a handler that changes its own parameters does not
    // affect what is passed on. Meaningful only while AfxWndProc is handling a message for this
    // thread.
    const afx::SentMessage& current = afx::State().lastSent;
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        // Windows without a permanent object are stepped over, so a plain control inside a dialog
        // still lets the dialog see its keys.
        if (CWnd* pWnd = FromHandlePermanent(hWnd); pWnd != nullptr && pWnd->PreTranslateMessage(pMsg)) {
            return TRUE;
        }
        // Tested after the call, so the stop window gets its turn too. With a null stop the walk
        // runs until GetParent has nothing more to give; for a popup that includes its owner.
        if (hWnd == hWndStop) {
            break;
        }
    }
    return FALSE;
}

// --- The modal loop.

int CWnd::RunModalLoop(DWORD dwFlags)
{
    m_nFlags |= WF_CONTINUEMODAL;
    // Showing is put off until the queue first runs empty, and is not needed if the window is
    // already visible.
    bool bShowIdle = (dwFlags & MLF_SHOWONIDLE) != 0 && (GetStyle() & WS_VISIBLE) == 0;
    while (ContinueModal()) {
        MSG msg{};
        const afx::PumpResult result = afx::PumpMessage(msg);
        if (result == afx::PumpResult::Empty) {
            if (bShowIdle) {
                bShowIdle = false;
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                // Showing and painting may have queued new messages, so the queue is pumped again
                // before the loop waits.
                continue;
            }
            // Wrappers are cleared here rather than after each message. A handler further up the
            // stack that started this loop loses the temporaries it held.
            DeleteTempMap();
            if (!::WaitMessage()) {
                // No window system to wait on: nothing can end the loop any more.
                EndModalLoop(-1);
            }
            continue;
        }
        // WM_QUIT is meant for the outermost loop. It is posted again so that each enclosing loop
        // ends in turn, and this one returns -1.
        if (result == afx::PumpResult::Quit) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            EndModalLoop(-1);
            break;
        }
    }
    // Members are read after the loop, so the object must outlive it even if its window does not.
    m_nFlags &= ~WF_CONTINUEMODAL;
    return m_nModalResult;
}

BOOL CWnd::ContinueModal()
{
    // A window destroyed under the loop ends it as well.
    return (m_nFlags & WF_CONTINUEMODAL) != 0 && m_hWnd != nullptr;
}

void CWnd::EndModalLoop(int nResult)
{
    // Only records the result and clears the flag. RunModalLoop notices at its next ContinueModal
    // test, after the current handler has returned, so code following this call still runs.
    m_nModalResult = nResult;
    m_nFlags &= ~WF_CONTINUEMODAL;
}

// --- Window state.

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)); }
// The CWnd pointers returned here and below come from FromHandle: null for no window, and possibly
// a temporary.
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
// Gives the bare handle without creating a wrapper, so the result does not depend on the temporary
// map.
void CWnd::GetDlgItem(int nID, HWND* phWnd) const { *phWnd = ::GetDlgItem(m_hWnd, nID); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
BOOL CWnd::IsChild(const CWnd* pWnd) const { return ::IsChild(m_hWnd, HwndOf(pWnd)); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    const DWORD dwStyle = GetStyle();
    const bool bChild = (dwStyle & WS_CHILD) != 0;
    // An explicit alternate wins; otherwise a child is centred on its parent and a top-level
    // window on its owner.
    HWND hWndCenter = pAlternateOwner != nullptr ? pAlternateOwner->m_hWnd
                      : bChild                   ? ::GetParent(m_hWnd)
                                                 : ::GetWindow(m_hWnd, GW_OWNER);
    CRect rcDlg;
    if (!::GetWindowRect(m_hWnd, &rcDlg)) {
        return;
    }
    CRect rcArea;
    CRect rcCenter;
    if (!bChild) {
        // A hidden or minimised owner has no useful position on screen, so it is treated as
        // absent.
        if (hWndCenter != nullptr && (!::IsWindowVisible(hWndCenter) || ::IsIconic(hWndCenter))) {
            hWndCenter = nullptr;
        }
        MONITORINFO mi{};
        mi.cbSize = sizeof(mi);
        if (hWndCenter == nullptr) {
            CWnd* pMainWnd = AfxGetMainWnd();
            // With no main window the handle is null and the primary monitor is used.
            HMONITOR hMonitor = ::MonitorFromWindow(HwndOf(pMainWnd), MONITOR_DEFAULTTOPRIMARY);
            if (!::GetMonitorInfoW(hMonitor, &mi)) {
                return;
            }
            rcCenter = mi.rcWork;
        } else {
            if (!::GetWindowRect(hWndCenter, &rcCenter) ||
                !::GetMonitorInfoW(::MonitorFromWindow(hWndCenter, MONITOR_DEFAULTTONEAREST), &mi)) {
                return;
            }
        }
        // The window is kept inside the work area of the monitor chosen above, even where the
        // owner hangs over its edge.
        rcArea = mi.rcWork;
    } else {
        // A child's position is given in its parent's client coordinates, so both rectangles are
        // brought into that space. rcDlg stays in screen coordinates because only its size is
        // used.
        HWND hWndParent = ::GetParent(m_hWnd);
        if (hWndCenter == nullptr) {
            hWndCenter = hWndParent;
        }
        ::GetClientRect(hWndParent, &rcArea);
        ::GetClientRect(hWndCenter, &rcCenter);
        ::MapWindowPoints(hWndCenter, hWndParent, reinterpret_cast<POINT*>(&rcCenter), 2);
    }

    const int cx = rcDlg.Width();
    const int cy = rcDlg.Height();
    // Centres from 100 to 500 with a width of 200 give 300 - 100 = 200.
    int x = (rcCenter.left + rcCenter.right) / 2 - cx / 2;
    int y = (rcCenter.top + rcCenter.bottom) / 2 - cy / 2;
    // Right and bottom first, so a window larger than the area keeps its
    // top-left corner visible.
    if (x + cx > rcArea.right) {
        // With a right edge of 1920 and a width of 300, an x of 1800 becomes 1620.
        x = rcArea.right - cx;
    }
    if (x < rcArea.left) {
        x = rcArea.left;
    }
    if (y + cy > rcArea.bottom) {
        y = rcArea.bottom - cy;
    }
    if (y < rcArea.top) {
        y = rcArea.top;
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    // A null pWndInsertAfter becomes a null handle, which is HWND_TOP: the window is raised unless
    // nFlags holds SWP_NOZORDER.
    return ::SetWindowPos(m_hWnd, HwndOf(pWndInsertAfter), x, y, cx, cy, nFlags);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }

// A RECT has the layout of two POINTs, so both corners are converted in one call; a null window
// stands for the screen.
void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(lpRect), 2);
}

void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(lpRect), 2);
}

int CWnd::SetWindowRgn(HRGN hRgn, BOOL bRedraw) { return ::SetWindowRgn(m_hWnd, hRgn, bRedraw); }
int CWnd::GetWindowRgn(HRGN hRgn) const { return ::GetWindowRgn(m_hWnd, hRgn); }

void CWnd::SetWindowText(LPCTSTR lpszString) { ::SetWindowTextW(m_hWnd, lpszString); }

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
    return ::GetWindowTextW(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const
{
    const int nLength = ::GetWindowTextLengthW(m_hWnd);
    // One element more than the length, for the terminator: "abc" needs 4. A length of 0 still
    // gives a one-character buffer, so data() can be written to.
    std::vector<WCHAR> buffer(static_cast<std::size_t>(nLength > 0 ? nLength : 0) + 1, WTEXT('\0'));
    const int nCopied = ::GetWindowTextW(m_hWnd, buffer.data(), static_cast<int>(buffer.size()));
    // Uses the count actually copied, since the text may have become shorter after its length was
    // read.
    rString.assign(buffer.data(), static_cast<std::size_t>(nCopied > 0 ? nCopied : 0));
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    // The answer is the icon set before, which the window did not own; freeing it is up to the
    // caller.
    return reinterpret_cast<HICON>(
        ::SendMessageW(m_hWnd, WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

HICON CWnd::GetIcon(BOOL bBigIcon) const
{
    return reinterpret_cast<HICON>(::SendMessageW(m_hWnd, WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL, 0));
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendDlgItemMessageW(m_hWnd, nID, message, wParam, lParam);
}

// Returns the window that had the focus before, not this one; null if there was none.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, HRGN hrgnUpdate, UINT flags)
{
    return ::RedrawWindow(m_hWnd, lpRectUpdate, hrgnUpdate, flags);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer)
{
    // With a null lpfnTimer the timer arrives as WM_TIMER and can be mapped to OnTimer.
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

// --- Handlers.

int CWnd::OnCreate(LPCREATESTRUCTW) { return static_cast<int>(Default()); }
// The base handlers here ignore their arguments and call Default. An override that calls its base
// with altered values therefore still passes on the original message.
void CWnd::OnDestroy() { Default(); }

void CWnd::OnNcDestroy()
{
    // Has to come first: Default needs m_hWnd and m_pfnSuper, and Detach clears both.
    Default();
    if (CWinApp* pApp = AfxGetApp(); pApp != nullptr && pApp->m_pMainWnd == this) {
        pApp->m_pMainWnd = nullptr;
    }
    Detach();
    // Must stay last, because an override may delete the object; no member may be touched after
    // it.
    PostNcDestroy();
}

void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnClose() { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }

void CWnd::OnParentNotify(UINT message, LPARAM lParam)
{
    // The low word is the event. Only for WM_CREATE and WM_DESTROY is lParam a child's handle; for
    // mouse events it holds coordinates, so it must not be cast before this test.
    const UINT nEvent = LOWORD(message);
    if (nEvent == WM_CREATE || nEvent == WM_DESTROY) {
        if (CWnd* pChild = FromHandlePermanent(reinterpret_cast<HWND>(lParam))) {
            const afx::SentMessage& current = afx::State().lastSent;
            LRESULT lResult = 0;
            // The child gets the whole WM_PARENTNOTIFY in reflected form, with its original
            // parameters; if it has an entry for it, the default handling is skipped.
            if (pChild->OnChildNotify(current.message, current.wParam, current.lParam, &lResult)) {
                return;
            }
        }
    }
    Default();
}
