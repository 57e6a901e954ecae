// Deliberate allocation failure for tests.
//
// Every allocation that GDI and the memory services make on behalf of a
// caller (global and task memory blocks, bitmap pixels, region rectangle
// storage) first asks AllocationAllowed. A test installs a rule with
// ScopedAllocationFault to fail the n-th such allocation, or every one above a
// size, and so proves that the failure paths leave no half-made state.
#pragma once

#include <cstddef>
#include <optional>

namespace win {

struct AllocationFault {
    std::optional<unsigned> failNth;        // 1-based, counted from installation
    std::optional<std::size_t> failAbove;   // bytes
    bool failAll = false;

    static AllocationFault All() { return {std::nullopt, std::nullopt, true}; }
    static AllocationFault Nth(unsigned n) { return {n, std::nullopt, false}; }
    static AllocationFault Above(std::size_t bytes) { return {std::nullopt, bytes, false}; }
};

class ScopedAllocationFault {
public:
    explicit ScopedAllocationFault(AllocationFault rule);
    ~ScopedAllocationFault();
    ScopedAllocationFault(const ScopedAllocationFault&) = delete;
    ScopedAllocationFault& operator=(const ScopedAllocationFault&) = delete;
    // Allocations asked for since installation, failed or not.
    [[nodiscard]] unsigned Attempts() const;
};

namespace gdi {
// False when the installed rule fails this allocation.
[[nodiscard]] bool AllocationAllowed(std::size_t bytes);
}  // namespace gdi

}  // namespace win
