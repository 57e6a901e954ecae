// The seam between the framework's HTML view and a browser engine.
//
// A view window creates one engine inside itself through the installed
// factory. The engine owns one child window of the view (its inner window,
// where the page is shown and where input "in the page" is addressed) and
// one document tree. The view places that window with SetBounds and offers
// it key messages with TranslateAccelerator; the engine reports back through
// the EngineHost the view gives it, always synchronously on the UI thread:
//
//   BeforeNavigate   before every navigation it starts, the view's own and
//                    the page's (links, script, frames); Cancel stops it;
//   GetHostInfo      each time it sets up a document, frames included, before
//                    the document is shown;
//   DocumentComplete after each document has loaded, frames included, every
//                    frame before the document that holds it;
//   ShowContextMenu  before it shows a context menu; S_OK means the host
//                    showed its own (or none), S_FALSE lets the engine show one.
//   Full screen      AllowsFullScreen once, as the engine starts: false leaves
//                    the pages without full screen (a request fails in the
//                    page). EnterFullScreen when a page asks for it: Granted
//                    once the host's window covers its monitor and the inner
//                    window the client area, so the page shows at the
//                    monitor's size; Refused, and the page leaves full
//                    screen again at once.
//                    LeaveFullScreen when the page has left it, by itself or
//                    through ExitFullScreen: the host puts its window back,
//                    and does nothing when it already has.
//
// A page that asks for a new window (a link's target, window.open) is
// reported as a navigation of the top-level document; when the host lets
// it proceed, the engine hands an http or https address to the desktop's
// browser and refuses any other. Downloads and the page's dialogs (alert,
// confirm, prompt) are the engine's own, modal to the view's top-level
// window.
//
// A host callback may create and destroy other views and engines (a
// navigation hook opens whole windows), never the engine calling it.
//
// There is no built-in engine: until a factory is installed, CreateEngine
// fails, and so does every view.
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

class EngineHost {
public:
    [[nodiscard]] virtual NavigationVerdict BeforeNavigate(const NavigationRequest& request) = 0;
    virtual void DocumentComplete(WStringView url) = 0;
    virtual HRESULT GetHostInfo(DOCHOSTUIINFO* pInfo) = 0;
    virtual HRESULT ShowContextMenu(DWORD dwID, POINT ptScreen) = 0;
    // A host that does not answer refuses full screen.
    [[nodiscard]] virtual bool AllowsFullScreen() { return false; }
    [[nodiscard]] virtual FullScreenVerdict EnterFullScreen() { return FullScreenVerdict::Refused; }
    virtual void LeaveFullScreen() {}

protected:
    ~EngineHost() = default;
};

class Engine {
public:
    virtual ~Engine() = default;

    // The inner window: a WS_CHILD | WS_VISIBLE child of the view, created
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
