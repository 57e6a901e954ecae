/*
 * Holds the single installed failure rule with two separate counters, one moved by
 * AllocationAllowed and one by DcCreationAllowed, so neither kind of request shifts the other's
 * n-th failure.
 */
#include "platform/win/base/AllocationFaults.h"

#include <cassert>

namespace win {

namespace {
struct Installed {
    AllocationFault rule;
    unsigned attempts = 0;
    unsigned dcAttempts = 0;
};
std::optional<Installed> g_fault;
}  // namespace

ScopedAllocationFault::ScopedAllocationFault(AllocationFault rule)
{
    assert(!g_fault && "allocation fault rules do not nest");
    g_fault = Installed{rule, 0, 0};
}

ScopedAllocationFault::~ScopedAllocationFault() { g_fault.reset(); }

unsigned ScopedAllocationFault::Attempts() const { return g_fault ? g_fault->attempts : 0; }

unsigned ScopedAllocationFault::DcAttempts() const { return g_fault ? g_fault->dcAttempts : 0; }

namespace gdi {
bool AllocationAllowed(std::size_t bytes)
{
    if (!g_fault)
        return true;
    unsigned n = ++g_fault->attempts;
    const AllocationFault& r = g_fault->rule;
    if (r.failAll)
        return false;
    if (r.failNth && *r.failNth == n)
        return false;
    // The limit itself still passes: with failAbove 100, a request for 100 bytes succeeds and one
    // for 101 fails.
    if (r.failAbove && bytes > *r.failAbove)
        return false;
    return true;
}

bool DcCreationAllowed()
{
    if (!g_fault)
        return true;
    // Counted even when the rule sets no failNthDc, so DcAttempts is usable under any rule.
    const unsigned n = ++g_fault->dcAttempts;
    return !(g_fault->rule.failNthDc && *g_fault->rule.failNthDc == n);
}
}  // namespace gdi

}  // namespace win
