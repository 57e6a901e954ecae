/*
 * Checks the conversions between UTF-16 and GTK's UTF-8, and the turning of menu texts into GTK
 * labels. Valid text has to come back unchanged, by fixed examples and by random ones; ill-formed
 * input never fails but yields U+FFFD, in a number the tests pin down. The menu test covers the
 * label and the accelerator taken from one string.
 */
#include "platform/gtk/GtkText.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using display::Utf16FromUtf8;
using display::Utf8FromUtf16;

struct Valid {
    const char* what;
    std::u16string utf16;
    std::string utf8;
};

TEST(GtkText, ValidTextConvertsLosslesslyBothWays)
{
    // The NUL row gives its length of 3, since a string built from the bare literal would end at
    // the NUL.
    const Valid cases[] = {
        {"empty", u"", ""},
        {"ASCII with an embedded NUL", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        {"two-byte forms", u"\u00e9\u07ff", "\xC3\xA9\xDF\xBF"},
        {"Chinese, three bytes each", u"\u767b\u9646\u5668", "\xE7\x99\xBB\xE9\x99\x86\xE5\x99\xA8"},
        {"last BMP code point before the surrogates", u"\ud7ff", "\xED\x9F\xBF"},
        {"a surrogate pair, four bytes", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"highest code point", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8);
        EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16);
    }
}

TEST(GtkText, UnpairedSurrogatesBecomeReplacementCharacters)
{
    const std::u16string high(1, char16_t(0xD83D));
    const std::u16string low(1, char16_t(0xDE00));
    const std::string fffd = "\xEF\xBF\xBD";
    EXPECT_EQ(Utf8FromUtf16(u"a" + high), "a" + fffd);
    EXPECT_EQ(Utf8FromUtf16(low + u"b"), fffd + "b");
    // Low before high is two strays, not a pair.
    EXPECT_EQ(Utf8FromUtf16(low + high), fffd + fffd);
    EXPECT_EQ(Utf8FromUtf16(high + u"x" + low), fffd + "x" + fffd);
}

TEST(GtkText, EachMaximalIllFormedSubpartBecomesOneReplacement)
{
    // Bytes that could still begin a valid sequence are replaced together: F0 9F 98 gives one
    // U+FFFD. E0 must be followed by A0 to BF, so in E0 80 80 the lead fails alone and each 80 is
    // a stray, three in all; ED A0 and F4 90 fail the same way. Literals are split before a letter
    // such as a, which would otherwise be read as part of the hex escape.
    const struct {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"stray continuation byte",
         "\x80"
         "a",
         u"\ufffd"
         "a"},
        {"byte that never starts a sequence", "\xFF", u"\ufffd"},
        {"truncated three-byte sequence at the end", "a\xE7\x99", u"a\ufffd"},
        {"truncated sequence before ASCII keeps the ASCII",
         "\xE7\x99"
         "A",
         u"\ufffd"
         "A"},
        {"truncated sequence before a new lead byte", "\xE7\xC3\xA9", u"\ufffd\u00e9"},
        {"overlong two-byte form", "\xC0\xAF", u"\ufffd\ufffd"},
        {"overlong three-byte form", "\xE0\x80\x80", u"\ufffd\ufffd\ufffd"},
        {"encoded surrogate", "\xED\xA0\x80", u"\ufffd\ufffd\ufffd"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},
        {"truncated four-byte sequence", "\xF0\x9F\x98", u"\ufffd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16);
    }
}

TEST(GtkText, RandomValidTextSurvivesTheRoundTrip)
{
    // A fixed seed makes a failing run repeatable.
    const unsigned seed = 20261220;
    std::mt19937 random(seed);
    std::uniform_int_distribution<char32_t> codePoint(0, 0x10FFFF);
    for (int run = 0; run < 200; ++run) {
        std::u16string text;
        for (int i = 0; i < 20; ++i) {
            char32_t c = codePoint(random);
            // Surrogates are no characters, so they move down to D000-D7FF, which are valid: DFFF
            // becomes D7FF.
            if (c >= 0xD800 && c <= 0xDFFF)
                c -= 0x800;
            if (c < 0x10000) {
                text += static_cast<char16_t>(c);
            } else {
                // For U+1F600 the rest is F600: its upper ten bits, 3D, give D83D and its lower
                // ten, 200, give DE00.
                text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            }
        }
        ASSERT_EQ(Utf16FromUtf8(Utf8FromUtf16(text)), text) << "seed " << seed << ", run " << run;
    }
}

TEST(GtkText, MenuTextBecomesAMnemonicLabelAndAnAccelerator)
{
    struct Case {
        std::u16string text;
        std::string mnemonic;
        std::string accelerator;
        const char* what;
    };
    // A single & becomes _, && a plain &, and an underscore is doubled so that GTK shows it. What
    // follows the tab is the accelerator, empty without a tab. The plus sign joins modifiers to a
    // key, yet alone it is the key.
    const Case cases[] = {
        {u"&About VARNEK...", "_About VARNEK...", "", "the mnemonic mark"},
        {u"&Close\tAlt+F4", "_Close", "<Alt>F4", "a shortcut after the tab"},
        {u"Save &As\tCtrl+Shift+S", "Save _As", "<Control><Shift>S", "two modifiers"},
        {u"snake_case && more", "snake__case & more", "", "GTK's own mark and a literal ampersand"},
        {u"Zoom\t+", "Zoom", "+", "a key named by the plus sign itself"},
    };
    for (const auto& c : cases) {
        const display::MenuLabel label = display::MenuLabelOf(c.text);
        EXPECT_EQ(label.mnemonic, c.mnemonic) << c.what;
        EXPECT_EQ(label.accelerator, c.accelerator) << c.what;
    }
}

}  // namespace
