// The one web context of the process, which every view of every window
// lives in, and the views made in it.
#pragma once

typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitWebView WebKitWebView;

namespace web {

// The process's context, made on first use and kept until the process ends
// (the web processes and the network process end with it). Its one website
// data store (cookies, local storage, cache) and network session are every
// window's, so a login in one holds in the others. The store is kept where a
// desktop keeps an application's data: website data in $XDG_DATA_HOME/varnek,
// the cache in $XDG_CACHE_HOME/varnek. Cookies go to cookies.sqlite there: a
// persistent cookie outlives the process, a session cookie ends with the
// network process. The context bounds the memory of its web processes
// (WebProcessMemory.h).
[[nodiscard]] WebKitWebContext* SharedWebContext();

// Whether the context keeps logins only in memory, its data folder or
// cookie store not writable; known once the context is made.
[[nodiscard]] bool LoginsNotKept();

// Starts the shared web process now (it is otherwise started by the first
// view's first load), so that its launch overlaps the UI's own start-up.
void PrewarmWebProcess();

// A new view in the shared context and web process with `content` as its
// user content manager; the caller owns the one (sunk) reference. Every view
// is related to one hidden view, so all share one web process: the memory
// of one for all windows, and no process start per window. A crash of that
// process takes every view down at once; each comes back on its own
// (WebKitCrashRecovery.h) as a new view in the hidden view's next process,
// so the process stays shared.
[[nodiscard]] WebKitWebView* NewWebView(WebKitUserContentManager* content);

}  // namespace web
