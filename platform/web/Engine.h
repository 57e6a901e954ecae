// The seam between the framework's HTML view and a browser engine: each view
// makes one engine inside itself through the installed factory (there is no
// built-in one) and hears back through the EngineHost it gives it, always
// synchronously on the UI thread.
#pragma once

#include "platform/web/Com.h"
#include "platform/web/DocHostUI.h"
#include "platform/win/base/WinDef.h"

#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace web {

enum class NavigationVerdict { Proceed, Cancel };
enum class AcceleratorResult { NotTranslated, Consumed };
enum class FullScreenVerdict { Granted, Refused };

// One navigation. The address is exactly what the page or the host gave,
// code unit for code unit (it may be empty); targetFrame is empty for the
// top-level document, else the name of the frame being navigated.
struct NavigationRequest {
    WStringView url;
    WStringView targetFrame;
    DWORD flags = 0;
    WStringView headers;
    std::span<const BYTE> postData;
};

// A callback may create and destroy other views and engines (a navigation
// hook opens whole windows), never the engine calling it.
class EngineHost {
public:
    // Before every navigation the engine starts, the view's own and the
    // page's (links, script, frames). A page's request for a new window (a
    // link's target, window.open) comes as a navigation of the top-level
    // document; let through, an http or https address goes to the desktop's
    // browser and any other is refused.
    [[nodiscard]] virtual NavigationVerdict BeforeNavigate(const NavigationRequest& request) = 0;
    // After each document has loaded, frames included, every frame before
    // the document that holds it.
    virtual void DocumentComplete(WStringView url) = 0;
    // Each time the engine sets up a document, frames included, before the
    // document is shown.
    virtual HRESULT GetHostInfo(DOCHOSTUIINFO* pInfo) = 0;
    // Before a context menu: S_OK means the host showed its own (or none),
    // S_FALSE lets the engine show one.
    virtual HRESULT ShowContextMenu(DWORD dwID, POINT ptScreen) = 0;
    // Asked once, as the engine starts: false leaves the pages without full
    // screen (a request fails in the page). A host that does not answer
    // refuses it.
    [[nodiscard]] virtual bool AllowsFullScreen() { return false; }
    // A page asks for full screen: Granted once the host's window covers its
    // monitor and the inner window the client area; Refused, and the page
    // leaves full screen again at once.
    [[nodiscard]] virtual FullScreenVerdict EnterFullScreen() { return FullScreenVerdict::Refused; }
    // The page has left full screen, by itself or through ExitFullScreen:
    // the host puts its window back, and does nothing when it already has.
    virtual void LeaveFullScreen() {}

protected:
    ~EngineHost() = default;
};

// Downloads and the page's dialogs (alert, confirm, prompt) are the
// engine's own, modal to the view's top-level window.
class Engine {
public:
    virtual ~Engine() = default;

    // The inner window, where the page is shown and where input "in the
    // page" is addressed: a WS_CHILD | WS_VISIBLE child of the view, created
    // with the engine and destroyed with it (or with the view, whichever
    // comes first).
    [[nodiscard]] virtual HWND Window() const = 0;

    // Starts a navigation of the top-level document, or of the named frame;
    // what follows is reported through the host.
    virtual void Navigate(const NavigationRequest& request) = 0;

    // Moves the inner window to this rectangle of the view's client area.
    virtual void SetBounds(const RECT& rect) = 0;

    // Offers a queued message addressed to the inner window (or inside it)
    // to the engine's own key handling.
    [[nodiscard]] virtual AcceleratorResult TranslateAccelerator(const MSG& msg) = 0;

    // The top-level document with one reference for the caller, or null
    // before the first document has been set up.
    [[nodiscard]] virtual IDispatch* GetDocument() = 0;

    // Makes a page that fills the screen leave it; the host hears of it
    // through LeaveFullScreen. Nothing happens when no page does.
    virtual void ExitFullScreen() {}
};

// Builds an engine inside `view` reporting to `host` (which outlives it), or
// returns null and leaves no window behind.
using EngineFactory = std::function<std::unique_ptr<Engine>(HWND view, EngineHost& host)>;

// Installs the factory every later view uses; an empty one uninstalls it.
void SetEngineFactory(EngineFactory factory);
[[nodiscard]] bool HasEngineFactory();

// An engine from the installed factory; null without one or when it fails.
[[nodiscard]] std::unique_ptr<Engine> CreateEngine(HWND view, EngineHost& host);

}  // namespace web
