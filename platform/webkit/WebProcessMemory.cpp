/*
 * Turns the machine's physical memory into a limit for the web processes and hands it to WebKit
 * with thresholds and a poll interval.
 */
#include "platform/webkit/WebProcessMemory.h"

#include <webkit2/webkit2.h>

#include <unistd.h>

#include <algorithm>

namespace web {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr unsigned kLeastMiB = 1024;
constexpr unsigned kMostMiB = 3 * 1024;
// The thresholds are fractions of the limit: of 3072 MiB, a third is 1024 and half is 1536.
constexpr double kConservative = 1.0 / 3;
constexpr double kStrict = 0.5;
// The process ends when its footprint passes the limit itself.
constexpr double kKill = 1.0;
constexpr double kPollSeconds = 1.0;

}  // namespace

unsigned WebProcessMemoryLimitMiB(std::uint64_t physicalBytes)
{
    // 8 GiB gives 2048 and stays; 2 GiB gives 512 and is raised to 1024; 16 GiB gives 4096 and is
    // cut to 3072.
    const std::uint64_t quarter = physicalBytes / 4 / kMiB;
    return static_cast<unsigned>(std::clamp<std::uint64_t>(quarter, kLeastMiB, kMostMiB));
}

WebKitMemoryPressureSettings* NewWebProcessMemorySettings()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 on failure, which becomes 0 here rather than a huge unsigned product.
    const std::uint64_t physical =
        pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) : 0;
    WebKitMemoryPressureSettings* settings = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_memory_limit(settings, WebProcessMemoryLimitMiB(physical));
    webkit_memory_pressure_settings_set_conservative_threshold(settings, kConservative);
    webkit_memory_pressure_settings_set_strict_threshold(settings, kStrict);
    webkit_memory_pressure_settings_set_kill_threshold(settings, kKill);
    webkit_memory_pressure_settings_set_poll_interval(settings, kPollSeconds);
    return settings;
}

}  // namespace web
