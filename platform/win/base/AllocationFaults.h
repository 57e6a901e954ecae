// Deliberate allocation failure for tests.
//
// Every allocation that GDI and the memory services make on behalf of a
// caller (global and task memory blocks, bitmap pixels, region rectangle
// storage) first asks AllocationAllowed. A test installs a rule with
// ScopedAllocationFault to fail the n-th such allocation, or every one above a
// size, and so proves that the failure paths leave no half-made state.
// Memory device contexts are counted on their own: CreateCompatibleDC asks
// DcCreationAllowed, and only a failNthDc rule fails it.
#pragma once

#include <cstddef>
#include <optional>

namespace win {

struct AllocationFault {
    std::optional<unsigned> failNth;       // 1-based, counted from installation
    std::optional<std::size_t> failAbove;  // bytes
    bool failAll = false;
    std::optional<unsigned> failNthDc;  // 1-based CreateCompatibleDC call

    static AllocationFault All() { return {std::nullopt, std::nullopt, true, std::nullopt}; }
    static AllocationFault Nth(unsigned n) { return {n, std::nullopt, false, std::nullopt}; }
    static AllocationFault Above(std::size_t bytes) { return {std::nullopt, bytes, false, std::nullopt}; }
    static AllocationFault NthDc(unsigned n) { return {std::nullopt, std::nullopt, false, n}; }
};

class ScopedAllocationFault {
public:
    explicit ScopedAllocationFault(AllocationFault rule);
    ~ScopedAllocationFault();
    ScopedAllocationFault(const ScopedAllocationFault&) = delete;
    ScopedAllocationFault& operator=(const ScopedAllocationFault&) = delete;
    // Allocations asked for since installation, failed or not.
    [[nodiscard]] unsigned Attempts() const;
    // Memory device contexts asked for since installation, failed or not.
    [[nodiscard]] unsigned DcAttempts() const;
};

namespace gdi {
// False when the installed rule fails this allocation.
[[nodiscard]] bool AllocationAllowed(std::size_t bytes);
// False when the installed rule fails this memory device context.
[[nodiscard]] bool DcCreationAllowed();
}  // namespace gdi

}  // namespace win
