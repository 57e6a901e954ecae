/*
 * Walks the window tree below the desktop, reads the live GDI and block counts in the same call,
 * and prints both as one line for test messages.
 */
#include "tests/support/WindowCensus.h"

#include "platform/win/Windows.h"

namespace test {
namespace {

int CountWithChildren(HWND hwnd)
{
    // Starts at one for the window itself, so a top-level window with two childless children adds
    // three to the total.
    int count = 1;
    for (HWND child = GetWindow(hwnd, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        count += CountWithChildren(child);
    return count;
}

}  // namespace

WindowCensus TakeWindowCensus()
{
    WindowCensus census;
    for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top != nullptr; top = GetWindow(top, GW_HWNDNEXT)) {
        ++census.topLevel;
        census.windows += CountWithChildren(top);
    }
    census.gdi = win::GetGdiLiveCounts();
    return census;
}

std::ostream& operator<<(std::ostream& out, const WindowCensus& census)
{
    const win::GdiLiveCounts& g = census.gdi;
    return out << census.windows << " windows (" << census.topLevel << " top-level), " << g.bitmaps << " bitmaps, "
               << g.dcs << " DCs, " << g.regions << " regions, " << g.brushes << " brushes, " << g.fonts << " fonts, "
               << g.icons << " icons, " << g.globalBlocks << " global and " << g.taskBlocks << " task blocks";
}

}  // namespace test
