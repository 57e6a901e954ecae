// What a view does when its web process ends under it (a crash, the
// system's out-of-memory killer, the engine's own memory limit, a kill by
// hand): it comes back on the address it last committed. When the page it
// brought back ends the process again before it has settled, the view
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
// Each view decides alone, and every view of the shared process counts
// every end of it, also one another view's page caused: the engine tells
// the views that their process ended, not which page ended it. A page that
// loaded fine may still be the one that ends the process a few seconds
// later (one that allocates without end does), so sparing a view that
// loaded fine could load the guilty page again and again; an error page in
// a window that was not to blame costs the player one click on Retry.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;

namespace web {

// Whether an end shows the error page: the page brought back by the end
// before ended its process again before it had settled. On a monotonic
// clock, so that setting the wall clock changes nothing.
//
// Settling is measured from the moment the page had loaded again, not from
// the end before: how long a new process and the page's requests take is
// the machine's speed, not the page's doing. A page that ends its process
// a while after it loads (one that allocates without end) takes about as
// long on each load, the longer the slower the machine, so it has settled
// only once it ran twice as long as it did before that end: at least
// kSoonAfter, at most kSettledAfter, past which a reload gave the player a
// game worth reloading for. A single end, or one after the page had
// settled, reloads.
//
// While the error page shows, its own load is not the page's, so another
// end brings the error page back; the page is loaded again when the player
// asks with Retry, and a Retry that ends before settling shows the error
// page at once.
class ProcessEndPolicy {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kSoonAfter = std::chrono::seconds(10);
    static constexpr Clock::duration kSettledAfter = std::chrono::minutes(5);

    enum class Action { Reload, ShowError };

    // The view's page finished loading (not the error page in its place).
    void OnLoaded(Clock::time_point now);
    // The action for a process end at `now`; each call counts as one end.
    [[nodiscard]] Action OnEnded(Clock::time_point now);

private:
    std::optional<Clock::time_point> m_loaded;
    // How long the page ran after loading before the last end that
    // reloaded it (zero: it had not loaded); empty before any end.
    std::optional<Clock::duration> m_ranBeforeEnd;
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
    // The error page was asked for and has not finished loading.
    bool m_errorPageLoading = false;
};

}  // namespace web
