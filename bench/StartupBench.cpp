// The launcher's start-up on the headless backend with the scripted web
// engine: the main window created from its template and initialised (system
// menu item, icons, picture buttons, skin shape, browser control, start
// page), then the queue run until idle, which loads the start page and paints
// the window for the first time. Each iteration starts from a fresh world, so
// nothing a previous window left behind is reused; the world itself is made
// and taken down outside the timing. Beside it, the skin region alone, which
// the start-up builds once, for comparison.
//
// The counters are the observed GDI and memory calls of one start-up, so a
// change that makes the start-up do work twice shows up as a count, not only
// as time.
#include "app/VARNEKApp.h"
#include "app/VARNEKDlg.h"
#include "platform/afx/AfxGlobals.h"
#include "platform/win/base/GdiObserver.h"
#include "res/resource.h"
#include "skin/SkinRegion.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/ScriptedWeb.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace {

// Calls counted per start-up, by name.
class CallCounter : public win::GdiObserver {
public:
    void OnCall(const win::GdiCall& call) override { ++counts[call.name]; }
    std::map<std::string, int> counts;
};

// One world with the main window in it, as the application's start-up makes
// it. Destroying it destroys the window before the world.
class StartedLauncher {
public:
    StartedLauncher() { AfxEnableControlContainer(); }
    ~StartedLauncher()
    {
        theApp.m_pMainWnd = nullptr;
        m_pMain.reset();
    }

    // Creates and initialises the main window; false when it was not made.
    bool Create()
    {
        m_pMain = std::make_unique<CVARNEKDlg>();
        if (!m_pMain->Create(IDD_LAUNCHER, nullptr))
            return false;
        theApp.m_pMainWnd = m_pMain.get();
        return true;
    }

    // Runs the queue until idle: the start page loads, the window paints.
    void Settle() { AfxPumpMessagesUntilIdle(); }

    // True when the start page is the loaded document of the main window.
    bool StartPageLoaded() const
    {
        web::ScriptedEngine* pEngine = m_web.EngineIn(m_pMain->m_browser.GetSafeHwnd());
        return pEngine != nullptr && !pEngine->HasPendingLoads() && !pEngine->Completions().empty();
    }

private:
    test::HeadlessWorld m_world;
    test::ScriptedWeb m_web;
    std::unique_ptr<CVARNEKDlg> m_pMain;
};

void ReportCounts(benchmark::State& state, const CallCounter& counter)
{
    for (const char* name : {"BitBlt", "CreateCompatibleDC", "GlobalAlloc", "CombineRgn", "CoTaskMemAlloc"}) {
        const auto it = counter.counts.find(name);
        state.counters[name] = it == counter.counts.end() ? 0 : it->second;
    }
}

// Template to OnInitDialog's end: no message has been dispatched yet.
void BM_MainWindowCreate(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<StartedLauncher> launcher(std::in_place);
        state.ResumeTiming();
        if (!launcher->Create()) {
            state.SkipWithError("the main window was not created");
            break;
        }
        state.PauseTiming();
        launcher.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainWindowCreate)->Unit(benchmark::kMillisecond);

// The whole start-up: creation, the start page loaded and the first paint.
void BM_MainWindowToFirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<StartedLauncher> launcher(std::in_place);
        state.ResumeTiming();
        if (!launcher->Create()) {
            state.SkipWithError("the main window was not created");
            break;
        }
        launcher->Settle();
        state.PauseTiming();
        const bool loaded = launcher->StartPageLoaded();
        launcher.reset();
        state.ResumeTiming();
        if (!loaded) {
            state.SkipWithError("the start page did not load");
            break;
        }
    }

    // One more start-up outside the timing, observed.
    CallCounter counter;
    StartedLauncher launcher;
    {
        win::ScopedGdiObserver observe(counter);
        if (launcher.Create())
            launcher.Settle();
    }
    ReportCounts(state, counter);
}
BENCHMARK(BM_MainWindowToFirstPaint)->Unit(benchmark::kMillisecond);

// The skin region alone, which the start-up builds once for the main window.
void BM_BuildLauncherSkinRegion(benchmark::State& state)
{
    test::HeadlessWorld world;
    HBITMAP hSkin = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_SKIN_LAUNCHER));
    if (!hSkin) {
        state.SkipWithError("the launcher skin is not among the resources");
        return;
    }
    for (auto _ : state) {
        HRGN hRgn = BuildSkinRegion(hSkin);
        benchmark::DoNotOptimize(hRgn);
        DeleteObject(hRgn);
    }

    CallCounter counter;
    HRGN hRgn = nullptr;
    {
        win::ScopedGdiObserver observe(counter);
        hRgn = BuildSkinRegion(hSkin);
    }
    DeleteObject(hRgn);
    DeleteObject(hSkin);
    ReportCounts(state, counter);
}
BENCHMARK(BM_BuildLauncherSkinRegion)->Unit(benchmark::kMillisecond);

}  // namespace
