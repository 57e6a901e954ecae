// The UTF-8 / UTF-16 conversions at the GTK and WebKit boundary.
//
// The first byte picks the direction. UTF-8 input: valid text (as GLib
// judges it) converts to what GLib's own converter makes and back to the
// same bytes; any text converts to well-formed UTF-16 that survives the
// round trip unchanged. UTF-16 input (the rest taken as code units): the
// UTF-8 is valid, and converting back gives the input with each unpaired
// surrogate replaced by U+FFFD.
#include "tests/fuzz/FuzzInput.h"

#include "platform/gtk/GtkText.h"

#include <glib.h>

#include <string>

namespace fuzz {
namespace {

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

bool WellFormed(std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1]))
            ++i;
        else if (IsHigh(text[i]) || IsLow(text[i]))
            return false;
    }
    return true;
}

// GLib's judgement, NUL being a valid character here as in any UTF-8.
bool ValidUtf8(const std::string& text)
{
    std::size_t start = 0;
    for (std::size_t nul = text.find('\0'); nul != std::string::npos; nul = text.find('\0', start)) {
        if (!g_utf8_validate_len(text.data() + start, nul - start, nullptr))
            return false;
        start = nul + 1;
    }
    return g_utf8_validate_len(text.data() + start, text.size() - start, nullptr);
}

void FromUtf8(Input bytes)
{
    const std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::u16string wide = display::Utf16FromUtf8(text);
    FUZZ_CHECK(WellFormed(wide));
    FUZZ_CHECK(wide.size() <= text.size() + 1);
    const std::string back = display::Utf8FromUtf16(wide);
    FUZZ_CHECK(ValidUtf8(back));
    FUZZ_CHECK(display::Utf16FromUtf8(back) == wide);
    if (ValidUtf8(text)) {
        FUZZ_CHECK(back == text);
        // GLib stops at NUL: compare up to the first one.
        const std::size_t head = text.find('\0') == std::string::npos ? text.size() : text.find('\0');
        glong units = 0;
        gunichar2* reference = g_utf8_to_utf16(text.data(), static_cast<glong>(head), nullptr, &units, nullptr);
        FUZZ_CHECK(reference != nullptr);
        FUZZ_CHECK(display::Utf16FromUtf8(text.substr(0, head)) ==
                   std::u16string_view(reinterpret_cast<const char16_t*>(reference), units));
        g_free(reference);
    } else {
        FUZZ_CHECK(wide.find(u'\xFFFD') != std::u16string::npos);
    }
}

void FromUtf16(Input bytes)
{
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    const std::string narrow = display::Utf8FromUtf16(text);
    FUZZ_CHECK(ValidUtf8(narrow));
    std::u16string expected = text;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (IsHigh(expected[i]) && i + 1 < expected.size() && IsLow(expected[i + 1]))
            ++i;
        else if (IsHigh(expected[i]) || IsLow(expected[i]))
            expected[i] = u'\xFFFD';
    }
    FUZZ_CHECK(display::Utf16FromUtf8(narrow) == expected);
}

class UtfFuzz {
public:
    void Run(Input input)
    {
        InputReader in(input);
        if (in.Byte() & 1)
            FromUtf16(in.Rest());
        else
            FromUtf8(in.Rest());
    }
};

}  // namespace
}  // namespace fuzz

VARNEK_FUZZ_TARGET(utf, fuzz::UtfFuzz)
