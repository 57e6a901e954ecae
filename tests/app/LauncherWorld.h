// The fixture of the launcher's scenario tests: a fresh headless world with
// the scripted browser engine, the application object's main window created
// from its template, and helpers that drive the road from window to window
// the way a user and the operator's pages would.
#pragma once

#include "app/VARNEKApp.h"
#include "app/VARNEKDlg.h"
#include "app/VARNEKGameDlg.h"
#include "app/VARNEKServicesDlg.h"
#include "app/WebHost.h"
#include "platform/afx/AfxGlobals.h"
#include "res/resource.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/ScriptedWeb.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace apptest {

// A game address carrying the four launch keys.
inline const std::u16string kGameUrl = u"http://game.example/play?seqid=7&openid=a&openkey=b&platform=pc";

class LauncherWorld : public ::testing::Test {
protected:
    LauncherWorld();
    ~LauncherWorld() override;

    // Creates the main window as the application's main window and lets it
    // settle (its start page loaded).
    CVARNEKDlg& OpenMain();
    CVARNEKDlg& Main() { return *m_pMain; }

    // Queued messages through the pre-translate walk until none is left.
    void Pump() { AfxPumpMessagesUntilIdle(); }

    web::ScriptedEngine* EngineOf(const CHtmlCtrl& browser) const { return m_web.EngineIn(browser.GetSafeHwnd()); }
    // The page in `browser` navigates to url (in the named frame when given)
    // and the queue settles.
    void PageNavigates(const CHtmlCtrl& browser, const std::u16string& url, const std::u16string& frame = {});
    // The verdict of the last navigation the engine of `browser` reported.
    web::NavigationVerdict LastVerdict(const CHtmlCtrl& browser) const;

    // The start page hands over to the server-list page.
    CVARNEKServicesDlg* OpenServerList();
    // The server-list page navigates to a game address.
    CVARNEKGameDlg* OpenGame(const std::u16string& url = kGameUrl);

    // Client point of a window in screen coordinates.
    POINT ScreenPoint(const CWnd& wnd, int x, int y) const;
    void ClickClient(const CWnd& wnd, int x, int y);
    // Clicks a dialog's button through the button itself (BM_CLICK), for
    // when a game window lies over it on the screen.
    void PressButton(const CWnd& dlg, int nID);
    void KeyPress(int vk, unsigned modifiers = display::NoModifier)
    {
        m_world.KeyPress(vk, modifiers);
        Pump();
    }
    display::ShowState ShowStateOf(HWND hwnd);
    // The browser control's window in its dialog's client coordinates, and
    // the size its engine was granted.
    static CRect BrowserRect(const CWnd& dlg);
    static CSize GrantedSize(const CHtmlCtrl& browser);

    test::HeadlessWorld m_world;
    test::ScriptedWeb m_web;
    std::unique_ptr<CVARNEKDlg> m_pMain;
};

}  // namespace apptest
