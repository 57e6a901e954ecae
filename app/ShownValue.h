// How a value from outside (an argument, a setting) appears in a message on
// a terminal: it must neither drive the terminal nor flood it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Values up to this many bytes are shown whole; a host with its port is
// well within it.
inline constexpr std::size_t kMaxShownBytes = 300;

// `value` between two `quote` characters, every byte that is not printable
// ASCII escaped (\n, \t, \r, \xHH; a backslash before the quote and the
// backslash). A value longer than kMaxShownBytes shows its first bytes and
// an ellipsis in the quotes, and its length after them: "abc..." (102400 bytes).
std::string ShownValue(std::string_view value, char quote);
