// A page's requests for a new window: a link with a target of its own
// (decide-policy's new-window action) and window.open (the create signal).
//
// The launcher opens no browser windows of its own. A request first goes
// to the host as a navigation of the view's top-level document, so the
// window's navigation hook sees it as it sees the page's own navigations
// (the server-list address or a game address still moves the user on);
// when the host lets it proceed, an http or https address opens in the
// desktop's browser and any other is refused. Neither ever replaces the
// page in the view, and window.open answers null.
#pragma once

#include "platform/web/Engine.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitNavigationAction WebKitNavigationAction;

namespace web {

class WebKitNewWindows {
public:
    // Takes window.open of `view` from now on; `host` outlives this object.
    WebKitNewWindows(WebKitWebView* view, EngineHost& host);
    ~WebKitNewWindows();
    WebKitNewWindows(const WebKitNewWindows&) = delete;
    WebKitNewWindows& operator=(const WebKitNewWindows&) = delete;

    // Settles one request for a new window.
    void Request(WebKitNavigationAction* action);

private:
    WebKitWebView* m_view;
    EngineHost& m_host;
};

}  // namespace web
