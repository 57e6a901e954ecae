#include "platform/gtk/FreedMemory.h"

#include <glib.h>
#include <malloc.h>

namespace display {
namespace {

// After the burst of work that closing or replacing a window starts (the
// next window's creation, its page's first request), so that the return
// neither delays it nor misses what it frees.
constexpr guint kQuietMs = 300;

guint g_pending = 0;

gboolean ReturnFreedMemory(gpointer)
{
    g_pending = 0;
    malloc_trim(0);
    return G_SOURCE_REMOVE;
}

}  // namespace

void ReturnFreedMemorySoon()
{
    if (g_pending)
        g_source_remove(g_pending);
    g_pending = g_timeout_add_full(G_PRIORITY_LOW, kQuietMs, ReturnFreedMemory, nullptr, nullptr);
}

}  // namespace display
