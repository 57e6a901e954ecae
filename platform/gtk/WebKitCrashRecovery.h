// What a view does when its web process ends under it (a crash, the
// system's out-of-memory killer, a kill by hand): it loads the address it
// last committed again, in a new process. When the process ends again soon
// after (the page itself may be what ends it), the view shows the engine's
// error page with a Retry button instead of loading the page into another
// end. Ends the engine asks for itself (webkit_web_view_terminate_web_process)
// are left to whoever asked.
//
// Each view decides alone: the other views go on, and views that share the
// ended process each come back on their own.
#pragma once

#include <chrono>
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
    // Watches `view`, which must outlive this object.
    explicit WebKitCrashRecovery(WebKitWebView* view);
    ~WebKitCrashRecovery();
    WebKitCrashRecovery(const WebKitCrashRecovery&) = delete;
    WebKitCrashRecovery& operator=(const WebKitCrashRecovery&) = delete;

private:
    static void OnLoadChanged(WebKitWebView* view, int event, void* data);
    static void OnTerminated(WebKitWebView* view, int reason, void* data);

    WebKitWebView* m_view;
    ProcessEndPolicy m_policy;
    std::string m_committedUri;
};

}  // namespace web
