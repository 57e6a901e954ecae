// The launcher's views paint in software (see WebKitEngine.cpp), so nothing
// in the UI process needs GL: without these defaults GDK probes GLX for its
// visuals at start (loading Mesa with its llvmpipe threads) and WebKit sets
// up its DMA-BUF renderer, both for nothing. Each default only applies when
// the environment does not already say otherwise; the web engine's own
// processes inherit them.
#pragma once

namespace display {

// Call before GTK is initialised.
void PreferSoftwareRendering();

}  // namespace display
