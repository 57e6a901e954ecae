// The control's own accelerators: F5 reloads the page, Ctrl+F5 reloads it
// past the cache, Ctrl+Z undoes the last edit, Ctrl+Y and Ctrl+Shift+Z redo
// it. Copy, cut and paste need nothing here: WebKit's own key bindings do
// them.
//
// They act on the key event that reaches the web view, that is after the
// whole filter walk (the browser control's filter, then each enclosing
// window's) has left the key to the page, and after the page itself has
// left it unhandled. Acting inside the engine's TranslateAccelerator
// instead would come before the enclosing windows' filters and take F5
// from the game window, whose F5 reopens the game. A key the walk held back
// (Ctrl+A among them) never reaches the view.
//
// A reload of an error page loads the address it stands for; like every
// navigation it passes the host's navigation hook first.
#pragma once

typedef struct _WebKitWebView WebKitWebView;

namespace web {

void HandleAccelerators(WebKitWebView* view);

}  // namespace web
