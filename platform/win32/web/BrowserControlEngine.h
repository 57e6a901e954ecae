// The engine over the system's web browser control (IWebBrowser2), hosted
// as an in-place ActiveX control in the engine's inner window: the Windows
// twin of the WebKitGTK engine.
//
// How the engine contract maps onto the control:
//   BeforeNavigate    DWebBrowserEvents2::BeforeNavigate2 of every frame,
//                     its cancel the host's verdict.
//   GetHostInfo       IDocHostUIHandler::GetHostInfo (HostInfo.h).
//   DocumentComplete  DocumentComplete of every frame; the control reports
//                     frames before the document holding them.
//   ShowContextMenu   IDocHostUIHandler::ShowContextMenu.
//   TranslateAccelerator  key messages go to the control's
//                     IOleInPlaceActiveObject.
//   GetDocument       the control's own document (MSHTML's IHTMLDocument2).
//   New windows       NewWindow3: the control's window is always refused; the
//                     address goes to the host as a top-level navigation
//                     and, if it proceeds, to the desktop's browser
//                     (DesktopBrowser.h).
//   Failed loads      NavigateError of the top-level document shows the
//                     engines' error page (platform/web/ErrorPage.h) in
//                     place of the control's.
//   Full screen       not offered: the control has no full screen of pages.
// Website data, cookies and downloads are the control's own. Everything
// runs on the UI thread, which OLE must have been initialised on.
#pragma once

#include "platform/web/Engine.h"

#include <memory>

namespace web {

// An engine inside `view` reporting to `host` (which outlives it), or null,
// with no window left behind, when the control cannot be created.
[[nodiscard]] std::unique_ptr<Engine> CreateBrowserControlEngine(HWND view, EngineHost& host);

// Prepares the process for the control, once, before the first engine:
// OLE on this thread and the newest document mode (DocumentMode.h). False
// when OLE cannot be initialised here; a document mode that could not be
// written leaves the control in its default mode and is no failure.
[[nodiscard]] bool PrepareBrowserControl();

// A factory for CreateBrowserControlEngine, after PrepareBrowserControl; an
// empty factory when that failed.
[[nodiscard]] EngineFactory MakeBrowserControlEngineFactory();

}  // namespace web
