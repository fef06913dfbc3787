// Code page 437, the character set of the key buffer and the screen font.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kt {

// The code page 437 byte of a Unicode character, or -1 when it has none.
// Characters below 128 are themselves.
int cp437FromUnicode(char32_t c);

// The Unicode character of a code page 437 byte: below 128 the byte itself,
// control codes included (text keeps its line ends), above it the letter,
// sign or line drawing of the code page.
char32_t unicodeOfCp437(uint8_t byte);

// Appends the UTF-8 encoding of c.
void appendUtf8(std::string& out, char32_t c);

// Decodes the UTF-8 character at text[pos] and moves pos past it; false (pos
// unchanged) on a malformed sequence.
bool decodeUtf8(std::string_view text, size_t& pos, char32_t& c);

}  // namespace kt
