/*
 * Converts text between UTF-16 and UTF-8 and rewrites menu captions and shortcuts, keeping no
 * state between calls. Both converters walk their input once and substitute for ill-formed parts
 * instead of failing, so a caller has no error to check. Menu text is split at its first tab, and
 * each half becomes UTF-8 before its markup is rewritten; bytewise matching is sound there because
 * ASCII characters never occur inside a multi-byte sequence.
 */
#include "platform/gtk/GtkText.h"

#include "platform/display/Utf8.h"

namespace display {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Expects a code point up to 0x10FFFF that is no surrogate, which the decoder's byte bounds
// ensure. U+1F600 leaves 0xF600 after the subtraction and becomes 0xD83D 0xDE00.
void AppendUtf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::string Utf8FromUtf16(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A high surrogate without its partner is replaced alone; the unit after it is read on its
        // own next.
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            AppendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

// The decoder keeps the bounds of the next continuation byte, which is how a
// truncated or overlong sequence is caught at the first byte that cannot
// belong to it; that byte then starts afresh.
std::u16string Utf16FromUtf8(std::string_view text)
{
    std::u16string out;
    // Enough for the whole result, since no input yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    char32_t code = 0;
    int needed = 0;
    unsigned char lower = 0x80;
    unsigned char upper = 0xBF;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (needed == 0) {
            ++i;
            if (byte < 0x80) {
                out += static_cast<char16_t>(byte);
            } else if (byte >= 0xC2 && byte <= 0xDF) {
                needed = 1;
                code = byte & 0x1F;
            } else if (byte >= 0xE0 && byte <= 0xEF) {
                // After 0xE0 a lower second byte would be overlong; after 0xED a higher one would
                // encode a surrogate.
                lower = byte == 0xE0 ? 0xA0 : 0x80;
                upper = byte == 0xED ? 0x9F : 0xBF;
                needed = 2;
                code = byte & 0x0F;
            } else if (byte >= 0xF0 && byte <= 0xF4) {
                lower = byte == 0xF0 ? 0x90 : 0x80;
                // Above 0x8F the code point would pass 0x10FFFF.
                upper = byte == 0xF4 ? 0x8F : 0xBF;
                needed = 3;
                code = byte & 0x07;
            } else {
                out += static_cast<char16_t>(kReplacement);
            }
            continue;
        }
        if (byte < lower || byte > upper) {
            // Not consumed: the byte is looked at again as a fresh start.
            needed = 0;
            lower = 0x80;
            upper = 0xBF;
            out += static_cast<char16_t>(kReplacement);
            continue;
        }
        ++i;
        // Only the second byte of a sequence has narrowed bounds.
        lower = 0x80;
        upper = 0xBF;
        code = (code << 6) | (byte & 0x3F);
        if (--needed == 0)
            AppendUtf16(out, code);
    }
    if (needed != 0)
        out += static_cast<char16_t>(kReplacement);
    return out;
}

MenuLabel MenuLabelOf(std::u16string_view text)
{
    const std::size_t tab = text.find(u'\t');
    MenuLabel label;
    // Without a tab, npos makes this the whole text.
    const std::string caption = Utf8FromUtf16(text.substr(0, tab));
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '_') {
            label.mnemonic += "__";
        } else if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] == '&') {
            label.mnemonic += '&';
            ++i;
        } else if (caption[i] == '&') {
            label.mnemonic += '_';
        } else {
            label.mnemonic += caption[i];
        }
    }
    if (tab == std::u16string_view::npos)
        return label;
    // "Ctrl+Shift+F4": modifiers up to the last '+', then the key's name.
    std::string keys = Utf8FromUtf16(text.substr(tab + 1));
    // A '+' in last place is the key itself: "Ctrl++" gives "<Control>+".
    for (std::size_t plus; (plus = keys.find('+')) != std::string::npos && plus + 1 < keys.size();) {
        const std::string modifier = keys.substr(0, plus);
        label.accelerator += modifier == "Ctrl" ? "<Control>" : "<" + modifier + ">";
        keys.erase(0, plus + 1);
    }
    label.accelerator += keys;
    return label;
}

}  // namespace display
