// Downloads never write on their own: each one asks the user where to save
// it, in a file chooser modal to the window of the view it came from,
// opened in the user's download folder (home when there is none) with the
// name the page suggested, made safe. Cancelling the chooser cancels the
// download before anything is written; a download that comes from no view
// of a shown window (a game window the user closed runs on, hidden) is
// cancelled outright. A download that fails on the way (the site goes, the
// disk is full, the folder is gone) leaves no part of the file behind, and a
// dialog over the page's window tells the user.
#pragma once

#include <string>
#include <string_view>

typedef struct _WebKitWebContext WebKitWebContext;

namespace web {

// Takes every download of `context` from now on; once per context, a
// second call changes nothing.
void WatchDownloads(WebKitWebContext* context);

// `suggested` as a plain file name: its last folder part only (either kind
// of slash), without control characters, invalid UTF-8 replaced, leading
// and trailing blanks and dots gone, at most 200 bytes; "download" when
// nothing is left.
[[nodiscard]] std::string SafeDownloadName(std::string_view suggested);

}  // namespace web
