#include "platform/win/user/WinUser.h"
#include "platform/win/user/WindowSystem.h"
#include "tests/win/WinTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace wintest;

namespace {

class WindowTree : public WindowSystemTest {};

TEST_F(WindowTree, GetParentIsTheOwnerOfAPopupAndTheParentOfAChild)
{
    HWND owner = MakeTopLevel(WS_POPUP, {0, 0, 100, 100});
    HWND popup = MakeTopLevel(WS_POPUP, {10, 10, 50, 50}, owner);
    HWND overlapped = MakeTopLevel(WS_OVERLAPPED | WS_CAPTION, {10, 10, 50, 50}, owner);
    HWND child = MakeChild(popup, 7, {0, 0, 10, 10});
    // An owner given as a child means that child's top-level window.
    HWND ownedViaChild = MakeTopLevel(WS_POPUP, {0, 0, 5, 5}, child);
    EXPECT_EQ(GetParent(popup), owner);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    EXPECT_EQ(GetParent(overlapped), nullptr) << "an overlapped window's owner is not its parent";
    EXPECT_EQ(GetWindow(overlapped, GW_OWNER), owner);
    EXPECT_EQ(GetParent(child), popup);
    EXPECT_EQ(GetWindow(ownedViaChild, GW_OWNER), popup);
    EXPECT_EQ(GetAncestor(child, GA_ROOT), popup);
    // GA_ROOT climbs parent links only and stops at popup; GA_ROOTOWNER goes on through popup's
    // owner link and ends at owner.
    EXPECT_EQ(GetAncestor(child, GA_ROOTOWNER), owner);
    EXPECT_TRUE(IsChild(popup, child));
    // Ownership is not parenthood, so an owned popup does not count as a child of its owner.
    EXPECT_FALSE(IsChild(owner, popup));
}

TEST_F(WindowTree, DestructionOrderFollowsOwnersAndChildren)
{
    HWND owner = MakeTopLevel(WS_POPUP, {0, 0, 100, 100});
    HWND a = MakeChild(owner, 1, {0, 0, 10, 10});
    HWND aa = MakeChild(a, 2, {0, 0, 5, 5});
    HWND owned = MakeTopLevel(WS_POPUP, {0, 0, 10, 10}, owner);
    HWND ownedChild = MakeChild(owned, 3, {0, 0, 5, 5});
    ClearLog();
    ASSERT_TRUE(DestroyWindow(owner));

    std::vector<std::pair<HWND, UINT>> order;
    for (const Seen& s : Log()) {
        if (s.message == WM_DESTROY || s.message == WM_NCDESTROY) {
            order.emplace_back(s.hwnd, s.message);
        }
    }
    // The owned window and its child are finished before owner gets its own WM_DESTROY. Within one
    // tree WM_DESTROY travels down and WM_NCDESTROY comes back up: owner, a, aa, then aa, a,
    // owner. A parent's last message therefore comes after its children's.
    const std::vector<std::pair<HWND, UINT>> expected{
        {owned, WM_DESTROY}, {ownedChild, WM_DESTROY}, {ownedChild, WM_NCDESTROY}, {owned, WM_NCDESTROY},
        {owner, WM_DESTROY}, {a, WM_DESTROY},          {aa, WM_DESTROY},           {aa, WM_NCDESTROY},
        {a, WM_NCDESTROY},   {owner, WM_NCDESTROY},
    };
    EXPECT_EQ(order, expected);
    for (HWND h : {owner, a, aa, owned, ownedChild}) {
        EXPECT_FALSE(IsWindow(h));
    }
}

TEST_F(WindowTree, DestroyedHandlesFailHarmlesslyAndAreNeverReused)
{
    HWND first = MakeTopLevel(WS_POPUP, {0, 0, 10, 10});
    ASSERT_TRUE(DestroyWindow(first));
    EXPECT_FALSE(DestroyWindow(first));
    EXPECT_FALSE(ShowWindow(first, SW_SHOW));
    EXPECT_FALSE(SetWindowPos(first, nullptr, 0, 0, 1, 1, 0));
    EXPECT_FALSE(PostMessageW(first, WM_USER, 0, 0));
    EXPECT_EQ(SendMessageW(first, WM_GETTEXTLENGTH, 0, 0), 0);
    RECT r{1, 2, 3, 4};
    EXPECT_FALSE(GetWindowRect(first, &r));
    EXPECT_EQ(GetParent(first), nullptr);
    std::vector<HWND> later;
    later.reserve(50);
    for (int i = 0; i < 50; ++i) {
        later.push_back(MakeTopLevel(WS_POPUP, {0, 0, 10, 10}));
    }
    EXPECT_EQ(std::count(later.begin(), later.end(), first), 0);
}

TEST_F(WindowTree, AHandlerMayDestroyWindowsWhileTheyAreBeingDestroyed)
{
    HWND owner = MakeTopLevel(WS_POPUP, {0, 0, 100, 100});
    HWND sibling = MakeChild(owner, 1, {0, 0, 10, 10});
    HWND other = MakeChild(owner, 2, {0, 0, 10, 10});
    // Runs inside the outer DestroyWindow(owner) and asks to destroy the other child, the owner
    // already being destroyed, and the window whose message this is. A second WM_DESTROY to
    // sibling would enter this branch again. The captured locals stay usable because the fixture
    // removes the handler before its world is torn down.
    SetHandler([&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_DESTROY && h == sibling) {
            DestroyWindow(other);
            DestroyWindow(owner);
            DestroyWindow(sibling);
        }
        return false;
    });
    EXPECT_TRUE(DestroyWindow(owner));
    EXPECT_FALSE(IsWindow(owner));
    EXPECT_FALSE(IsWindow(sibling));
    EXPECT_FALSE(IsWindow(other));
    // Both the handler and the outer destruction cover this window, yet it must get its final
    // message exactly once.
    EXPECT_EQ(Of(other, WM_NCDESTROY).size(), 1u);
}

TEST_F(WindowTree, CbtHookSeesTheWindowBeforeNcCreateAndCanRefuseIt)
{
    // These are static because the hook procedure is a plain function pointer, and a lambda
    // converts to one only if it captures nothing.
    static std::vector<UINT>* seenBefore = nullptr;
    static bool refuse = false;
    static HHOOK hook = nullptr;
    std::vector<UINT> before;
    seenBefore = &before;
    hook = SetWindowsHookExW(
        WH_CBT,
        [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (code == HCBT_CREATEWND) {
                auto* cbt = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
                EXPECT_TRUE(IsWindow(reinterpret_cast<HWND>(wParam)));
                EXPECT_EQ(std::u16string(cbt->lpcs->lpszClass), u"TestWindow");
                // Notes how many messages the log held when the hook ran; 0 proves that nothing
                // reached the window procedure earlier.
                seenBefore->push_back(static_cast<UINT>(Log().size()));
                // A nonzero result for HCBT_CREATEWND cancels the creation, and CreateWindowExW
                // then returns null.
                if (refuse) {
                    return 1;
                }
            }
            return CallNextHookEx(hook, code, wParam, lParam);
        },
        nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    ClearLog();
    HWND w = MakeTopLevel(WS_POPUP, {0, 0, 10, 10});
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0], 0u) << "the hook runs before the window procedure sees anything";
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().front().message, WM_NCCREATE);

    refuse = true;
    ClearLog();
    EXPECT_EQ(MakeTopLevel(WS_POPUP, {0, 0, 10, 10}), nullptr);
    EXPECT_TRUE(Log().empty());
    refuse = false;
    EXPECT_TRUE(UnhookWindowsHookEx(hook));
    EXPECT_FALSE(UnhookWindowsHookEx(hook));
}

TEST_F(WindowTree, ParentNotifyOnChildCreationAndDestructionUnlessOptedOut)
{
    HWND parent = MakeTopLevel(WS_POPUP, {0, 0, 100, 100});
    HWND child = MakeChild(parent, 5, {0, 0, 10, 10});
    // Created without MakeChild, which always passes 0 as the extended style.
    HWND quiet = CreateWindowExW(WS_EX_NOPARENTNOTIFY, u"TestWindow", u"", WS_CHILD, 0, 0, 5, 5, parent,
                                 reinterpret_cast<HMENU>(6), nullptr, nullptr);
    DestroyWindow(child);
    DestroyWindow(quiet);
    const auto notes = Of(parent, WM_PARENTNOTIFY);
    // Both notes come from child, one for its creation and one for its destruction; quiet would
    // have raised the count to 4.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(LOWORD(notes[0].wParam), WM_CREATE);
    // The high word carries the child's id, 5 as given to MakeChild, and lParam carries its
    // handle.
    EXPECT_EQ(HIWORD(notes[0].wParam), 5);
    EXPECT_EQ(reinterpret_cast<HWND>(notes[0].lParam), child);
    EXPECT_EQ(LOWORD(notes[1].wParam), WM_DESTROY);
}

TEST_F(WindowTree, LongPtrSlotsAndSubclassing)
{
    static WNDPROC original = nullptr;
    static int subclassed = 0;
    HWND w = MakeTopLevel(WS_POPUP, {0, 0, 10, 10});
    // The id travels through the HMENU argument, so -1 checks that the sign survives the trip
    // there and back.
    HWND child = MakeChild(w, -1, {0, 0, 5, 5});
    EXPECT_EQ(GetDlgItem(w, -1), child);
    EXPECT_EQ(GetDlgCtrlID(child), -1);
    EXPECT_EQ(GetWindowLongPtrW(w, GWLP_USERDATA), 0);
    // The call returns the previous value, which is 0 for a slot not written before.
    EXPECT_EQ(SetWindowLongPtrW(w, GWLP_USERDATA, 42), 0);
    EXPECT_EQ(GetWindowLongPtrW(w, GWLP_USERDATA), 42);
    EXPECT_EQ(GetWindowLongPtrW(w, DWLP_USER), 0) << "no extra bytes in this class";
    // Must be saved before the swap, since the replacement passes each message on to it; that is
    // how WM_USER still reaches the log.
    original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w, GWLP_WNDPROC));
    // The unary plus turns the lambda into a function pointer, which the cast to LONG_PTR needs.
    SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                          if (m == WM_USER) {
                              ++subclassed;
                          }
                          return CallWindowProcW(original, h, m, wp, lp);
                      }));
    SendMessageW(w, WM_USER, 0, 0);
    EXPECT_EQ(subclassed, 1);
    EXPECT_EQ(Of(w, WM_USER).size(), 1u) << "the subclass passed it on";
    EXPECT_TRUE(SetWindowTextW(w, u"Quorvane"));
    // The room includes the terminating null, so the eight-letter title is cut to four letters,
    // and the returned 4 leaves the null out.
    WCHAR buffer[5];
    EXPECT_EQ(GetWindowTextW(w, buffer, 5), 4);
    EXPECT_EQ(std::u16string(buffer), u"Quor");
    EXPECT_EQ(GetWindowTextLengthW(w), 8);
    WCHAR cls[32];
    EXPECT_EQ(GetClassNameW(w, cls, 32), 10);
    EXPECT_EQ(std::u16string(cls), u"TestWindow");
}

}  // namespace
