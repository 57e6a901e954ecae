// The program's name as the desktop sees it: the class of its windows on X11
// (WM_CLASS) and its application id on Wayland, by which a desktop matches
// the windows to the program's desktop entry.
#pragma once

namespace display {

// Sets both parts of WM_CLASS (instance and class) and the Wayland
// application id to `name`, so that a desktop entry naming it as
// StartupWMClass matches whichever part a desktop compares. Call once GTK
// is initialised (its start-up sets a class of its own) and before the
// first window is created.
void SetGtkProgramName(const char* name);

}  // namespace display
