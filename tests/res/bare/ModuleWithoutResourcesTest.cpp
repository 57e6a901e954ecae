// A binary that does not link varnek_resources: its module exists and every
// look-up in it fails cleanly.
#include "platform/win/base/WinBase.h"

#include <gtest/gtest.h>

namespace {

TEST(ModuleWithoutResources, LookUpsFailCleanly)
{
    HMODULE self = GetModuleHandleW(nullptr);
    ASSERT_TRUE(self);
    EXPECT_EQ(FindResourceW(self, MAKEINTRESOURCEW(102), RT_DIALOG), nullptr);
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(1), RT_MANIFEST), nullptr);
    EXPECT_EQ(FindResourceExW(self, RT_BITMAP, MAKEINTRESOURCEW(129), 0x0804), nullptr);
    WCHAR text[8] = {u'#'};
    EXPECT_EQ(LoadStringW(self, 101, text, 8), 0);
    EXPECT_EQ(text[0], 0);
}

}  // namespace
