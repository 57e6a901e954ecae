// The engine's memory bound for its web processes, so a runaway page (one
// that allocates without end) has its process ended by the engine before it
// takes the machine's memory, and its window's recovery follows
// (WebKitCrashRecovery.h) while the launcher goes on.
//
// The limit is a quarter of the machine's physical memory, kept between
// 1 GiB and 3 GiB (3 GiB is the engine's own base on Linux). The engine
// measures each web process's footprint every second: from a third of the
// limit it frees memory it can spare, from half of it it frees memory
// urgently, and past the limit it ends the process.
#pragma once

#include <cstdint>

typedef struct _WebKitMemoryPressureSettings WebKitMemoryPressureSettings;

namespace web {

// The limit in MiB for a machine with `physicalBytes` of memory (0 when it
// is not known: the lower bound).
[[nodiscard]] unsigned WebProcessMemoryLimitMiB(std::uint64_t physicalBytes);

// The settings for this machine, for the caller to free.
[[nodiscard]] WebKitMemoryPressureSettings* NewWebProcessMemorySettings();

}  // namespace web
