// One fuzz target: a fixture whose Run takes one input.
//
// The same target source builds two ways. With VARNEK_LIBFUZZER (the
// VARNEK_FUZZ tree, clang and libFuzzer) the fixture is made once per process
// and every input libFuzzer generates goes to it; a failed check aborts, so
// libFuzzer keeps the input as a crash. That fixture is never destroyed:
// the process ends with it alive, so its teardown cannot race the
// platform's own static objects. Without it the target joins the
// regression suite (test_fuzz_regressions), which makes a fresh fixture per
// target and runs it over the committed seeds and every input a run found;
// a failed check then fails that test and names the input.
//
// A fixture that needs a window system installs it in its constructor and
// uninstalls it in its destructor, so the regression suite can run the
// targets one after the other in one process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace fuzz {

using Input = std::span<const std::uint8_t>;

// Reports a failed check; does not return.
[[noreturn]] void Fail(const char* expression, const char* file, int line);

#define FUZZ_CHECK(condition) ((condition) ? void() : ::fuzz::Fail(#condition, __FILE__, __LINE__))

struct TargetEntry {
    const char* name;
    // Makes the fixture, runs it over every input `next` yields, destroys it.
    void (*runAll)(bool (*next)(Input& input, void* context), void* context);
};

// The regression suite's list of targets.
void RegisterTarget(const TargetEntry& entry);

template <class Fixture>
void RunAll(bool (*next)(Input& input, void* context), void* context)
{
    Fixture fixture;
    Input input;
    while (next(input, context))
        fixture.Run(input);
}

}  // namespace fuzz

#ifdef VARNEK_LIBFUZZER
#define VARNEK_FUZZ_TARGET(name, Fixture)                                                                              \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)                                  \
    {                                                                                                                  \
        static Fixture* fixture = new Fixture;                                                                         \
        fixture->Run(::fuzz::Input(data, size));                                                                       \
        return 0;                                                                                                      \
    }
#else
#define VARNEK_FUZZ_TARGET(name, Fixture)                                                                              \
    namespace {                                                                                                        \
    const bool registered_##name = (::fuzz::RegisterTarget({#name, &::fuzz::RunAll<Fixture>}), true);                  \
    }
#endif
