// Every fuzz target over its committed inputs: the seed corpus
// (tests/fuzz/corpus/<target>/) and the inputs earlier runs found
// (tests/fuzz/regressions/<target>/), one test per target.
//
// Single allocations above kAllocationLimit fail here as they do under the
// fuzzer's -malloc_limit_mb, so an input that made the platform ask for an
// oversized block keeps failing until the platform refuses it cleanly.
#include "tests/fuzz/FuzzTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <ostream>
#include <string>
#include <vector>

namespace fuzz {
namespace {

constexpr std::size_t kAllocationLimit = std::size_t{512} << 20;

struct CheckFailed {};

std::vector<TargetEntry>& Targets()
{
    static std::vector<TargetEntry> targets;
    return targets;
}

std::vector<std::filesystem::path> InputsOf(const std::string& target)
{
    std::vector<std::filesystem::path> files;
    for (const char* kind : {"corpus", "regressions"}) {
        const std::filesystem::path dir = std::filesystem::path(VARNEK_FUZZ_DIR) / kind / target;
        if (!std::filesystem::is_directory(dir))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

struct Walk {
    std::vector<std::filesystem::path> files;
    std::size_t next = 0;
    std::vector<std::uint8_t> bytes;
    std::string current;
};

bool NextInput(Input& input, void* context)
{
    auto& walk = *static_cast<Walk*>(context);
    if (walk.next == walk.files.size())
        return false;
    const std::filesystem::path& file = walk.files[walk.next++];
    std::ifstream in(file, std::ios::binary);
    walk.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    walk.current = file.filename().string();
    input = Input(walk.bytes.data(), walk.bytes.size());
    return true;
}

Walk* g_walk = nullptr;

class FuzzRegression : public ::testing::TestWithParam<TargetEntry> {};

}  // namespace

void PrintTo(const TargetEntry& entry, std::ostream* out) { *out << entry.name; }

namespace {

TEST_P(FuzzRegression, EveryCommittedInputPasses)
{
    Walk walk;
    walk.files = InputsOf(GetParam().name);
    ASSERT_FALSE(walk.files.empty()) << "no seed corpus for " << GetParam().name;
    g_walk = &walk;
    // One failing input ends the target's run: the fixture may be left in
    // any state by then.
    try {
        GetParam().runAll(&NextInput, &walk);
    } catch (const CheckFailed&) {
    } catch (const std::exception& e) {
        ADD_FAILURE() << "input " << walk.current << ": exception out of the platform: " << e.what();
    }
    g_walk = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegression, ::testing::ValuesIn(Targets()),
                         [](const ::testing::TestParamInfo<TargetEntry>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

void RegisterTarget(const TargetEntry& entry) { Targets().push_back(entry); }

void Fail(const char* expression, const char* file, int line)
{
    ADD_FAILURE_AT(file, line) << "input " << (g_walk ? g_walk->current : std::string("?"))
                               << ": check failed: " << expression;
    throw CheckFailed{};
}

}  // namespace fuzz

// The allocation limit (see above): the plain forms take their blocks from
// malloc and give them back to free; the aligned forms stay the library's.
// The compiler cannot see that these news are malloc, hence the pragma.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    if (size > fuzz::kAllocationLimit)
        throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) { return operator new(size); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return size > fuzz::kAllocationLimit ? nullptr : std::malloc(size ? size : 1);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return operator new(size, std::nothrow); }

void operator delete(void* p) noexcept { std::free(p); }

void operator delete[](void* p) noexcept { std::free(p); }

void operator delete(void* p, std::size_t) noexcept { std::free(p); }

void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
