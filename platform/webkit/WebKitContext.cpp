#include "platform/webkit/WebKitContext.h"

#include "platform/webkit/CookieStoreCheck.h"
#include "platform/webkit/WebKitSound.h"
#include "platform/webkit/WebProcessMemory.h"

#include <webkit2/webkit2.h>

#include <cstdio>
#include <ctime>

namespace web {
namespace {

// The folder under the user's data and cache folders.
constexpr const char* kFolder = "varnek";
constexpr const char* kCookieFile = "cookies.sqlite";

bool& NotKept()
{
    static bool notKept = false;
    return notKept;
}

WebKitWebContext* MakeContext()
{
    gchar* data = g_build_filename(g_get_user_data_dir(), kFolder, nullptr);
    gchar* cache = g_build_filename(g_get_user_cache_dir(), kFolder, nullptr);
    // The cookie file's folder must exist before the store opens it; only the
    // user may read it, as it holds the user's logins.
    const CookieStoreCheck check = CheckCookieStore(data, kCookieFile, std::time(nullptr));
    if (!check.message.empty())
        std::fprintf(stderr, "varnek: %s\n", check.message.c_str());
    WebKitWebsiteDataManager* manager =
        webkit_website_data_manager_new("base-data-directory", data, "base-cache-directory", cache, nullptr);
    WebKitMemoryPressureSettings* memory = NewWebProcessMemorySettings();
    auto* context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", manager,
                                                    "memory-pressure-settings", memory, nullptr));
    webkit_memory_pressure_settings_free(memory);
    g_object_unref(manager);
    // Without a persistent store the cookie manager keeps every cookie in
    // memory only, and a login would end with the process.
    // A store that cannot be written leaves them there, said so above.
    NotKept() = check.state == CookieStoreState::NotWritable;
    if (!NotKept()) {
        gchar* cookies = g_build_filename(data, kCookieFile, nullptr);
        webkit_cookie_manager_set_persistent_storage(webkit_web_context_get_cookie_manager(context), cookies,
                                                     WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
        g_free(cookies);
    }
    g_free(cache);
    g_free(data);
    return context;
}

// A view made after the shared process ended joins the anchor's next one,
// which starts here at once; WebKit would otherwise give each such view a
// process of its own.
void OnAnchorProcessEnded(WebKitWebView* anchor, WebKitWebProcessTerminationReason reason, gpointer)
{
    if (reason != WEBKIT_WEB_PROCESS_TERMINATED_BY_API)
        webkit_web_view_load_uri(anchor, "about:blank");
}

// The view every launcher view is related to, so that all of them share its
// web process: never shown, kept for the whole process (whichever windows
// come and go), and loaded with a blank page at once so that the process
// starts when the engine is installed, ahead of the first window.
WebKitWebView* Anchor()
{
    static WebKitWebView* const anchor = [] {
        auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", SharedWebContext(), nullptr));
        g_object_ref_sink(view);
        webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        g_signal_connect(view, "web-process-terminated", G_CALLBACK(OnAnchorProcessEnded), nullptr);
        webkit_web_view_load_uri(view, "about:blank");
        return view;
    }();
    return anchor;
}

}  // namespace

WebKitWebContext* SharedWebContext()
{
    // Never released: views may still be torn down while static objects go.
    static WebKitWebContext* const context = MakeContext();
    return context;
}

bool LoginsNotKept() { return NotKept(); }

void PrewarmWebProcess() { (void)Anchor(); }

WebKitWebView* NewWebView(WebKitUserContentManager* content)
{
    WebKitWebsitePolicies* policies = NewSoundPolicies();
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, "related-view",
                                              Anchor(), "website-policies", policies, nullptr));
    g_object_unref(policies);
    g_object_ref_sink(view);
    return view;
}

}  // namespace web
