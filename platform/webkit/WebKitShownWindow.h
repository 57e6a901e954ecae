// The window a view's dialogs belong to: one the user can see and answer.
#pragma once

typedef struct _GtkWindow GtkWindow;
typedef struct _WebKitWebView WebKitWebView;

namespace web {

// The top-level window `view` is in while that window is shown; null when
// `view` is null, outside any window, or its window is hidden.
[[nodiscard]] GtkWindow* ShownWindowOf(WebKitWebView* view);

}  // namespace web
