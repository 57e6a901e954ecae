// The About box as the player meets it: opened from the system menu of
// either skinned window, by mouse or keyboard, centred over that window, and
// giving the same version as --version.
#include "tests/app/LauncherWorld.h"

#include "app/CommandLine.h"
#include "platform/win/user/WindowSystem.h"

#include <string>
#include <vector>

namespace apptest {
namespace {

// What the About box looked like from inside its own modal loop.
struct AboutSeen {
    int nOpened = 0;
    std::u16string strCaption;
    CRect rect;
    HWND hOwner = nullptr;
    bool bOwnerEnabled = true;
    std::vector<std::u16string> lines;
    // Each static line's text against the width its control has for it.
    std::vector<std::pair<int, int>> widths;
};

AboutSeen LookAtAboutBox(HWND hAbout)
{
    AboutSeen seen;
    seen.nOpened = 1;
    WCHAR szText[128] = {};
    ::GetWindowTextW(hAbout, szText, 128);
    seen.strCaption = szText;
    ::GetWindowRect(hAbout, &seen.rect);
    seen.hOwner = ::GetWindow(hAbout, GW_OWNER);
    seen.bOwnerEnabled = seen.hOwner != nullptr && ::IsWindowEnabled(seen.hOwner);
    for (HWND hChild = ::GetWindow(hAbout, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        const bool bIcon = (::GetWindowLongPtrW(hChild, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
        const int nLength = ::GetWindowTextW(hChild, szText, 128);
        if (::GetDlgCtrlID(hChild) == IDOK || bIcon || nLength == 0)
            continue;
        seen.lines.emplace_back(szText, nLength);
        RECT client{};
        ::GetClientRect(hChild, &client);
        HDC hdc = ::GetDC(hChild);
        const HGDIOBJ hOld = ::SelectObject(hdc, reinterpret_cast<HGDIOBJ>(::SendMessageW(hChild, WM_GETFONT, 0, 0)));
        SIZE extent{};
        ::GetTextExtentPoint32W(hdc, szText, nLength, &extent);
        ::SelectObject(hdc, hOld);
        ::ReleaseDC(hChild, hdc);
        seen.widths.emplace_back(extent.cx, client.right - client.left);
    }
    return seen;
}

class AboutBox : public LauncherWorld {
protected:
    // Opens the window's system menu the way `how` says, chooses its About
    // item, looks at the box and closes it with OK.
    AboutSeen ChooseAbout(CWnd& wnd, bool bByKeyboard)
    {
        const HWND hWnd = wnd.GetSafeHwnd();
        const auto& shown = m_world.Presenter().SystemMenuShown();
        if (bByKeyboard) {
            ::SetFocus(hWnd);
            KeyPress(VK_F10, display::Shift);
        } else {
            const POINT band = ScreenPoint(wnd, 300, 60);
            m_world.Click(band.x, band.y, display::MouseButton::Right);
            Pump();
        }
        EXPECT_TRUE(shown.has_value());
        if (!shown.has_value())
            return {};
        EXPECT_EQ(shown->window, win::WindowIdOf(hWnd));
        EXPECT_FALSE(shown->entries.empty());
        if (shown->entries.empty())
            return {};
        EXPECT_EQ(shown->entries.back().commandId, static_cast<unsigned>(IDM_ABOUT));
        EXPECT_TRUE(shown->entries.back().enabled);

        AboutSeen seen;
        m_world.AddIdleStep([&] {
            const HWND hAbout = ::GetActiveWindow();
            seen = LookAtAboutBox(hAbout);
            ::PostMessageW(hAbout, WM_COMMAND, IDOK, 0);
        });
        m_world.ChooseSystemMenuItem(hWnd, shown->entries.back().commandId);
        Pump();
        EXPECT_EQ(m_world.Presenter().PendingIdleSteps(), 0u) << "no modal loop ran";
        return seen;
    }
};

TEST_F(AboutBox, OpensCentredOverTheSkinnedWindowWhoseMenuChoseItByMouseOrKeyboard)
{
    OpenMain();
    for (const bool bOnServerList : {false, true}) {
        CWnd* pWnd = &Main();
        if (bOnServerList) {
            pWnd = OpenServerList();
            ASSERT_NE(pWnd, nullptr);
        }
        for (const bool bByKeyboard : {false, true}) {
            SCOPED_TRACE(std::string(bOnServerList ? "server list" : "main window") +
                         (bByKeyboard ? ", Shift+F10" : ", right-click"));
            CRect rcOwner;
            pWnd->GetWindowRect(&rcOwner);
            const AboutSeen seen = ChooseAbout(*pWnd, bByKeyboard);
            ASSERT_EQ(seen.nOpened, 1);
            EXPECT_EQ(seen.strCaption, u"About VARNEK");
            EXPECT_EQ(seen.hOwner, pWnd->GetSafeHwnd());
            EXPECT_FALSE(seen.bOwnerEnabled) << "its owner waits for it";
            // Centred: the template alone would put it at the owner's corner.
            EXPECT_LE(std::abs(seen.rect.CenterPoint().x - rcOwner.CenterPoint().x), 1) << seen.rect.left;
            EXPECT_LE(std::abs(seen.rect.CenterPoint().y - rcOwner.CenterPoint().y), 1) << seen.rect.top;
            EXPECT_TRUE(pWnd->IsWindowEnabled());
            EXPECT_TRUE(pWnd->IsWindowVisible());
        }
    }
}

TEST_F(AboutBox, SecondLineGivesTheVersionThatVersionPrintsAndEveryLineFits)
{
    CVARNEKDlg& main = OpenMain();
    const AboutSeen seen = ChooseAbout(main, false);
    ASSERT_EQ(seen.lines.size(), 2u);
    EXPECT_EQ(seen.lines[0], u"Quorvane登陆器, Version 1.0");
    // --version ends with the full version; the second line names it.
    const std::string strVersion = VersionText().substr(VersionText().rfind(' ') + 1);
    const std::string strNumber = strVersion.substr(0, strVersion.size() - 1);
    ASSERT_EQ(strNumber, VARNEK_VERSION);
    EXPECT_NE(seen.lines[1].find(u"Version " + std::u16string(strNumber.begin(), strNumber.end())),
              std::u16string::npos)
        << std::string(seen.lines[1].begin(), seen.lines[1].end());
    for (std::size_t i = 0; i < seen.widths.size(); ++i)
        EXPECT_LE(seen.widths[i].first, seen.widths[i].second) << "line " << i << " is cut";
}

}  // namespace
}  // namespace apptest
