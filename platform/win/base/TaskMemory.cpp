// The COM task allocator: blocks handed between a host and a component, freed
// by whichever side receives them. Live blocks are tracked so that a test can
// see every block freed, and freeing an address that is not a live block is
// ignored rather than corrupting the heap.
#include "platform/win/base/AllocationFaults.h"
#include "platform/win/base/GdiObserver.h"
#include "platform/win/base/WinBase.h"

#include <cstdlib>
#include <unordered_set>

namespace {

std::unordered_set<void*>& Live()
{
    static std::unordered_set<void*> live;
    return live;
}

constexpr SIZE_T kMaxBlock = SIZE_T{1} << 31;

}  // namespace

LPVOID CoTaskMemAlloc(SIZE_T cb)
{
    void* p = nullptr;
    if (cb <= kMaxBlock && win::gdi::AllocationAllowed(cb))
        p = std::malloc(cb ? cb : 1);
    if (p) {
        Live().insert(p);
        ++win::gdi::LiveCounts().taskBlocks;
    }
    if (win::gdi::CurrentObserver())
        win::gdi::CallRecord("CoTaskMemAlloc").Arg("size", static_cast<std::int64_t>(cb)).Result(p);
    return p;
}

void CoTaskMemFree(LPVOID pv)
{
    bool freed = false;
    if (pv && Live().erase(pv)) {
        std::free(pv);
        --win::gdi::LiveCounts().taskBlocks;
        freed = true;
    }
    if (win::gdi::CurrentObserver())
        win::gdi::CallRecord("CoTaskMemFree").Arg("pv", win::gdi::HandleArg(pv)).Result(freed ? 1 : 0);
}
