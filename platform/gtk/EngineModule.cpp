#include "platform/gtk/EngineModule.h"

#include <dlfcn.h>
#include <glib.h>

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
    // Never closed: the engine's libraries stay for the process's life.
    if (void* module = dlopen(loading->path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        loading->entry = reinterpret_cast<EngineModuleEntry>(dlsym(module, kEngineModuleEntry));
        if (!loading->entry)
            loading->error = loading->path + ": no " + kEngineModuleEntry;
    } else {
        const char* why = dlerror();
        loading->error = why ? why : loading->path;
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
    auto* loading = new Loading{path, std::move(loaded), nullptr, {}};
    std::thread(Load, loading).detach();
}

}  // namespace display
