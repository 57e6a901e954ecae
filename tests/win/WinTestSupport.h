// A plain window class for the window-system tests: its procedure records
// every message it gets and hands it to the default processing, unless a
// test installs a handler that answers first.
#pragma once

#include "platform/win/user/WinUser.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace wintest {

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Messages seen by every window of the class, in order.
std::vector<Seen>& Log();
// Answer a message before the default processing; return true to stop there.
using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;
void SetHandler(Handler handler);

// Registers "TestWindow" (CS_DBLCLKS) into the current window system.
void RegisterTestClass();
HWND MakeTopLevel(DWORD style, const RECT& r, HWND owner = nullptr, DWORD exStyle = 0);
HWND MakeChild(HWND parent, int id, const RECT& r, DWORD style = WS_VISIBLE);

// The messages of `message` the log holds for `hwnd`.
std::vector<Seen> Of(HWND hwnd, UINT message);
void ClearLog();

// A fresh headless world with the test class registered; the handler a test
// installed goes with it.
class WindowSystemTest : public ::testing::Test {
protected:
    WindowSystemTest() { RegisterTestClass(); }
    ~WindowSystemTest() override { SetHandler(nullptr); }
    test::HeadlessWorld world;
};

}  // namespace wintest
