/*
 * Drives the window system in tests by passing synthetic input to the presenter and running the
 * message loop on the calling thread. Pump empties the queue and returns, while RunUntilQuit
 * blocks until a quit message; both record the quit code.
 */
#include "tests/support/HeadlessWorld.h"

#include "platform/win/user/WinUser.h"
#include "platform/win/user/WindowSystem.h"

namespace test {

HeadlessWorld::HeadlessWorld() { win::InstallWindowSystem(m_presenter); }

// Runs before the members are destroyed, so the presenter outlives the window system that was
// installed on it.
HeadlessWorld::~HeadlessWorld() { win::UninstallWindowSystem(); }

void HeadlessWorld::SetScreen(int width, int height, const RECT& workArea)
{
    m_presenter.SetScreen(width, height, {workArea.left, workArea.top, workArea.right, workArea.bottom});
}

void HeadlessWorld::MoveMouse(int x, int y) { m_presenter.MoveMouse({x, y}); }

void HeadlessWorld::Press(int x, int y, display::MouseButton button) { m_presenter.Press({x, y}, button); }

void HeadlessWorld::Release(int x, int y, display::MouseButton button) { m_presenter.Release({x, y}, button); }

void HeadlessWorld::Click(int x, int y, display::MouseButton button) { m_presenter.Click({x, y}, button); }

void HeadlessWorld::DoubleClick(int x, int y, display::MouseButton button) { m_presenter.DoubleClick({x, y}, button); }

void HeadlessWorld::KeyPress(int virtualKey, unsigned modifiers) { m_presenter.KeyPress(virtualKey, modifiers); }

void HeadlessWorld::ChooseSystemMenuItem(HWND hwnd, UINT commandId)
{
    m_presenter.ChooseSystemMenuItem(win::WindowIdOf(hwnd), commandId);
}

int HeadlessWorld::Pump()
{
    int dispatched = 0;
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The quit message is neither dispatched nor counted. The code stays set through later
            // pumps that meet no quit.
            m_quitCode = static_cast<int>(msg.wParam);
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        ++dispatched;
    }
    return dispatched;
}

int HeadlessWorld::RunUntilQuit()
{
    MSG msg{};
    // GetMessageW returns 0 for WM_QUIT and still fills msg, so wParam holds the exit code after
    // the loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    m_quitCode = static_cast<int>(msg.wParam);
    return *m_quitCode;
}

}  // namespace test
