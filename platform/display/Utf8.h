// UTF-8 encoding of one code point, for the text conversions at the window
// system's edges (Pango layouts, GTK and WebKit). The caller passes a scalar
// value: surrogates are replaced before they get here.
#pragma once

#include <string>

namespace display {

void AppendUtf8(std::string& out, char32_t c);

}  // namespace display
