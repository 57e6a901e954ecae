#include "platform/web/DeferredEngine.h"

#include "platform/web/HostBackground.h"
#include "platform/win/base/WinBase.h"

#include <utility>
#include <vector>

namespace web {
namespace {

class DeferredEngine;

// The engines waiting, in the order their views were made.
std::vector<DeferredEngine*>& Waiting()
{
    static std::vector<DeferredEngine*> engines;
    return engines;
}

// The engine whose window the real factory is being given.
DeferredEngine*& HandingOver()
{
    static DeferredEngine* engine = nullptr;
    return engine;
}

// A navigation with its own copies of what the request only points to.
struct KeptNavigation {
    WString url;
    WString targetFrame;
    DWORD flags = 0;
    WString headers;
    std::vector<BYTE> postData;
};

class DeferredEngine final : public Engine, private ViewEvents {
public:
    explicit DeferredEngine(EngineHost& host) : m_host(host) {}
    ~DeferredEngine() override;
    DeferredEngine(const DeferredEngine&) = delete;
    DeferredEngine& operator=(const DeferredEngine&) = delete;

    [[nodiscard]] bool Build(const ViewSiteFactory& makeSite, HWND view);
    void Arrive(const EngineFactory& factory);
    // The window, for the real engine made in Arrive, which hears its
    // events from now on.
    [[nodiscard]] std::unique_ptr<ViewSite> HandOver(ViewEvents& events);

    HWND Window() const override;
    void Navigate(const NavigationRequest& request) override;
    void SetBounds(const RECT& rect) override;
    AcceleratorResult TranslateAccelerator(const MSG& msg) override;
    IDispatch* GetDocument() override { return m_engine ? m_engine->GetDocument() : nullptr; }
    void ExitFullScreen() override;

private:
    class HandedSite;

    // ViewEvents
    void ViewPlaced() override;
    void ViewFocused() override;
    void ViewGone() override;

    EngineHost& m_host;
    HWND m_view = nullptr;
    std::unique_ptr<ViewSite> m_site;
    // The real engine and the events of its site, once it has come.
    std::unique_ptr<Engine> m_engine;
    ViewEvents* m_engineEvents = nullptr;
    std::vector<KeptNavigation> m_navigations;
};

// The window as the real engine owns it; its events still come to the
// deferred engine, which passes them on.
class DeferredEngine::HandedSite final : public ViewSite {
public:
    HandedSite(DeferredEngine& owner, std::unique_ptr<ViewSite> site) : m_owner(owner), m_site(std::move(site)) {}
    ~HandedSite() override
    {
        m_site.reset();
        m_owner.m_engineEvents = nullptr;
    }
    HandedSite(const HandedSite&) = delete;
    HandedSite& operator=(const HandedSite&) = delete;

    HWND Window() const override { return m_site->Window(); }
    display::WindowId WindowId() const override { return m_site->WindowId(); }
    display::WindowId TopLevelId() const override { return m_site->TopLevelId(); }
    std::optional<ViewPlace> Placement() const override { return m_site->Placement(); }
    void SetBounds(const RECT& rect) override { m_site->SetBounds(rect); }
    void FocusFromPage() override { m_site->FocusFromPage(); }
    void SetBackground(COLORREF colour) override { m_site->SetBackground(colour); }

private:
    DeferredEngine& m_owner;
    std::unique_ptr<ViewSite> m_site;
};

DeferredEngine::~DeferredEngine()
{
    // The real engine first: its site reports here until it goes.
    m_engine.reset();
    m_site.reset();
    std::erase(Waiting(), this);
}

bool DeferredEngine::Build(const ViewSiteFactory& makeSite, HWND view)
{
    m_view = view;
    m_site = makeSite(view, *this);
    if (!m_site)
        return false;
    // The page's place shows the host's page colour from the first paint.
    DOCHOSTUIINFO info{};
    info.cbSize = sizeof info;
    m_host.GetHostInfo(&info);
    const std::optional<COLORREF> colour =
        info.pchHostCss ? HostBackground(WStringView(info.pchHostCss)) : std::nullopt;
    CoTaskMemFree(info.pchHostCss);
    CoTaskMemFree(info.pchHostNS);
    if (colour)
        m_site->SetBackground(*colour);
    Waiting().push_back(this);
    return true;
}

void DeferredEngine::Arrive(const EngineFactory& factory)
{
    // A view whose window went before the engine came gets none.
    if (!factory || !m_site || !m_site->Window())
        return;
    HandingOver() = this;
    std::unique_ptr<Engine> engine = factory(m_view, m_host);
    HandingOver() = nullptr;
    if (!engine) {
        // A failed engine leaves no window behind, ours included.
        m_site.reset();
        return;
    }
    m_engine = std::move(engine);
    std::vector<KeptNavigation> navigations = std::move(m_navigations);
    for (const KeptNavigation& kept : navigations)
        m_engine->Navigate({kept.url, kept.targetFrame, kept.flags, kept.headers, kept.postData});
}

std::unique_ptr<ViewSite> DeferredEngine::HandOver(ViewEvents& events)
{
    if (!m_site)
        return nullptr;
    m_engineEvents = &events;
    return std::make_unique<HandedSite>(*this, std::move(m_site));
}

HWND DeferredEngine::Window() const
{
    if (m_engine)
        return m_engine->Window();
    return m_site ? m_site->Window() : nullptr;
}

void DeferredEngine::Navigate(const NavigationRequest& request)
{
    if (m_engine) {
        m_engine->Navigate(request);
        return;
    }
    m_navigations.push_back({WString(request.url),
                             WString(request.targetFrame),
                             request.flags,
                             WString(request.headers),
                             {request.postData.begin(), request.postData.end()}});
}

void DeferredEngine::SetBounds(const RECT& rect)
{
    if (m_engine)
        m_engine->SetBounds(rect);
    else if (m_site)
        m_site->SetBounds(rect);
}

AcceleratorResult DeferredEngine::TranslateAccelerator(const MSG& msg)
{
    return m_engine ? m_engine->TranslateAccelerator(msg) : AcceleratorResult::NotTranslated;
}

void DeferredEngine::ExitFullScreen()
{
    if (m_engine)
        m_engine->ExitFullScreen();
}

void DeferredEngine::ViewPlaced()
{
    if (m_engineEvents)
        m_engineEvents->ViewPlaced();
}

void DeferredEngine::ViewFocused()
{
    if (m_engineEvents)
        m_engineEvents->ViewFocused();
}

void DeferredEngine::ViewGone()
{
    if (m_engineEvents)
        m_engineEvents->ViewGone();
}

}  // namespace

ViewSiteFactory DeferEngines(const ViewSiteFactory& makeSite)
{
    SetEngineFactory([makeSite](HWND view, EngineHost& host) -> std::unique_ptr<Engine> {
        auto engine = std::make_unique<DeferredEngine>(host);
        if (!engine->Build(makeSite, view))
            return nullptr;
        return engine;
    });
    return [makeSite](HWND view, ViewEvents& events) -> std::unique_ptr<ViewSite> {
        if (DeferredEngine* waiting = HandingOver())
            return waiting->HandOver(events);
        return makeSite(view, events);
    };
}

void EnginesArrived(const EngineFactory& factory)
{
    // Views made from here on get their engine at once.
    SetEngineFactory(factory);
    // One at a time: a view's engine may open or close other views.
    while (!Waiting().empty()) {
        DeferredEngine* engine = Waiting().front();
        Waiting().erase(Waiting().begin());
        engine->Arrive(factory);
    }
}

}  // namespace web
