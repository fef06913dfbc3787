/*
 * Translates between code page 437 bytes, Unicode characters and UTF-8 text. One table serves both
 * directions: a byte indexes it, and a character is searched for in it. Names are kept in UTF-8: a
 * typed byte is widened before it is appended, and for the screen each character is decoded and
 * narrowed to one byte, by a lookalike where the code page lacks it. Nothing is remembered between
 * calls.
 */
#include "platform/text/cp437.h"

#include "platform/platform.h"

namespace kt {

namespace {

// Unicode of the bytes 128..255.
constexpr char32_t kUpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The letter without its accent for U+00C0..U+017F, where code page 437 has
// no letter of its own.
constexpr char kPlainLatin[] =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty"
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUu"
    "UuUuWwYyYZzZzZzs";

// The nearest code page 437 byte: its own letter, the plain letter, the
// plain sign of a typographic one, else "?".
uint8_t nearestCp437(char32_t c) {
  if (const int own = cp437FromUnicode(c); own >= 0) return static_cast<uint8_t>(own);
  // The table starts at U+00C0, so U+0160 takes entry 160, an S. The exact match must come first,
  // or é would lose an accent the code page has.
  if (c >= 0xC0 && c < 0x180) return static_cast<uint8_t>(kPlainLatin[c - 0xC0]);
  switch (c) {
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x2032: return '\'';
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x2033: return '"';
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2212: return '-';
    default: return '?';
  }
}

}  // namespace

std::string nameOnScreen(std::string_view utf8) {
  std::string out;
  // A failed decodeUtf8 leaves pos alone, so the fallback reads that same byte and steps over it.
  // A lone E9 at the end becomes U+00E9 and comes out as 130.
  for (size_t pos = 0; pos < utf8.size();) {
    char32_t c = 0;
    // A byte that is no UTF-8 is taken for Latin-1, the likeliest older name.
    if (!decodeUtf8(utf8, pos, c)) c = static_cast<unsigned char>(utf8[pos++]);
    out += static_cast<char>(nearestCp437(c));
  }
  return out;
}

int cp437FromUnicode(char32_t c) {
  if (c < 128) return static_cast<int>(c);
  // The table is in byte order, not sorted by character, hence the search: U+00E9 is at index 2
  // and gives 130.
  for (int i = 0; i < 128; ++i)
    if (kUpperHalf[i] == c) return 128 + i;
  return -1;
}

char32_t unicodeOfCp437(uint8_t byte) { return byte < 128 ? byte : kUpperHalf[byte - 128]; }

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // Code page 437 has nothing beyond the Basic Multilingual Plane.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool decodeUtf8(std::string_view text, size_t& pos, char32_t& c) {
  if (pos >= text.size()) return false;
  const auto b0 = static_cast<unsigned char>(text[pos]);
  int len = 0;
  char32_t v = 0;
  if (b0 < 0x80) {
    len = 1;
    v = b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    v = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    v = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    v = b0 & 0x07;
  } else {
    return false;
  }
  // Must precede the loop, which would otherwise read past the end of a text cut off inside a
  // character.
  if (pos + static_cast<size_t>(len) > text.size()) return false;
  for (int i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(text[pos + static_cast<size_t>(i)]);
    if ((b & 0xC0) != 0x80) return false;
    v = (v << 6) | (b & 0x3F);
  }
  // The smallest value allowed for each length, indexed by len: C0 80 yields 0, below 0x80, and is
  // refused as overlong. pos and c are set only after this last check.
  static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (v < kMin[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
  pos += static_cast<size_t>(len);
  c = v;
  return true;
}

void appendTypedToName(std::string& name, uint8_t typed) { appendUtf8(name, unicodeOfCp437(typed)); }

// Removes a whole character, not a byte: for é, C3 A9, it steps back over A9 and cuts at C3. An
// empty name stays empty.
void dropLastOfName(std::string& name) {
  size_t at = name.size();
  while (at > 0 && (static_cast<uint8_t>(name[at - 1]) & 0xC0) == 0x80) --at;  // continuation bytes
  name.resize(at > 0 ? at - 1 : 0);
}

}  // namespace kt
