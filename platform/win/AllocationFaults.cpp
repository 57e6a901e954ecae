/*
 * Keeps one failure rule in a global that the scoped guard fills and empties, and that
 * AllocationAllowed consults for each request.
 */
#include "platform/win/AllocationFaults.h"

#include <cassert>

namespace win {

namespace {
struct Installed {
    AllocationFault rule;
    unsigned attempts = 0;
};
std::optional<Installed> g_fault;
}  // namespace

ScopedAllocationFault::ScopedAllocationFault(AllocationFault rule) {
    assert(!g_fault && "allocation fault rules do not nest");
    g_fault = Installed{rule, 0};
}

ScopedAllocationFault::~ScopedAllocationFault() { g_fault.reset(); }

unsigned ScopedAllocationFault::Attempts() const { return g_fault ? g_fault->attempts : 0; }

namespace gdi {
bool AllocationAllowed(std::size_t bytes) {
    if (!g_fault)
        return true;
    // Counted before the rule is tested, so refused requests use up numbers too: with failNth 2,
    // the second request fails and the third passes.
    unsigned n = ++g_fault->attempts;
    const AllocationFault& r = g_fault->rule;
    if (r.failAll)
        return false;
    if (r.failNth && *r.failNth == n)
        return false;
    if (r.failAbove && bytes > *r.failAbove)
        return false;
    return true;
}
}  // namespace gdi

}  // namespace win
