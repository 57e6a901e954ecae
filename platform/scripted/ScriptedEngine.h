// A browser engine for headless tests, driven entirely by the test.
//
// A ScriptedSite "serves" pages: a map from address to a page description,
// and a default page for every other address. Each engine it builds shows
// one top-level document in its inner window, a child of the view that takes
// the focus when clicked; the page is painted as its body background (the
// page's own colour, else the one the host style sheet gives BODY, else
// white) with the document's address drawn in it.
//
// Navigation. Navigate (the host's) and StartNavigation (the page's: a link,
// location.href, a frame's location) report BeforeNavigate synchronously
// with the address exactly as given. A navigation the host did not cancel
// loads when the engine's posted load message is dispatched, or at once with
// FinishLoading. Loading a document asks the host for its UI information
// (recorded, then both strings freed with CoTaskMemFree), replaces the
// document, loads a frameset's frames the same way (each frame: navigation
// report, set-up, completion), and reports the document complete after its
// frames. A newer navigation of the same target replaces a pending one. A
// frame name the top-level document does not have navigates the top level.
// Frames of a frame's own page are not loaded.
//
// Documents. The top element is a BODY or a FRAMESET with attributes and an
// optional inline style, so a test reads back what the host set. Document,
// element and style objects are handed out through COM-shaped interfaces;
// every reference taken and released is counted in the site's ledger, so a
// test can prove every interface taken was given back. The objects stay
// allocated as long as the site's state, so a surplus Release is counted,
// never a crash.
//
// Full screen. The host is asked once, as the engine starts, whether it
// allows it; RequestFullScreen is a page's request, refused without asking
// the host again when it does not, and PageLeavesFullScreen the page's own
// exit. ExitFullScreen (the host's) ends it the same way, at once.
//
// Keys. TranslateAccelerator consumes exactly the site's accelerator set,
// comparing message, key code and the modifiers held now (GetAsyncKeyState);
// by default the browser commands Ctrl+A, C, F, N, O, P, S, F1 and Alt+Left,
// Alt+Right, and nothing else: not F5, Ctrl+F5, Enter or Esc. Every message
// offered and every input message the inner window received is recorded.
#pragma once

#include "platform/web/Engine.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace web {

enum class PageKind {
    Body,      // an HTML document with a BODY
    Frameset,  // an HTML document whose top element is a FRAMESET
    NotHtml,   // a document without IHTMLDocument2 (a picture, plain text)
    NoBody,    // an HTML document whose get_body yields null
};

using AttributeMap = std::map<std::u16string, std::u16string>;

struct ScriptedFramePlan {
    std::u16string name;
    std::u16string url;
};

struct ScriptedPage {
    PageKind kind = PageKind::Body;
    std::vector<ScriptedFramePlan> frames;               // a frameset's frames, in order
    std::optional<COLORREF> background;                  // the page's own body background
    AttributeMap attributes;                             // the top element's attributes as served
    std::optional<AttributeMap> style = AttributeMap{};  // nullopt: get_style yields null
};

struct ScriptedElement {
    std::u16string tagName;  // "BODY" or "FRAMESET"
    AttributeMap attributes;
    std::optional<AttributeMap> style;
};

struct ScriptedDocument;

struct ScriptedFrame {
    std::u16string name;
    std::u16string url;                          // the frame's current address
    std::shared_ptr<ScriptedDocument> document;  // null until a navigation loaded it
};

struct ScriptedDocument {
    std::u16string url;
    PageKind kind = PageKind::Body;
    std::optional<ScriptedElement> body;  // nullopt for NotHtml and NoBody
    std::vector<ScriptedFrame> frames;
    std::optional<COLORREF> background;
    std::optional<COLORREF> hostBackground;  // from the host style sheet at set-up
};

// What one document set-up received from the host.
struct HostInfoRecord {
    std::u16string url;  // the document being set up
    HRESULT result = S_OK;
    ULONG cbSize = 0;
    DWORD dwFlags = 0;
    DWORD dwDoubleClick = 0;
    std::optional<std::u16string> hostCss;  // nullopt: the pointer was null
    std::optional<std::u16string> hostNamespace;
};

struct NavigationRecord {
    std::u16string url;
    std::u16string targetFrame;
    NavigationVerdict verdict = NavigationVerdict::Proceed;
};

enum class Modifier : unsigned { None = 0, Shift = 1, Ctrl = 2, Alt = 4 };
[[nodiscard]] constexpr Modifier operator|(Modifier a, Modifier b)
{
    return static_cast<Modifier>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

struct AcceleratorKey {
    UINT message = 0;  // WM_KEYDOWN or WM_SYSKEYDOWN
    WPARAM key = 0;
    Modifier modifiers = Modifier::None;
    friend bool operator==(const AcceleratorKey&, const AcceleratorKey&) = default;
};

struct InterfaceLedger {
    int taken = 0;         // references handed out or added
    int released = 0;      // references given back
    int overReleased = 0;  // Release on an object that had no reference left
    [[nodiscard]] int Outstanding() const { return taken - released; }
};

struct ReceivedMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class ScriptedEngine : public Engine {
public:
    struct SiteState;
    ScriptedEngine(std::shared_ptr<SiteState> site, HWND view, EngineHost& host, HWND window);
    ~ScriptedEngine() override;
    ScriptedEngine(const ScriptedEngine&) = delete;
    ScriptedEngine& operator=(const ScriptedEngine&) = delete;

    // Engine.
    HWND Window() const override { return m_hwnd; }
    void Navigate(const NavigationRequest& request) override;
    void SetBounds(const RECT& rect) override;
    AcceleratorResult TranslateAccelerator(const MSG& msg) override;
    IDispatch* GetDocument() override;
    void ExitFullScreen() override { PageLeavesFullScreen(); }

    // The page asks for full screen: the host's answer, or Refused when the
    // host allows none.
    FullScreenVerdict RequestFullScreen();
    // The page leaves full screen; nothing when it is not in it.
    void PageLeavesFullScreen();
    [[nodiscard]] bool AllowsFullScreen() const { return m_allowsFullScreen; }
    [[nodiscard]] bool IsFullScreen() const { return m_fullScreen; }

    // The page starts a navigation: a link or location.href of the top level,
    // or of the named frame.
    void StartNavigation(std::u16string_view url, std::u16string_view targetFrame = {});
    // Loads every navigation still pending now.
    void FinishLoading();
    [[nodiscard]] bool HasPendingLoads() const { return !m_pending.empty(); }

    [[nodiscard]] HWND View() const { return m_view; }
    [[nodiscard]] const ScriptedDocument* TopDocument() const { return m_top.get(); }
    // The top-level address; empty before the first document.
    [[nodiscard]] std::u16string CurrentUrl() const;

    [[nodiscard]] const std::vector<NavigationRecord>& Navigations() const { return m_navigations; }
    [[nodiscard]] const std::vector<HostInfoRecord>& HostInfos() const { return m_hostInfos; }
    [[nodiscard]] const std::vector<std::u16string>& Completions() const { return m_completions; }
    [[nodiscard]] const std::vector<MSG>& OfferedAccelerators() const { return m_offered; }
    [[nodiscard]] const std::vector<ReceivedMessage>& Received() const { return m_received; }
    [[nodiscard]] int ContextMenusShown() const { return m_contextMenus; }
    void ClearRecords();

    // The inner window's procedure; public for the class registration.
    static LRESULT CALLBACK PageWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct PendingLoad {
        std::u16string url;
        std::u16string targetFrame;
    };

    void Load(const PendingLoad& load);
    std::shared_ptr<ScriptedDocument> SetUpDocument(const std::u16string& url);
    NavigationVerdict Report(std::u16string_view url, std::u16string_view targetFrame,
                             const NavigationRequest* request);
    void Paint();
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    [[nodiscard]] ScriptedFrame* FindFrame(std::u16string_view name);

    std::shared_ptr<SiteState> m_site;
    HWND m_view;
    EngineHost& m_host;
    HWND m_hwnd;
    std::shared_ptr<ScriptedDocument> m_top;
    std::vector<PendingLoad> m_pending;
    std::vector<NavigationRecord> m_navigations;
    std::vector<HostInfoRecord> m_hostInfos;
    std::vector<std::u16string> m_completions;
    std::vector<MSG> m_offered;
    std::vector<ReceivedMessage> m_received;
    int m_contextMenus = 0;
    bool m_allowsFullScreen = false;
    bool m_fullScreen = false;
};

// The served pages, the accelerator set, the ledger and the engines alive.
class ScriptedSite {
public:
    ScriptedSite();
    ~ScriptedSite();
    ScriptedSite(const ScriptedSite&) = delete;
    ScriptedSite& operator=(const ScriptedSite&) = delete;

    void Serve(std::u16string url, ScriptedPage page);
    void SetDefaultPage(ScriptedPage page);
    void SetAccelerators(std::vector<AcceleratorKey> keys);
    [[nodiscard]] static std::vector<AcceleratorKey> DefaultAccelerators();
    // While set, the factory builds no engine (the control cannot be created).
    void SetCreationFails(bool fails);

    [[nodiscard]] EngineFactory Factory();

    [[nodiscard]] const InterfaceLedger& Ledger() const;
    // Engines alive, oldest first.
    [[nodiscard]] std::vector<ScriptedEngine*> Engines() const;
    // The engine inside this view, or null.
    [[nodiscard]] ScriptedEngine* EngineIn(HWND view) const;
    // The engine whose inner window this is, or null.
    [[nodiscard]] ScriptedEngine* EngineOfWindow(HWND window) const;

private:
    std::shared_ptr<ScriptedEngine::SiteState> m_state;
};

}  // namespace web
