// The one web context of the process: every view of every window lives in
// it, so the three windows share one website data store (cookies, local
// storage, cache) and one network session, and a login in one window holds
// in the others.
//
// The store is the engine's own, kept where a desktop keeps an
// application's data: website data in $XDG_DATA_HOME/varnek, the cache in
// $XDG_CACHE_HOME/varnek (the XDG defaults ~/.local/share and ~/.cache when
// unset). Cookies go to an SQLite file there, cookies.sqlite: a persistent
// cookie (one with an expiry) outlives the process, a session cookie stays
// in the network process's memory and ends with it.
//
// How views share web processes is decided here too, in NewWebView, for all
// views at once: they all share one. Each new view is related to a hidden
// view made once, as every browser control of the launcher once ran inside
// the launcher's own process. One process holds the pages of all windows
// for the memory of one, and a window opens without starting a process of
// its own. The price: a crash of that process takes every view down at once,
// and each view then comes back on its own (WebKitCrashRecovery.h), as a new
// view in the hidden view's next process, so the process stays shared.
//
// The context bounds the memory of its web processes (WebProcessMemory.h).
#pragma once

typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitWebView WebKitWebView;

namespace web {

// The process's context, made on first use and kept until the process ends
// (the web processes and the network process end with it).
[[nodiscard]] WebKitWebContext* SharedWebContext();

// Whether the context keeps logins only in memory, its data folder or
// cookie store not writable; known once the context is made.
[[nodiscard]] bool LoginsNotKept();

// Starts the shared web process now (it is otherwise started by the first
// view's first load), so that its launch overlaps the UI's own start-up.
void PrewarmWebProcess();

// A new view in the shared context and web process with `content` as its
// user content manager; the caller owns the one (sunk) reference.
[[nodiscard]] WebKitWebView* NewWebView(WebKitUserContentManager* content);

}  // namespace web
