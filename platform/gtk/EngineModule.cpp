#include "platform/gtk/EngineModule.h"

#include "platform/gtk/GtkX11.h"

#include <glib.h>
#include <gmodule.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <thread>
#include <utility>

namespace display {
namespace {

struct Loading {
    std::string path;
    std::function<void(EngineModuleEntry, const std::string&)> loaded;
    EngineModuleEntry entry = nullptr;
    std::string error;
};

gboolean Deliver(gpointer data)
{
    const std::unique_ptr<Loading> loading(static_cast<Loading*>(data));
    loading->loaded(loading->entry, loading->error);
    return G_SOURCE_REMOVE;
}

void Load(Loading* loading)
{
    // Through GModule, not dlopen: GModule's lock is then taken before the
    // dynamic linker's, in the order of every other thread, whose GTK looks
    // up symbols through GModule while libraries linked here run their
    // constructors, and some of those open modules themselves.
    GError* error = nullptr;
    // Lazily bound, as the libraries an executable links are: binding all
    // of the engine's calls now would take longer than linking them.
    if (GModule* module = g_module_open_full(
            loading->path.c_str(), static_cast<GModuleFlags>(G_MODULE_BIND_LAZY | G_MODULE_BIND_LOCAL), &error)) {
        // The engine's libraries stay for the process's life.
        g_module_make_resident(module);
        gpointer entry = nullptr;
        if (g_module_symbol(module, kEngineModuleEntry, &entry))
            loading->entry = reinterpret_cast<EngineModuleEntry>(entry);
        else
            loading->error = loading->path + ": no " + kEngineModuleEntry;
    } else {
        loading->error = error ? error->message : loading->path;
        g_clear_error(&error);
    }
    // To the UI thread's main context, never run here.
    g_idle_add_full(G_PRIORITY_DEFAULT, Deliver, loading, nullptr);
}

}  // namespace

std::string EngineModulePath()
{
    char self[PATH_MAX];
    std::string folder;
    if (realpath("/proc/self/exe", self)) {
        folder = self;
        folder.erase(folder.rfind('/') + 1);
    }
    return folder + VARNEK_ENGINE_MODULE;
}

void LoadEngineModule(const std::string& path, std::function<void(EngineModuleEntry, const std::string&)> loaded)
{
    // Whatever this thread would load through the dynamic linker while the
    // engine is being linked would wait for all of it.
    LoadXlibsLateLibraries();
    auto* loading = new Loading{path, std::move(loaded), nullptr, {}};
    std::thread(Load, loading).detach();
}

}  // namespace display
