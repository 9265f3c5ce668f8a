#pragma once
// Typing effects count 16-bit text units, as the texts' original platform
// did; our texts are UTF-8. These convert between the two.

#include <string>
#include <string_view>

namespace text_units {

// Bytes that are not valid UTF-8 become U+FFFD, one unit each.
std::u16string to_utf16(std::string_view utf8);
// A high surrogate still waiting for its pair (a half-typed character) is
// left out; it appears with its second unit.
std::string to_utf8(std::u16string_view utf16);

}  // namespace text_units
