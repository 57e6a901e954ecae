/*
 * Pins the web process memory limit, in MiB, that follows from the machine's physical memory in
 * bytes.
 */
#include "platform/webkit/WebProcessMemory.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr std::uint64_t kGiB = 1024ull * 1024 * 1024;

TEST(WebProcessMemory, TheLimitIsAQuarterOfTheMachineBetweenOneAndThreeGiB)
{
    // 8 GiB + 4096 bytes has a quarter of 2048 MiB and 1024 bytes, and the rest is dropped. A
    // quarter of ~0ull is nearly 2^42 MiB, too much for a 32-bit unsigned, so the upper bound must
    // apply before narrowing.
    const struct {
        std::uint64_t physical;
        unsigned limitMiB;
        const char* what;
    } cases[] = {
        {0, 1024, "unknown: the lower bound"},
        {2 * kGiB, 1024, "a small machine gets the lower bound"},
        {4 * kGiB, 1024, "a quarter meets the lower bound"},
        {6 * kGiB, 1536, "a quarter"},
        {8 * kGiB + 4096, 2048, "in whole MiB"},
        {12 * kGiB, 3072, "a quarter meets the upper bound"},
        {64 * kGiB, 3072, "a large machine gets the upper bound"},
        {~0ull, 3072, "no overflow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(web::WebProcessMemoryLimitMiB(c.physical), c.limitMiB);
    }
}

}  // namespace
