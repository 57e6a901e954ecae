// What a view does when its web process ends under it (a crash, the
// system's out-of-memory killer, the engine's own memory limit, a kill by
// hand): it comes back on the address it last committed. When the process
// ends again soon after (the page itself may be what ends it), the view
// shows the engine's error page with a Retry button instead of loading the
// page into another end. Ends the engine asks for itself
// (webkit_web_view_terminate_web_process) are left to whoever asked.
//
// A view left by its process cannot join another one: WebKit would start a
// process of its own for it, and after one crash of the shared process
// every window would run one. So the view is replaced by a new one in the
// shared process (WebKitContext.h), outside the ended view's signal, and
// the address or the error page is loaded there.
//
// Each view decides alone: the other views go on, and views that share the
// ended process each come back on their own.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;

namespace web {

// When a process end counts as "soon after" the one before, on a monotonic
// clock so that setting the wall clock changes nothing.
class ProcessEndPolicy {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kSoonAfter = std::chrono::seconds(10);

    enum class Action { Reload, ShowError };

    // The action for a process end at `now`; each call counts as one end.
    [[nodiscard]] Action OnEnded(Clock::time_point now);

private:
    std::optional<Clock::time_point> m_lastEnd;
};

class WebKitCrashRecovery {
public:
    // Replaces the ended view by a new one and returns it (null when none
    // could be made); the old one is the caller's to release.
    using RenewView = std::function<WebKitWebView*()>;

    explicit WebKitCrashRecovery(RenewView renew);
    ~WebKitCrashRecovery();
    WebKitCrashRecovery(const WebKitCrashRecovery&) = delete;
    WebKitCrashRecovery& operator=(const WebKitCrashRecovery&) = delete;

    // The view in use from now on, which must outlive its watch (null: none).
    void Watch(WebKitWebView* view);

private:
    static void OnLoadChanged(WebKitWebView* view, int event, void* data);
    static void OnTerminated(WebKitWebView* view, int reason, void* data);
    static int OnIdle(void* data);
    void Recover();

    RenewView m_renew;
    WebKitWebView* m_view = nullptr;
    ProcessEndPolicy m_policy;
    std::string m_committedUri;
    // The end waiting for its recovery.
    unsigned m_pending = 0;
    std::string m_pendingUri;
    ProcessEndPolicy::Action m_pendingAction = ProcessEndPolicy::Action::Reload;
    std::string m_pendingReason;
};

}  // namespace web
