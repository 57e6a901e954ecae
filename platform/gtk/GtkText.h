// Text at the GTK and WebKitGTK boundary: the window system speaks UTF-16,
// GTK and WebKit speak UTF-8.
//
// Valid text converts losslessly both ways. Invalid input has one defined
// result: an unpaired surrogate becomes U+FFFD, and each maximal ill-formed
// UTF-8 subpart (the longest prefix of a valid sequence that cannot be
// completed, or a single stray byte) becomes one U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace display {

[[nodiscard]] std::string Utf8FromUtf16(std::u16string_view text);
[[nodiscard]] std::u16string Utf16FromUtf8(std::string_view text);

// A menu item's text in GTK's terms: "&Close\tAlt+F4" is the mnemonic
// label "_Close" (a literal '_' doubled, "&&" a literal '&') and the
// accelerator "<Alt>F4" (empty when the text names no shortcut).
struct MenuLabel {
    std::string mnemonic;
    std::string accelerator;
};
[[nodiscard]] MenuLabel MenuLabelOf(std::u16string_view text);

}  // namespace display
