// Installing the window system, and the hooks into it that sit outside the
// Win32 surface: what the framework, the backends and the tests need.
#pragma once

#include "platform/display/Presenter.h"
#include "platform/win/base/WinDef.h"

#include <functional>

namespace win {

// Installs a fresh window system over `presenter` (which must outlive it)
// and registers the predefined classes. Uninstalling destroys every window
// left and forgets every class; installing again starts from nothing.
void InstallWindowSystem(display::Presenter& presenter);
void UninstallWindowSystem();
[[nodiscard]] bool IsWindowSystemInstalled();

// The filter run on input a foreign view received directly, as a
// queued-message loop runs it before dispatching (the framework's
// pre-translate walk). Returns true when the message was consumed. One for
// the process, kept across installations; an empty function removes it.
// Without a window system installed nothing is filtered.
using MessageFilter = std::function<bool(MSG&)>;
void SetMessageFilter(MessageFilter filter);
[[nodiscard]] bool RunMessageFilter(MSG& msg);

// The presenter's id of a window and back; 0 / nullptr for none.
display::WindowId WindowIdOf(HWND hwnd);
HWND WindowFromId(display::WindowId id);

// A visible (shown or minimized) top-level window that is unowned or has
// WS_EX_APPWINDOW.
[[nodiscard]] bool HasTaskbarButton(HWND hwnd);

}  // namespace win
