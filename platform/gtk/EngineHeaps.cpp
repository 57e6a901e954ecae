/*
 * Adds a fixed mmap threshold to this process's GLIBC_TUNABLES, keeping the tunables already there
 * and changing nothing when a threshold is among them.
 */
#include "platform/gtk/EngineHeaps.h"

#include <glib.h>

#include <string>

namespace web {
namespace {

constexpr const char* kVariable = "GLIBC_TUNABLES";
constexpr const char* kThreshold = "glibc.malloc.mmap_threshold";
// The C heap's own starting bound, now fixed.
constexpr const char* kBytes = "131072";

}  // namespace

void KeepEngineHeapsReturningLargeBlocks()
{
    const char* given = g_getenv(kVariable);
    std::string tunables = given ? given : "";
    if (tunables.find(kThreshold) != std::string::npos)
        return;
    // Tunables are separated by colons: "a=1" becomes "a=1:glibc.malloc.mmap_threshold=131072".
    if (!tunables.empty())
        tunables += ':';
    tunables += std::string(kThreshold) + '=' + kBytes;
    g_setenv(kVariable, tunables.c_str(), TRUE);
}

}  // namespace web
