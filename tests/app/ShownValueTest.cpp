// Values from outside reach the terminal escaped and bounded.
#include "app/ShownValue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Only the quote in use is escaped: a double quote stays bare between single quotes. Bytes without
// a short form such as \n become \xHH one by one, so the two bytes C3 A9 give two escapes.
TEST(ShownValue, EscapesWhatWouldDriveTheTerminal)
{
    struct Case {
        std::string value;
        char quote;
        std::string shown;
    };
    const Case cases[] = {
        {"--bogus", '\'', "'--bogus'"},
        {"", '\'', "''"},
        {"\x1B]0;owned\x07", '\'', R"('\x1B]0;owned\x07')"},
        {"it's", '\'', R"('it\'s')"},
        {"say \"hi\"", '\'', R"('say "hi"')"},
        {"say \"hi\"", '"', R"("say \"hi\"")"},
        {"a\\b\n\t\r\x7F\xC3\xA9", '"', R"("a\\b\n\t\r\x7F\xC3\xA9")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownValue(c.value, c.quote), c.shown) << c.shown;
}

TEST(ShownValue, CutsALongValueWithAnEllipsisAndItsLength)
{
    // The limit is inclusive: kMaxShownBytes bytes are shown whole, one more is cut.
    const std::string whole(kMaxShownBytes, 'a');
    EXPECT_EQ(ShownValue(whole, '"'), '"' + whole + '"');

    const std::string longer = whole + "b";
    EXPECT_EQ(ShownValue(longer, '"'), '"' + whole + "...\" (" + std::to_string(kMaxShownBytes + 1) + " bytes)");

    // The bound is on the value's bytes, so escapes cannot blow it up more
    // than fourfold.
    const std::string controls(100 * 1024, '\x1B');
    const std::string shown = ShownValue(controls, '\'');
    // Each ESC byte becomes the four characters \x1B. The extra 40 leave room for the opening
    // quote and the 19 characters of "...' (102400 bytes)".
    EXPECT_LE(shown.size(), 4 * kMaxShownBytes + 40);
    EXPECT_NE(shown.find("...' (102400 bytes)"), std::string::npos) << shown.substr(shown.size() - 40);
    EXPECT_EQ(shown.find('\x1B'), std::string::npos);
}

}  // namespace
