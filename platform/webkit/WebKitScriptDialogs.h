// The page's own dialogs (alert, confirm, prompt, and the question before
// leaving a page that asks for it) as dialogs of the window that owns the
// view: a GtkMessageDialog, modal and transient for the view's GTK window,
// titled with that window's caption (the window system's, as the
// presenter shows it), never with the page's address.
//
// A GTK dialog rather than one of the window system's: the window system
// has no message box or text field of its own, and a GTK dialog takes the
// desktop's look, its keyboard handling and the window manager's stacking
// over its owner. It runs without a loop of its own: the page waits for its
// answer while the launcher's one loop carries on, and the modal dialog
// keeps input away from the launcher's windows meanwhile. A dialog still
// open when its window or view goes is answered as cancelled, and so is one
// asked by a page whose window is hidden (a game window the user closed,
// whose page runs on), which gets no dialog at all.
//
// A page cannot trap the player in its dialogs: a dialog that comes within
// a few seconds of the one before offers to stop this page's dialogs, as
// browsers do; once that is ticked, the page's further alert, confirm and
// prompt answer at once (as cancelled) until the view commits another page.
#pragma once

#include <chrono>
#include <cstdint>
#include <set>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GtkWidget GtkWidget;

namespace web {

class WebKitScriptDialogs {
public:
    // How soon after the last dialog the next one offers to stop them.
    static constexpr std::chrono::seconds kBurst{5};

    explicit WebKitScriptDialogs(WebKitWebView* view);
    ~WebKitScriptDialogs();
    WebKitScriptDialogs(const WebKitScriptDialogs&) = delete;
    WebKitScriptDialogs& operator=(const WebKitScriptDialogs&) = delete;

    struct Pending;

private:
    friend struct Pending;
    static void OnLoadChanged(WebKitWebView* view, int event, void* data);

    WebKitWebView* m_view;
    std::set<GtkWidget*> m_open;
    // Of the page in the view: whether its dialogs were stopped, and when
    // its last dialog closed (g_get_monotonic_time, 0 for never).
    bool m_stopped = false;
    std::int64_t m_lastClosed = 0;
};

}  // namespace web
