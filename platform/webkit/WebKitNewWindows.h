// A page's requests for a new window: a link with a target of its own
// (decide-policy's new-window action) and window.open (the create signal).
//
// The launcher opens no browser windows of its own. A request first goes
// to the host as a navigation of the view's top-level document, so the
// window's navigation hook sees it as it sees the page's own navigations
// (the server-list address or a game address still moves the user on);
// when the host lets it proceed, an http or https address opens in the
// desktop's browser and any other is refused. Neither ever replaces the
// page in the view, and window.open answers null. As browsers allow one
// popup per click, each press of a button or a key on the page lets one
// request at most start the desktop's browser; a page asking without one,
// or again, is refused.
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
    static int OnInput(void* widget, void* event, void* data);

    WebKitWebView* m_view;
    EngineHost& m_host;
    // Presses on the page so far, and the one that last started the browser.
    unsigned m_gestures = 0;
    unsigned m_startedBy = 0;
};

}  // namespace web
