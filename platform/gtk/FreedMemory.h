// Memory the UI process frees in bulk (a window tree destroyed with its
// views, the pixels of a window that is hidden) stays with the C heap, which
// only gives back what lies at the top of it; the rest would hold the
// process's footprint at its peak for as long as it runs. Once the main loop
// has nothing else to do, the free pages of every arena go back to the
// system.
#pragma once

namespace display {

// Asks for one return of free heap pages at the next idle moment; asking
// again before then asks for nothing more.
void ReturnFreedMemorySoon();

}  // namespace display
