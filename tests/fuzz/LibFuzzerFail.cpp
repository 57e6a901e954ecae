// The failed-check report of the libFuzzer build: libFuzzer keeps the input
// that aborts as a crash artifact.
#include "tests/fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void Fail(const char* expression, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, expression);
    std::abort();
}

}  // namespace fuzz
