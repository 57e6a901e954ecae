/*
 * Builds the quoted text in one pass, escaping byte by byte; the limit counts input bytes, so the
 * escaped result can be longer.
 */
#include "app/ShownValue.h"

#include <cstdio>

std::string ShownValue(std::string_view value, char quote)
{
    const std::string_view shown = value.substr(0, kMaxShownBytes);
    std::string str(1, quote);
    // Unsigned, so a byte such as 0xE9 passes the 0x7F test and prints as \xE9 without sign
    // extension.
    for (unsigned char ch : shown) {
        switch (ch) {
        case '\n':
            str += "\\n";
            break;
        case '\t':
            str += "\\t";
            break;
        case '\r':
            str += "\\r";
            break;
        default:
            if (ch == static_cast<unsigned char>(quote) || ch == '\\') {
                str += '\\';
                str += static_cast<char>(ch);
            } else if (ch < 0x20 || ch >= 0x7F) {
                char text[8];
                std::snprintf(text, sizeof(text), "\\x%02X", ch);
                str += text;
            } else {
                str += static_cast<char>(ch);
            }
        }
    }
    // Exactly 300 bytes count as whole; 301 get the ellipsis and "(301 bytes)".
    if (shown.size() < value.size())
        str += "...";
    str += quote;
    if (shown.size() < value.size())
        str += " (" + std::to_string(value.size()) + " bytes)";
    return str;
}
