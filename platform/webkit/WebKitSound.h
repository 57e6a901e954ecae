// Game sound. A player has clicked their way to a game before its page
// loads, so a page's sound plays as soon as it starts (an autoplaying media
// element, an audio context started by script), without waiting for a
// gesture inside the page as a browser tab would. A page whose window is
// hidden (a game window the player closed runs on until it is destroyed)
// plays nothing.
#pragma once

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitWebsitePolicies WebKitWebsitePolicies;

namespace web {

// The website policies every launcher view is made with; the caller owns
// the reference.
[[nodiscard]] WebKitWebsitePolicies* NewSoundPolicies();

// Mutes `view` while it is not on the screen (its window hidden) and gives
// its sound back when it shows again.
void MuteWhileHidden(WebKitWebView* view);

}  // namespace web
