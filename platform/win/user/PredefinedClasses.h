// The system's own window classes: the dialog class "#32770" (WC_DIALOG),
// "Button", "Static" and the minimized title bar's. Registered into each window system when it is
// installed.
#pragma once

namespace win {

void RegisterPredefinedClasses();

}  // namespace win
