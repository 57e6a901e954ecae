#include "platform/gtk/FreedMemory.h"

#include <glib.h>
#include <malloc.h>

namespace display {
namespace {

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
    // Low priority: after the redraws and the engine's own messages that a
    // window's end brings, so that what they free goes back too.
    if (!g_pending)
        g_pending = g_idle_add_full(G_PRIORITY_LOW, ReturnFreedMemory, nullptr, nullptr);
}

}  // namespace display
