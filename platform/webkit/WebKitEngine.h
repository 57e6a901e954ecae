// The WebKitGTK engine: each view's page is a WebKitWebView laid over the
// GTK window of the view's top-level window, at the place of the engine's
// inner window and clipped to the top-level window. The inner window is
// the view site's (platform/web/ViewSite.h): the engine knows no window
// system, only the site, the presenter and the engine contract.
//
// How the engine contract maps onto WebKit:
//   BeforeNavigate    the decide-policy signal, for navigation and new-window
//                     actions of every frame (the frame is named by the
//                     action's frame name; an unnamed frame reads as the top
//                     level). Cancel ignores the decision. New-window
//                     actions go to WebKitNewWindows.
//   GetHostInfo       when the engine starts and each time a document of any
//                     frame is set up (reported by a user script at document
//                     start); the host style sheet becomes a user style
//                     sheet of every frame, DOCHOSTUIFLAG_SCROLL_NO a sheet
//                     that hides scroll bars.
//   DocumentComplete  the load event of every frame, reported by the same
//                     user script through a script message handler.
//   ShowContextMenu   the context-menu signal; S_OK suppresses WebKit's menu.
//   TranslateAccelerator  WebKit's own key handling and the control's
//                     accelerators (WebKitAccelerators.h) run on the key
//                     event itself, after the presenter's foreign-input
//                     filter let it through, so a queued message is never
//                     one of its accelerators.
//   GetDocument       the document model of WebKitDocument.h.
//   Full screen       WebKitFullScreen.h; new windows WebKitNewWindows.h,
//                     downloads WebKitDownloads.h, the page's dialogs
//                     WebKitScriptDialogs.h.
// Every view lives in the process's one web context (WebKitContext.h); a
// failed load shows the engine's error page (WebKitErrorPage.h), and a view
// whose web process ends comes back by itself (WebKitCrashRecovery.h).
// Post data of a navigation the host starts is not sent: a WebKit request
// carries no body.
#pragma once

#include "platform/web/Engine.h"
#include "platform/web/ViewSite.h"

namespace display {
class ForeignViewHost;
}

namespace web {

// A factory for engines over `presenter`, which must outlive every engine;
// each engine's inner window comes from `makeSite` (the window system's side
// of the view).
[[nodiscard]] EngineFactory MakeWebKitEngineFactory(display::ForeignViewHost& presenter, ViewSiteFactory makeSite);

}  // namespace web
