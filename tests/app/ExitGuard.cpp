// The main window's close button ends the process with exit(0). Should that
// happen inside an in-process test, the run would end looking successful;
// this turns it into a failure. Death-test children end on purpose and are
// left alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

void FailExitInsideTest()
{
    const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
    if (pInfo == nullptr || !GTEST_FLAG_GET(internal_run_death_test).empty())
        return;
    std::fprintf(stderr, "the process ended inside %s.%s\n", pInfo->test_suite_name(), pInfo->name());
    std::_Exit(1);
}

// The test registry is made first, so that this runs before it goes.
[[maybe_unused]] const int kRegistered = (::testing::UnitTest::GetInstance(), std::atexit(&FailExitInsideTest));

}  // namespace
