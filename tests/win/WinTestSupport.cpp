/*
 * Backs the window tests with one window procedure that records each message in a shared log,
 * offers it to an optional handler and otherwise falls back to DefWindowProcW. Log and handler are
 * process-wide state, so RegisterTestClass resets both before a test creates windows. The tests
 * then read the log directly or filter it by window and message.
 */
#include "tests/win/WinTestSupport.h"

namespace wintest {

namespace {

Handler g_handler;

LRESULT CALLBACK TestProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Log().push_back({hwnd, message, wParam, lParam});
    if (g_handler) {
        LRESULT result = 0;
        // Calls a copy, because a handler may call SetHandler or re-enter this procedure, and
        // replacing g_handler during the call would destroy the function that is running.
        Handler handler = g_handler;
        if (handler(hwnd, message, wParam, lParam, result)) {
            return result;
        }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

std::vector<Seen>& Log()
{
    static std::vector<Seen> log;
    return log;
}

void SetHandler(Handler handler) { g_handler = std::move(handler); }

void ClearLog() { Log().clear(); }

void RegisterTestClass()
{
    ClearLog();
    g_handler = nullptr;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = TestProc;
    wc.lpszClassName = u"TestWindow";
    RegisterClassExW(&wc);
}

HWND MakeTopLevel(DWORD style, const RECT& r, HWND owner, DWORD exStyle)
{
    // RECT holds edges, not sizes: {10, 10, 50, 50} makes a 40 x 40 window.
    return CreateWindowExW(exStyle, u"TestWindow", u"top", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                           owner, nullptr, nullptr, nullptr);
}

HWND MakeChild(HWND parent, int id, const RECT& r, DWORD style)
{
    return CreateWindowExW(0, u"TestWindow", u"child", WS_CHILD | style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                           nullptr);
}

std::vector<Seen> Of(HWND hwnd, UINT message)
{
    std::vector<Seen> out;
    for (const Seen& s : Log()) {
        if (s.hwnd == hwnd && s.message == message) {
            out.push_back(s);
        }
    }
    return out;
}

}  // namespace wintest
