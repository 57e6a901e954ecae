// The process entry of the launcher.
//
// The window system and the web engine reach the screen only through the
// backends installed here; this build carries none yet, so the launcher says
// so instead of running with nothing to show its windows on.
#include <cstdio>

int main(int, char**)
{
    std::fprintf(stderr, "varnek: this build has no display backend (GTK 3 / WebKitGTK) yet; "
                         "the launcher cannot show its windows.\n");
    return 1;
}
