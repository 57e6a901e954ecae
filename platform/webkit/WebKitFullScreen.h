// A page's full screen (element.requestFullscreen) in one view.
//
// WebKit's own way would make the GTK window fullscreen behind the window
// system's back, leaving the view at its old size in a corner. Here the
// host decides: a view whose host allows no full screen has it switched
// off, and a page's request fails as the standard has it for a document
// that may not go full screen (the promise rejects with a TypeError and
// the element gets fullscreenerror); otherwise the host makes its
// window cover the monitor through the window system (which hands the
// screen its new rectangle, the view laid over the client area), and the
// page's element then fills the view. When the page leaves, by itself or
// through Exit, the host puts its window back.
#pragma once

#include "platform/web/Engine.h"

typedef struct _WebKitWebView WebKitWebView;

namespace web {

class WebKitFullScreen {
public:
    // Asks `host` whether it allows full screen at all; `host` outlives this
    // object.
    WebKitFullScreen(WebKitWebView* view, EngineHost& host);
    ~WebKitFullScreen();
    WebKitFullScreen(const WebKitFullScreen&) = delete;
    WebKitFullScreen& operator=(const WebKitFullScreen&) = delete;

    // Makes the page leave full screen; nothing when it is not in it.
    void Exit();

    // The signal handlers' bodies: true to keep WebKit's own handling away.
    bool Enter();
    bool Leave();

private:
    WebKitWebView* m_view;
    EngineHost& m_host;
    // The host's window covers the monitor for the page.
    bool m_granted = false;
};

}  // namespace web
