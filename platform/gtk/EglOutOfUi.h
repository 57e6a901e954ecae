// With the views painting in software and GDK kept off GL
// (SoftwareRendering.h), nothing the UI process draws goes through EGL; yet
// WebKit opens an EGL display there when the first view loads, which loads
// Mesa's driver and relocates LLVM (about 10 MiB of anonymous memory, and
// time before the first window shows) for nothing. The web process still
// opens its own display, where WebGL needs it.
//
// The EGL dispatch library reads its vendor list once, on first use, from
// the environment: the UI process reads an empty list before anything else
// asks for EGL, and the environment is restored at once, so the engine's
// processes, started later, find the vendors as before. Only done while
// both software defaults hold, so an environment that asks for GL keeps it.
#pragma once

namespace display {

// Call after PreferSoftwareRendering, before GTK is initialised.
void KeepEglOutOfUiProcess();

}  // namespace display
