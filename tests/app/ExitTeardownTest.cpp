// The main window's close button ends the process with exit(0) from wherever
// the user is, so static destruction meets whatever is alive at that moment:
// device contexts with objects selected into them, regions, brushes, global
// memory, open game windows, a modal dialog's loop on the stack. Each case
// ends a child process that way and expects status 0.
#include "tests/app/LauncherWorld.h"

#include "platform/win/base/WinBase.h"

#include <cstdlib>
#include <functional>

namespace apptest {
namespace {

class ExitTeardown : public LauncherWorld {
protected:
    // GDI and memory objects left alive on purpose, a memory DC holding a
    // selected bitmap and brush among them.
    static void LeaveObjectsAlive(HWND hWnd)
    {
        const HDC hScreen = ::GetDC(hWnd);
        const HDC hMem = ::CreateCompatibleDC(hScreen);
        const HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 64, 32);
        ::SelectObject(hMem, hBitmap);
        ::SelectObject(hMem, ::CreateSolidBrush(RGB(1, 2, 3)));
        const HDC hBare = ::CreateCompatibleDC(nullptr);
        ::SelectObject(hBare, ::CreateCompatibleBitmap(hBare, 8, 8));
        const HRGN hRgn = ::CreateRectRgn(0, 0, 10, 10);
        ::SelectClipRgn(hMem, hRgn);
        ::CreateRectRgn(5, 5, 40, 20);
        ::GlobalLock(::GlobalAlloc(GMEM_MOVEABLE, 256));
        ::GlobalAlloc(GMEM_FIXED, 64);
        (void)hScreen;  // the window's DC stays taken as well
    }
};

TEST_F(ExitTeardown, CloseButtonEndsWithStatusZeroWhateverIsAlive)
{
    struct Case {
        const char* pszName;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"objects beside the main window",
         [this] {
             CVARNEKDlg& main = OpenMain();
             LeaveObjectsAlive(main.GetSafeHwnd());
             PressButton(main, IDOK);
         }},
        {"game windows open, server list hidden",
         [this] {
             CVARNEKDlg& main = OpenMain();
             CVARNEKServicesDlg* pServices = OpenServerList();
             CVARNEKGameDlg* pGame = OpenGame();
             OpenGame(kGameUrl + u"&second");
             LeaveObjectsAlive(pGame->GetSafeHwnd());
             PressButton(*pServices, IDOK);
             PressButton(main, IDOK);
         }},
        {"inside the About box's modal loop",
         [this] {
             CVARNEKDlg& main = OpenMain();
             OpenServerList();
             OpenGame();
             m_world.AddIdleStep([this, &main] {
                 LeaveObjectsAlive(::GetActiveWindow());
                 PressButton(main, IDOK);
             });
             m_world.ChooseSystemMenuItem(main.GetSafeHwnd(), IDM_ABOUT);
             Pump();
         }},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                c.run();
                std::exit(7);
            },
            ::testing::ExitedWithCode(0), "")
            << c.pszName;
    }
}

}  // namespace
}  // namespace apptest
