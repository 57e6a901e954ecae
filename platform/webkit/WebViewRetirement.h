// How the engine lets a web view go. A view destroyed while its page is
// still loading leaves that page's memory in the shared web process for as
// long as the process runs (about 1 MiB a page, measured with F5 pressed
// faster than the game loads: each press ends a window whose page has not
// finished). So such a view stops its load first and is destroyed once the
// load has ended, out of sight, or after a few seconds at the latest; a view
// that is not loading goes at once.
#pragma once

typedef struct _WebKitWebView WebKitWebView;

namespace web {

// Takes over the caller's reference to `view`, which must no longer be in
// any container nor carry the caller's signal handlers.
void RetireWebView(WebKitWebView* view);

}  // namespace web
