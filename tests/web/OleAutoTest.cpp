/*
 * Checks the BSTR functions for round trips, null input and an impossible size. A BSTR carries its
 * length, so text with embedded terminators must come back whole.
 */
#include "platform/web/OleAuto.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(OleAuto, StringsKeepTheirLengthAndTerminator)
{
    struct Case {
        const char* what;
        std::u16string text;
    };
    // The embedded terminator needs an explicit length of 3; built from the bare literal, the
    // string would end after the first letter.
    const Case cases[] = {
        {"empty", u""},
        {"plain", u"hidden"},
        {"embedded terminator", std::u16string(u"a\0b", 3)},
        {"unpaired surrogate", std::u16string(1, char16_t(0xD800))},
    };
    for (const Case& c : cases) {
        BSTR bstr = SysAllocStringLen(c.text.data(), static_cast<UINT>(c.text.size()));
        ASSERT_NE(bstr, nullptr) << c.what;
        EXPECT_EQ(SysStringLen(bstr), c.text.size()) << c.what;
        EXPECT_EQ(std::u16string(bstr, SysStringLen(bstr)), c.text) << c.what;
        EXPECT_EQ(bstr[c.text.size()], u'\0') << c.what;
        SysFreeString(bstr);
    }
}

TEST(OleAuto, NullInputs)
{
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);

    // A null source with a length still allocates, and the three units must read as zero.
    BSTR zeroed = SysAllocStringLen(nullptr, 3);
    ASSERT_NE(zeroed, nullptr);
    EXPECT_EQ(SysStringLen(zeroed), 3u);
    EXPECT_EQ(std::u16string(zeroed, 3), std::u16string(3, u'\0'));
    SysFreeString(zeroed);

    BSTR text = SysAllocString(u"no");
    EXPECT_EQ(SysStringLen(text), 2u);
    SysFreeString(text);
}

// At two bytes per unit this needs 8,589,934,590 bytes, more than the 32-bit length prefix can
// hold.
TEST(OleAuto, LengthThatCannotBeStoredFails) { EXPECT_EQ(SysAllocStringLen(nullptr, 0xFFFFFFFFu), nullptr); }

}  // namespace
