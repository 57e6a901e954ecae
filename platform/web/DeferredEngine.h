// Views made before the browser engine is there: until it comes (a module
// still being loaded), every view gets an engine that holds only the inner
// window, made by the view site as a real engine's would be, and keeps the
// navigations the host asks for. When the engine comes, each such view gets
// its real engine over that same window, and then those navigations in
// their order: the host sees one inner window from first to last.
//
// Until then the page area shows the view's own face, there is no
// document, no key is the engine's and nothing is in full screen.
#pragma once

#include "platform/web/Engine.h"
#include "platform/web/ViewSite.h"

namespace web {

// Installs the waiting factory, whose engines' inner windows come from
// `makeSite`. Returns the site factory the real engines must be made with:
// it hands a waiting view's window to the engine made for it, and makes new
// ones through `makeSite` for every other view.
[[nodiscard]] ViewSiteFactory DeferEngines(const ViewSiteFactory& makeSite);

// The engine has come (an empty factory: none will): installs `factory` for
// every later view and gives each waiting view its engine from it. A view
// whose engine cannot be made is left without a page, as when its engine
// failed at first. On the UI thread, outside any engine call.
void EnginesArrived(const EngineFactory& factory);

}  // namespace web
