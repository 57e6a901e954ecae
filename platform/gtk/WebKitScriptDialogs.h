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
#pragma once

#include <set>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GtkWidget GtkWidget;

namespace web {

class WebKitScriptDialogs {
public:
    explicit WebKitScriptDialogs(WebKitWebView* view);
    ~WebKitScriptDialogs();
    WebKitScriptDialogs(const WebKitScriptDialogs&) = delete;
    WebKitScriptDialogs& operator=(const WebKitScriptDialogs&) = delete;

    struct Pending;

private:
    friend struct Pending;
    WebKitWebView* m_view;
    std::set<GtkWidget*> m_open;
};

}  // namespace web
