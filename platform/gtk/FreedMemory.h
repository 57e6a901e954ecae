// Memory the UI process frees in bulk (a window tree destroyed with its
// views, the pixels of a window that is hidden) stays with the C heap, which
// only gives back what lies at the top of it; the rest would hold the
// process's footprint at its peak for as long as it runs. So the free pages
// of every arena go back to the system a moment after the last window went
// or gave its pixels up.
#pragma once

namespace display {

// Asks for one return of free heap pages a moment after the last such ask.
void ReturnFreedMemorySoon();

}  // namespace display
