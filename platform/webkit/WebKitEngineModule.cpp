// The entry of the engine module (platform/gtk/EngineModule.h), the one
// symbol it exports.
#include "platform/gtk/EngineModule.h"
#include "platform/webkit/WebKitEngine.h"

#include <utility>

extern "C" __attribute__((visibility("default"))) web::EngineFactory
varnek_engine_factory(display::ForeignViewHost& host, web::ViewSiteFactory makeSite)
{
    return web::MakeWebKitEngineFactory(host, std::move(makeSite));
}

// The entry's type is the one the loader casts to.
static_assert(std::is_same_v<decltype(&varnek_engine_factory), display::EngineModuleEntry>);
