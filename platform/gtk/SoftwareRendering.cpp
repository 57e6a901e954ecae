/*
 * Sets three environment defaults, passing FALSE as the overwrite flag so that existing values
 * win.
 */
#include "platform/gtk/SoftwareRendering.h"

#include <glib.h>

namespace display {

void PreferSoftwareRendering()
{
    g_setenv("GDK_GL", "disable", FALSE);
    g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
    g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);
}

}  // namespace display
