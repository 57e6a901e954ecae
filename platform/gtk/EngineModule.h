// The browser engine as a module of its own, loaded beside the window
// system: the executable needs only GTK to show its windows, and the
// dynamic linker links the engine's hundred-odd libraries on a thread of
// its own while the first window is made and shown.
#pragma once

#include "platform/gtk/ForeignViewHost.h"
#include "platform/web/Engine.h"
#include "platform/web/ViewSite.h"

#include <functional>
#include <string>

namespace display {

// The module's one entry: the factory of its engines over `host`, which
// must outlive them, with their inner windows from `makeSite`. Called on
// the UI thread.
using EngineModuleEntry = web::EngineFactory (*)(ForeignViewHost& host, web::ViewSiteFactory makeSite);
inline constexpr const char* kEngineModuleEntry = "varnek_engine_factory";

// Where the module lies: beside the executable, at the same place relative
// to it in the build tree and in an install.
[[nodiscard]] std::string EngineModulePath();

// Starts loading the module at `path` and returns at once. `loaded` is then
// called once, on the UI thread from its main loop, with the entry, or with
// null and the reason when the module cannot be loaded.
void LoadEngineModule(const std::string& path,
                      std::function<void(EngineModuleEntry entry, const std::string& error)> loaded);

}  // namespace display
