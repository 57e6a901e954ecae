/*
 * Installs the site's factory for the object's lifetime; on destruction it empties the factory
 * slot rather than restoring an earlier factory.
 */
#include "tests/support/ScriptedWeb.h"

#include <gtest/gtest.h>

namespace test {

ScriptedWeb::ScriptedWeb() { web::SetEngineFactory(Factory()); }

ScriptedWeb::~ScriptedWeb() { web::SetEngineFactory({}); }

web::ScriptedEngine* ScriptedWeb::OnlyEngine() const
{
    const std::vector<web::ScriptedEngine*> engines = Engines();
    EXPECT_EQ(engines.size(), 1u) << "engines alive";
    return engines.size() == 1 ? engines.front() : nullptr;
}

}  // namespace test
