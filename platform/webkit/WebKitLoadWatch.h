// Top-level loads that would leave the view blank: a site that takes the
// connection and never answers, and an HTTP error with nothing in its body.
// Both show the engine's error page for the address, whose Retry loads it
// again.
#pragma once

#include <chrono>
#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitPolicyDecision WebKitPolicyDecision;

namespace web {

class WebKitLoadWatch {
public:
    // How long a top-level load may wait for the response to begin.
    static constexpr std::chrono::seconds kAnswerTimeout{30};

    explicit WebKitLoadWatch(WebKitWebView* view);
    ~WebKitLoadWatch();
    WebKitLoadWatch(const WebKitLoadWatch&) = delete;
    WebKitLoadWatch& operator=(const WebKitLoadWatch&) = delete;

private:
    static void OnLoadChanged(WebKitWebView* view, int event, void* data);
    static int OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision, int type, void* data);
    static int OnTimeout(void* data);
    static int OnEmptyError(void* data);
    void StopWaiting();

    WebKitWebView* m_view;
    unsigned m_timeout = 0;
    unsigned m_emptyError = 0;
    std::string m_address;
    std::string m_status;
};

}  // namespace web
