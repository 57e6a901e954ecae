// The web and network processes free what a closed page held (a canvas's
// pixels, decoded images, script heaps) in large blocks. The C heap
// normally hands out blocks above 128 KiB as mappings of their own, given
// back when freed, but raises that bound to the largest such block freed so
// far; after the first closed page the next ones' blocks come from the heap
// and stay with the process when freed, so every F5 left part of the old
// page's memory behind. Keeping the bound where it starts keeps large blocks
// returning. A process reads it from its environment when it starts, so the
// engine's processes take it from the UI process's (which is not itself
// changed: it gives its free pages back on its own, FreedMemory.h), set
// before GTK starts any thread, and only where the environment does not
// already say otherwise.
#pragma once

namespace web {

void KeepEngineHeapsReturningLargeBlocks();

}  // namespace web
