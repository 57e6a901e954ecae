// A headless world with a recording dialog procedure: every message the
// dialog procedure sees is kept, and a test can act inside WM_INITDIALOG or
// answer a message itself.
#pragma once

#include "platform/win/user/DialogManager.h"
#include "platform/win/Windows.h"
#include "tests/dialog/DialogBuilder.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace dlgtest {

struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool visible;  // the dialog's visibility when the message came
};

class DialogTest : public ::testing::Test {
protected:
    DialogTest() { s_current = this; }
    ~DialogTest() override { s_current = nullptr; }

    HWND Create(const Dialog& dialog, HWND owner = nullptr, LPARAM initParam = 0)
    {
        std::vector<BYTE> bytes = Build(dialog);
        return win::CreateDialogFromBytes(GetModuleHandleW(nullptr), bytes, owner, &Proc, initParam);
    }

    // Pumps the queue the way a dialog's message loop does.
    void PumpDialog(HWND hDlg)
    {
        MSG msg{};
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessageW(hDlg, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
    }

    std::vector<Seen> SeenOf(UINT message) const
    {
        std::vector<Seen> found;
        for (const Seen& seen : m_seen)
            if (seen.message == message)
                found.push_back(seen);
        return found;
    }

    // The WM_COMMAND ids the dialog procedure received, in order.
    std::vector<int> Commands() const
    {
        std::vector<int> ids;
        for (const Seen& seen : SeenOf(WM_COMMAND))
            ids.push_back(LOWORD(seen.wParam));
        return ids;
    }

    test::HeadlessWorld m_world;
    std::vector<Seen> m_seen;
    BOOL m_initResult = TRUE;
    std::function<void(HWND)> m_onInit;
    // Answers a message instead of the default processing when it returns a value.
    std::function<std::optional<INT_PTR>(HWND, UINT, WPARAM, LPARAM)> m_answer;

    static INT_PTR CALLBACK Proc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
    {
        DialogTest* self = s_current;
        if (!self)
            return FALSE;
        self->m_seen.push_back({message, wParam, lParam, IsWindowVisible(hDlg) != FALSE});
        if (self->m_answer) {
            if (auto answer = self->m_answer(hDlg, message, wParam, lParam))
                return *answer;
        }
        if (message == WM_INITDIALOG) {
            if (self->m_onInit)
                self->m_onInit(hDlg);
            return self->m_initResult;
        }
        return FALSE;
    }

private:
    static inline DialogTest* s_current = nullptr;
};

// Counts the top-level windows that exist.
inline int TopLevelWindowCount()
{
    int count = 0;
    for (HWND hwnd = GetTopWindow(nullptr); hwnd; hwnd = GetWindow(hwnd, GW_HWNDNEXT))
        ++count;
    return count;
}

inline RECT ChildRect(HWND hDlg, HWND hCtl)
{
    RECT rect{};
    GetWindowRect(hCtl, &rect);
    MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

inline std::u16string TextOf(HWND hwnd)
{
    WCHAR buffer[256] = {};
    int length = GetWindowTextW(hwnd, buffer, 256);
    return std::u16string(buffer, length > 0 ? length : 0);
}

inline std::u16string ClassOf(HWND hwnd)
{
    WCHAR buffer[64] = {};
    int length = GetClassNameW(hwnd, buffer, 64);
    return std::u16string(buffer, length > 0 ? length : 0);
}

}  // namespace dlgtest

inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& os, const RECT& r)
{
    return os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
