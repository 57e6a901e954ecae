// A fresh headless world for one test: constructing it installs a new
// HeadlessPresenter and window system; destroying it destroys every window
// left and uninstalls both. Input is synthesized at screen coordinates.
#pragma once

#include "platform/headless/HeadlessPresenter.h"
#include "platform/win/base/WinDef.h"

#include <functional>
#include <optional>
#include <string>

namespace test {

class HeadlessWorld {
public:
    HeadlessWorld();
    ~HeadlessWorld();
    HeadlessWorld(const HeadlessWorld&) = delete;
    HeadlessWorld& operator=(const HeadlessWorld&) = delete;

    display::HeadlessPresenter& Presenter() { return m_presenter; }

    void SetScreen(int width, int height, const RECT& workArea);
    void AdvanceTime(DWORD ms) { m_presenter.AdvanceTime(ms); }
    DWORD Now() const { return m_presenter.Now(); }

    void MoveMouse(int x, int y);
    void Press(int x, int y, display::MouseButton button = display::MouseButton::Left);
    void Release(int x, int y, display::MouseButton button = display::MouseButton::Left);
    void Click(int x, int y, display::MouseButton button = display::MouseButton::Left);
    void DoubleClick(int x, int y, display::MouseButton button = display::MouseButton::Left);
    void KeyDown(int virtualKey) { m_presenter.KeyDown(virtualKey); }
    void KeyUp(int virtualKey) { m_presenter.KeyUp(virtualKey); }
    void KeyPress(int virtualKey, unsigned modifiers = display::NoModifier);
    void ChooseSystemMenuItem(HWND hwnd, UINT commandId);

    // Runs when a message loop waits with an empty queue, one per wait.
    void AddIdleStep(std::function<void()> step) { m_presenter.AddIdleStep(std::move(step)); }

    // Raw pump: PeekMessageW / TranslateMessage / DispatchMessageW until
    // nothing is left (no pre-translate walk, idle steps untouched).
    // Returns the number of messages dispatched; a WM_QUIT taken stops the
    // pump and is remembered in QuitCode().
    int Pump();
    // GetMessageW loop until WM_QUIT (idle steps run as it waits); returns
    // the quit code.
    int RunUntilQuit();
    std::optional<int> QuitCode() const { return m_quitCode; }

    display::Screenshot CaptureScreen() const { return m_presenter.Capture(); }
    [[nodiscard]] bool Capture(const std::string& pngPath) const { return m_presenter.CaptureToPng(pngPath); }

private:
    display::HeadlessPresenter m_presenter;
    std::optional<int> m_quitCode;
};

}  // namespace test
