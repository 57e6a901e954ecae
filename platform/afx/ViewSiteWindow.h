// The framework's site for a real backend's engine: the engine's inner
// window, made in the window system and reported to the engine through
// web::ViewEvents (see platform/web/ViewSite.h). The launcher's entry hands
// it to the backend's engine factory.
#pragma once

#include "platform/web/ViewSite.h"

namespace afx {

[[nodiscard]] std::unique_ptr<web::ViewSite> MakeViewSite(HWND view, web::ViewEvents& events);

}  // namespace afx
