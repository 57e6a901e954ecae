// The launcher's two navigation hooks, driven through the real windows on
// the headless backend and the scripted engine.
//
// Input: a selector byte (bit 0: the server-list page navigates, else the
// start page; bit 1: a frame named "f" navigates, else the top level), then
// the address as UTF-16 code units. The hooks receive the address as a C
// string, up to its first NUL, which is what the decisions are checked on:
// the start page is cancelled exactly for ServerListUrl, and the main window
// then hands over to a new server list; the server-list page is cancelled
// exactly for a game address, and a game window then opens on it.
//
// The decisions are taken synchronously inside the navigation report, so
// the queue is not pumped between inputs: the pages never load, and each
// new navigation replaces the pending one. The launcher is built afresh
// every kRebuildAfter inputs, since the engines keep a record of every
// navigation.
#include "tests/fuzz/FuzzInput.h"

#include "app/VARNEKApp.h"
#include "app/VARNEKDlg.h"
#include "app/VARNEKGameDlg.h"
#include "app/VARNEKServicesDlg.h"
#include "app/WebHost.h"
#include "platform/afx/AfxGlobals.h"
#include "res/resource.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/ScriptedWeb.h"

#include <algorithm>
#include <memory>
#include <string>

namespace fuzz {
namespace {

constexpr int kRebuildAfter = 500;

// Each of the four keys, case-sensitive, anywhere.
bool HasLaunchKeys(std::u16string_view address)
{
    constexpr std::u16string_view kKeys[] = {u"seqid", u"openid", u"openkey", u"platform"};
    return std::ranges::all_of(kKeys,
                               [&](std::u16string_view key) { return address.find(key) != std::u16string_view::npos; });
}

struct Launcher {
    Launcher()
    {
        // A small screen: game windows size themselves to it, and every one
        // that opens is filled and painted, which the decisions do not need.
        world.SetScreen(400, 300, RECT{0, 0, 400, 260});
        AfxEnableControlContainer();
        main = std::make_unique<CVARNEKDlg>();
        FUZZ_CHECK(main->Create(IDD_LAUNCHER, nullptr));
        theApp.m_pMainWnd = main.get();
        AfxPumpMessagesUntilIdle();
        Engine(main->m_browser)->StartNavigation(ServerListUrl());
        AfxPumpMessagesUntilIdle();
        FUZZ_CHECK(main->m_pServerListDlg != nullptr);
    }
    ~Launcher()
    {
        theApp.m_pMainWnd = nullptr;
        main.reset();
    }

    web::ScriptedEngine* Engine(const CHtmlCtrl& browser) const
    {
        web::ScriptedEngine* engine = web.EngineIn(browser.GetSafeHwnd());
        FUZZ_CHECK(engine != nullptr);
        return engine;
    }

    test::HeadlessWorld world;
    test::ScriptedWeb web;
    std::unique_ptr<CVARNEKDlg> main;
};

class NavigationFuzz {
public:
    void Run(Input input)
    {
        if (++m_inputs % kRebuildAfter == 0) {
            m_launcher.reset();
            m_launcher = std::make_unique<Launcher>();
        }
        InputReader in(input);
        const std::uint8_t selector = in.Byte();
        const Input units = in.Rest();
        std::u16string address(units.size() / 2, u'\0');
        for (std::size_t i = 0; i < address.size(); ++i)
            address[i] = static_cast<char16_t>(units[2 * i] | (units[2 * i + 1] << 8));
        const std::u16string_view seen = std::u16string_view(address).substr(0, address.find(u'\0'));
        const std::u16string frame = selector & 2 ? u"f" : u"";

        CVARNEKDlg& main = *m_launcher->main;
        if (selector & 1)
            ServerListNavigates(main, address, seen, frame);
        else
            StartPageNavigates(main, address, seen, frame);
    }

private:
    void StartPageNavigates(CVARNEKDlg& main, const std::u16string& address, std::u16string_view seen,
                            const std::u16string& frame)
    {
        CVARNEKServicesDlg* before = main.m_pServerListDlg;
        const HWND hBefore = before->GetSafeHwnd();
        web::ScriptedEngine* engine = m_launcher->Engine(main.m_browser);
        engine->StartNavigation(address, frame);
        const web::NavigationVerdict verdict = engine->Navigations().back().verdict;
        const bool handOver = seen == ServerListUrl();
        FUZZ_CHECK((verdict == web::NavigationVerdict::Cancel) == handOver);
        if (!handOver) {
            FUZZ_CHECK(main.m_pServerListDlg == before && IsWindow(hBefore));
            return;
        }
        CVARNEKServicesDlg* now = main.m_pServerListDlg;
        FUZZ_CHECK(now != nullptr && !IsWindow(hBefore));
        FUZZ_CHECK(!main.IsWindowVisible() && now->IsWindowVisible());
        FUZZ_CHECK(m_launcher->Engine(now->m_browser)->Navigations().front().url == ServerListUrl());
        // Back to the main window, as the list's close button does.
        SendMessageW(GetDlgItem(now->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
        FUZZ_CHECK(main.IsWindowVisible() && !now->IsWindowVisible());
    }

    void ServerListNavigates(CVARNEKDlg& main, const std::u16string& address, std::u16string_view seen,
                             const std::u16string& frame)
    {
        CVARNEKServicesDlg& list = *main.m_pServerListDlg;
        CVARNEKGameDlg* before = list.m_pGameDlg;
        web::ScriptedEngine* engine = m_launcher->Engine(list.m_browser);
        engine->StartNavigation(address, frame);
        const web::NavigationVerdict verdict = engine->Navigations().back().verdict;
        const bool game = HasLaunchKeys(seen);
        FUZZ_CHECK((verdict == web::NavigationVerdict::Cancel) == game);
        if (!game) {
            FUZZ_CHECK(list.m_pGameDlg == before);
            return;
        }
        CVARNEKGameDlg* opened = list.m_pGameDlg;
        FUZZ_CHECK(opened != nullptr && opened->IsWindowVisible());
        FUZZ_CHECK(opened->m_browser.m_strUrl == seen);
        FUZZ_CHECK(m_launcher->Engine(opened->m_browser)->Navigations().front().url == seen);
        // Gone again, so that game windows do not pile up; the list
        // releases the object when it next opens one.
        FUZZ_CHECK(opened->DestroyWindow());
    }

    std::unique_ptr<Launcher> m_launcher = std::make_unique<Launcher>();
    int m_inputs = 0;
};

}  // namespace
}  // namespace fuzz

VARNEK_FUZZ_TARGET(navigation, fuzz::NavigationFuzz)
