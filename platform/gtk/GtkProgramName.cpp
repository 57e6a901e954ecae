#include "platform/gtk/GtkProgramName.h"

#include <gdk/gdk.h>
#include <glib.h>

namespace display {

void SetGtkProgramName(const char* name)
{
    // GDK's own class is the program name with its first letter in upper
    // case, and the program name would come from argv[0].
    g_set_prgname(name);
    gdk_set_program_class(name);
}

}  // namespace display
