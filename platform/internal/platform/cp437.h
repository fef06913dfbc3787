// Code page 437, the character set of the key buffer and the screen font.
#pragma once
#include <cstdint>
#include <string_view>

namespace kt {

// The code page 437 byte of a Unicode character, or -1 when it has none.
// Characters below 128 are themselves.
int cp437FromUnicode(char32_t c);

// Decodes the UTF-8 character at text[pos] and moves pos past it; false (pos
// unchanged) on a malformed sequence.
bool decodeUtf8(std::string_view text, size_t& pos, char32_t& c);

}  // namespace kt
