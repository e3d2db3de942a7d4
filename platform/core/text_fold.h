// Case folding as AnsiLower does it: ASCII and the Latin-1 letters, umlauts included.
#pragma once

#include <string>
#include <string_view>

namespace win::detail {

std::string foldCase(std::string_view text);
// Byte order of the folded texts, which for UTF-8 is code point order.
int compareNoCase(std::string_view a, std::string_view b);
bool startsWithNoCase(std::string_view text, std::string_view prefix);

} // namespace win::detail
