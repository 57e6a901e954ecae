#include "platform/webkit/WebKitEngine.h"

#include "platform/gtk/ForeignViewHost.h"
#include "platform/gtk/GtkText.h"
#include "platform/gtk/HostBackground.h"
#include "platform/webkit/WebKitAccelerators.h"
#include "platform/webkit/WebKitContext.h"
#include "platform/webkit/WebKitCrashRecovery.h"
#include "platform/webkit/WebKitDocument.h"
#include "platform/webkit/WebKitDownloads.h"
#include "platform/webkit/WebKitErrorPage.h"
#include "platform/webkit/WebKitFullScreen.h"
#include "platform/webkit/WebKitLoadWatch.h"
#include "platform/webkit/WebKitNewWindows.h"
#include "platform/webkit/WebKitScriptDialogs.h"
#include "platform/webkit/WebKitSound.h"
#include "platform/webkit/WebViewRetirement.h"
#include "platform/web/ViewSite.h"
#include "platform/win/base/WinBase.h"

#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>

namespace web {
namespace {

constexpr const char* kChannel = "varnek";

// Posted by every frame: "setup" at document start, "complete" on load.
// Each message reads kind, frame ("top" or "frame"), the tag of the
// top-level body ("?" when a frame of another origin cannot see it) and
// the frame's address, one per line.
constexpr const char* kFrameScript = R"js((function () {
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers.varnek;
  if (!channel) return;
  function post(kind) {
    var tag = '';
    try { var body = window.top.document.body; tag = body ? body.tagName : ''; } catch (e) { tag = '?'; }
    channel.postMessage(kind + '\n' + (window === window.top ? 'top' : 'frame') + '\n' + tag + '\n' + location.href);
  }
  post('setup');
  window.addEventListener('load', function () { post('complete'); });
})();)js";

// A bar along the top of every page while logins cannot be kept, where the
// player sees it before logging in.
constexpr const char* kLoginsNotKeptBar = R"js((function () {
  if (window !== window.top) return;
  function show() {
    var bar = document.createElement('div');
    bar.id = 'varnek-logins-not-kept';
    bar.textContent = '登录信息不会被保存：启动器的数据文件夹无法写入。· Logins will not be kept: the launcher cannot write its data folder.';
    bar.setAttribute('style', 'position:fixed !important;left:0 !important;top:0 !important;right:0 !important;' +
      'z-index:2147483647 !important;margin:0 !important;padding:4px 8px !important;background:#fff3b0 !important;' +
      'color:#333333 !important;border-bottom:1px solid #c8a800 !important;font:12px sans-serif !important;');
    document.documentElement.appendChild(bar);
  }
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', show); else show();
})();)js";

constexpr const char* kNoScrollBars =
    "html { scrollbar-width: none !important; } ::-webkit-scrollbar { display: none !important; }";

std::u16string FromUtf8(const char* text) { return text ? display::Utf16FromUtf8(text) : std::u16string(); }

class WebKitEngine final : public Engine, private ViewEvents {
public:
    static std::unique_ptr<Engine> Create(display::ForeignViewHost& presenter, const ViewSiteFactory& makeSite,
                                          HWND view, EngineHost& host);
    ~WebKitEngine() override;

    HWND Window() const override { return m_site ? m_site->Window() : nullptr; }
    void Navigate(const NavigationRequest& request) override;
    void SetBounds(const RECT& rect) override;
    AcceleratorResult TranslateAccelerator(const MSG&) override { return AcceleratorResult::NotTranslated; }
    IDispatch* GetDocument() override;
    void ExitFullScreen() override;

private:
    WebKitEngine(display::ForeignViewHost& presenter, EngineHost& host) : m_presenter(presenter), m_host(host) {}

    [[nodiscard]] bool Build(const ViewSiteFactory& makeSite, HWND view);
    // The web view and what watches it, made anew after its process ended
    // (WebKitCrashRecovery.h).
    [[nodiscard]] bool BuildView();
    void ReleaseView();
    WebKitWebView* RenewView();
    std::optional<display::ForeignPlace> Placement() const;
    void SetUpDocument();
    void WindowGone();
    void OnMessage(const std::string& message);

    // ViewEvents
    void ViewPlaced() override { m_presenter.PlaceForeignViews(); }
    void ViewFocused() override;
    void ViewGone() override { WindowGone(); }
    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer data);
    static void OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data);
    static gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent* event, WebKitHitTestResult*,
                                  gpointer data);
    static gboolean OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer data);

    display::ForeignViewHost& m_presenter;
    EngineHost& m_host;
    std::unique_ptr<ViewSite> m_site;
    WebKitWebView* m_view = nullptr;
    WebKitUserContentManager* m_content = nullptr;
    std::shared_ptr<WebKitPage> m_page;
    std::unique_ptr<WebKitCrashRecovery> m_recovery;
    std::unique_ptr<WebKitLoadWatch> m_loadWatch;
    bool m_hasDocument = false;
    // The style sheets in force, so an unchanged answer leaves them alone.
    std::optional<std::pair<std::string, bool>> m_style;
    std::unique_ptr<WebKitNewWindows> m_newWindows;
    std::unique_ptr<WebKitFullScreen> m_fullScreen;
    std::unique_ptr<WebKitScriptDialogs> m_scriptDialogs;
};

std::unique_ptr<Engine> WebKitEngine::Create(display::ForeignViewHost& presenter, const ViewSiteFactory& makeSite,
                                             HWND view, EngineHost& host)
{
    std::unique_ptr<WebKitEngine> engine(new WebKitEngine(presenter, host));
    if (!engine->Build(makeSite, view))
        return nullptr;
    return engine;
}

bool WebKitEngine::Build(const ViewSiteFactory& makeSite, HWND view)
{
    m_site = makeSite(view, *this);
    if (!m_site)
        return false;
    m_recovery = std::make_unique<WebKitCrashRecovery>([this] { return RenewView(); });
    if (!BuildView()) {
        m_site.reset();
        return false;
    }
    return true;
}

bool WebKitEngine::BuildView()
{
    m_content = webkit_user_content_manager_new();
    m_view = NewWebView(m_content);
    // Composited frames come to GTK 3 as GL textures drawn with their origin
    // at the bottom, so a view reaching past its window (as the launcher's
    // views do, by design) loses rows at its top; painting in software puts
    // the clipped rows at the bottom where they belong.
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(m_view),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    m_page = std::make_shared<WebKitPage>(m_view);
    m_hasDocument = false;
    m_style.reset();

    g_signal_connect(m_content, "script-message-received::varnek", G_CALLBACK(OnScriptMessage), this);
    webkit_user_content_manager_register_script_message_handler(m_content, kChannel);
    WebKitUserScript* script = webkit_user_script_new(kFrameScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(m_content, script);
    webkit_user_script_unref(script);
    if (LoginsNotKept()) {
        WebKitUserScript* bar = webkit_user_script_new(kLoginsNotKeptBar, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
        webkit_user_content_manager_add_script(m_content, bar);
        webkit_user_script_unref(bar);
    }
    // First: it counts every navigation the engine's handler then decides.
    ShowErrorPagesOnFailedLoads(m_view);
    g_signal_connect(m_view, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
    g_signal_connect(m_view, "context-menu", G_CALLBACK(OnContextMenu), this);
    g_signal_connect(m_view, "focus-in-event", G_CALLBACK(OnFocusIn), this);
    MuteWhileHidden(m_view);
    HandleAccelerators(m_view);
    m_recovery->Watch(m_view);
    m_loadWatch = std::make_unique<WebKitLoadWatch>(m_view);
    m_newWindows = std::make_unique<WebKitNewWindows>(m_view, m_host);
    m_fullScreen = std::make_unique<WebKitFullScreen>(m_view, m_host);
    m_scriptDialogs = std::make_unique<WebKitScriptDialogs>(m_view);
    WatchDownloads(webkit_web_view_get_context(m_view));

    if (!m_presenter.AddForeignView(m_site->TopLevelId(), m_site->WindowId(), GTK_WIDGET(m_view),
                                    [this] { return Placement(); })) {
        ReleaseView();
        return false;
    }
    SetUpDocument();
    return true;
}

void WebKitEngine::ReleaseView()
{
    if (!m_view)
        return;
    WindowGone();
    m_recovery->Watch(nullptr);
    m_loadWatch.reset();
    m_scriptDialogs.reset();
    m_fullScreen.reset();
    m_newWindows.reset();
    g_signal_handlers_disconnect_by_data(m_view, this);
    g_signal_handlers_disconnect_by_data(m_content, this);
    webkit_user_content_manager_unregister_script_message_handler(m_content, kChannel);
    RetireWebView(m_view);
    g_object_unref(m_content);
    m_view = nullptr;
    m_content = nullptr;
}

WebKitWebView* WebKitEngine::RenewView()
{
    if (!m_site)
        return nullptr;
    // The keyboard stays with the page where it was.
    const bool focused = m_view && gtk_widget_has_focus(GTK_WIDGET(m_view));
    ReleaseView();
    if (!BuildView())
        return nullptr;
    if (focused)
        gtk_widget_grab_focus(GTK_WIDGET(m_view));
    return m_view;
}

WebKitEngine::~WebKitEngine()
{
    m_site.reset();
    ReleaseView();
    m_recovery.reset();
}

// The inner window is gone (with its view, or by the engine's end): the web
// view leaves the screen, and the document objects still held stop acting.
void WebKitEngine::WindowGone()
{
    if (m_view)
        m_presenter.RemoveForeignView(GTK_WIDGET(m_view));
    if (m_page)
        m_page->Detach();
}

// The site knows where the inner window lies and how much of it its
// ancestors' client areas leave showing.
std::optional<display::ForeignPlace> WebKitEngine::Placement() const
{
    const std::optional<ViewPlace> place = m_site ? m_site->Placement() : std::nullopt;
    if (!place)
        return std::nullopt;
    return display::ForeignPlace{place->view, place->visible};
}

void WebKitEngine::SetUpDocument()
{
    DOCHOSTUIINFO info{};
    m_host.GetHostInfo(&info);
    std::string css = info.pchHostCss ? display::Utf8FromUtf16(info.pchHostCss) : std::string();
    const bool noScrollBars = (info.dwFlags & DOCHOSTUIFLAG_SCROLL_NO) != 0;
    CoTaskMemFree(info.pchHostCss);
    CoTaskMemFree(info.pchHostNS);
    if (!m_content || (m_style && m_style->first == css && m_style->second == noScrollBars))
        return;
    // Until the page paints, its place shows the host's page colour.
    if (const std::optional<GdkRGBA> background = display::HostBackground(css))
        m_presenter.SetForeignBackground(GTK_WIDGET(m_view), *background);
    webkit_user_content_manager_remove_all_style_sheets(m_content);
    // User level: a page's own rules win over the host's, as they would over
    // any user style sheet.
    auto add = [this](const char* source) {
        WebKitUserStyleSheet* sheet = webkit_user_style_sheet_new(source, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                                  WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
        webkit_user_content_manager_add_style_sheet(m_content, sheet);
        webkit_user_style_sheet_unref(sheet);
    };
    if (!css.empty())
        add(css.c_str());
    if (noScrollBars)
        add(kNoScrollBars);
    m_style.emplace(std::move(css), noScrollBars);
}

void WebKitEngine::Navigate(const NavigationRequest& request)
{
    if (!m_view)
        return;
    const std::string uri = display::Utf8FromUtf16(request.url);
    if (!request.targetFrame.empty()) {
        // The frame's own navigation then asks the host like any other.
        m_page->RunScript("(function(){var f=window.frames[" + JsStringLiteral(request.targetFrame) +
                          "];if(f)f.location.href=" + JsStringLiteral(request.url) + ";})();");
        return;
    }
    WebKitURIRequest* uriRequest = webkit_uri_request_new(uri.c_str());
    if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(uriRequest)) {
        // "Name: value" lines, as the control takes extra headers.
        const std::string text = display::Utf8FromUtf16(request.headers);
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const std::size_t colon = line.find(':');
            if (colon != std::string::npos && colon > 0) {
                std::size_t value = colon + 1;
                while (value < line.size() && line[value] == ' ')
                    ++value;
                soup_message_headers_append(headers, line.substr(0, colon).c_str(), line.c_str() + value);
            }
            start = end + 1;
        }
    }
    webkit_web_view_load_request(m_view, uriRequest);
    g_object_unref(uriRequest);
}

void WebKitEngine::SetBounds(const RECT& rect)
{
    if (m_site)
        m_site->SetBounds(rect);
    m_presenter.PlaceForeignViews();
}

IDispatch* WebKitEngine::GetDocument()
{
    if (!m_page || !m_hasDocument)
        return nullptr;
    return NewWebKitDocument(m_page);
}

void WebKitEngine::ExitFullScreen()
{
    if (m_fullScreen)
        m_fullScreen->Exit();
}

void WebKitEngine::OnMessage(const std::string& message)
{
    // kind \n frame \n tag \n address
    std::string parts[4];
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t end = message.find('\n', start);
        if (end == std::string::npos)
            return;
        parts[i] = message.substr(start, end - start);
        start = end + 1;
    }
    parts[3] = message.substr(start);
    const bool top = parts[1] == "top";
    if (parts[2] != "?")
        m_page->m_bodyTag = display::Utf16FromUtf8(parts[2]);
    if (parts[0] == "setup") {
        if (top)
            m_hasDocument = true;
        SetUpDocument();
    } else if (parts[0] == "complete") {
        m_host.DocumentComplete(display::Utf16FromUtf8(parts[3]));
    }
}

void WebKitEngine::ViewFocused()
{
    if (m_view && !gtk_widget_has_focus(GTK_WIDGET(m_view)))
        gtk_widget_grab_focus(GTK_WIDGET(m_view));
}

gboolean WebKitEngine::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                      gpointer data)
{
    auto* engine = static_cast<WebKitEngine*>(data);
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
        engine->m_newWindows->Request(action);
        return TRUE;
    }
    // A server's redirect is the same navigation going on, not a new one.
    if (webkit_navigation_action_is_redirect(action))
        return FALSE;
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string address = uri ? uri : "";
    const std::u16string url = display::Utf16FromUtf8(address);
    const std::u16string frame = FromUtf8(webkit_navigation_action_get_frame_name(action));
    NavigationRequest request;
    request.url = url;
    request.targetFrame = frame;
    // The host may end other engines here, never this one.
    const NavigationVerdict verdict = engine->m_host.BeforeNavigate(request);
    if (verdict == NavigationVerdict::Cancel) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    webkit_policy_decision_use(decision);
    return TRUE;
}

void WebKitEngine::OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
{
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!jsc_value_is_string(value))
        return;
    char* text = jsc_value_to_string(value);
    static_cast<WebKitEngine*>(data)->OnMessage(text ? text : "");
    g_free(text);
}

gboolean WebKitEngine::OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent* event, WebKitHitTestResult*,
                                     gpointer data)
{
    auto* engine = static_cast<WebKitEngine*>(data);
    POINT screen{0, 0};
    gdouble x = 0;
    gdouble y = 0;
    if (event && gdk_event_get_root_coords(event, &x, &y))
        screen = {static_cast<LONG>(x), static_cast<LONG>(y)};
    // Menu id 0 is the default menu of a page.
    return engine->m_host.ShowContextMenu(0, screen) == S_OK ? TRUE : FALSE;
}

gboolean WebKitEngine::OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer data)
{
    // The window system's focus follows the page the user clicked into (GTK
    // also reports focus-in when a window merely gets the display's focus;
    // the site tells the two apart).
    auto* engine = static_cast<WebKitEngine*>(data);
    if (engine->m_site)
        engine->m_site->FocusFromPage();
    return FALSE;
}

}  // namespace

EngineFactory MakeWebKitEngineFactory(display::ForeignViewHost& presenter, ViewSiteFactory makeSite)
{
    PrewarmWebProcess();
    return [&presenter, makeSite = std::move(makeSite)](HWND view, EngineHost& host) {
        return WebKitEngine::Create(presenter, makeSite, view, host);
    };
}

}  // namespace web
