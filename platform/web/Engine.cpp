#include "platform/web/Engine.h"

#include <utility>

namespace web {
namespace {

EngineFactory& InstalledFactory()
{
    static EngineFactory factory;
    return factory;
}

}  // namespace

void SetEngineFactory(EngineFactory factory) { InstalledFactory() = std::move(factory); }

bool HasEngineFactory() { return static_cast<bool>(InstalledFactory()); }

std::unique_ptr<Engine> CreateEngine(HWND view, EngineHost& host)
{
    // A copy, so a factory that installs another one while it runs stays alive.
    EngineFactory factory = InstalledFactory();
    if (!factory)
        return nullptr;
    return factory(view, host);
}

}  // namespace web
