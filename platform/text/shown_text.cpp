// Text from outside (a file's content, a name from the command line) as the
// messages show it: never more than one line, nothing a terminal would take
// for a command, and short.
#include <algorithm>
#include <string>

#include "platform/platform.h"
#include "platform/text/shown_text.h"

namespace kt {

namespace {

// Of a longer text its start and its end are shown, each held to so many
// characters and bytes (an escape is four), so that a quote of stray bytes
// stays as short as one of letters.
constexpr size_t kShownCharacters = 40, kShownBytes = 64;
constexpr size_t kHeadCharacters = 24, kHeadBytes = 40;
constexpr size_t kTailCharacters = 15, kTailBytes = 24;

// The bytes of the UTF-8 character that begins at s[i], or 1 for a byte that
// begins none (then it is shown escaped).
size_t unitLength(std::string_view s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return 1;
  size_t n;
  uint32_t c;
  if (b >= 0xC2 && b <= 0xDF) n = 2, c = b & 0x1F;
  else if (b >= 0xE0 && b <= 0xEF) n = 3, c = b & 0x0F;
  else if (b >= 0xF0 && b <= 0xF4) n = 4, c = b & 0x07;
  else return 1;
  if (s.size() - i < n) return 1;
  for (size_t k = 1; k < n; ++k) {
    const auto t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) return 1;
    c = (c << 6) | (t & 0x3F);
  }
  // Overlong forms, surrogates and what lies past Unicode are no characters.
  if ((n == 3 && c < 0x800) || (n == 4 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF)) return 1;
  return n;
}

void appendEscape(std::string& out, unsigned char c) {
  // By hand: snprintf would bring printf's floating point into the browser build.
  static const char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[c >> 4];
  out += kDigits[c & 15];
}

// One character as it is shown: control characters (C0, DEL and the C1
// ones, which some terminals obey too) and stray bytes as escapes.
void appendUnit(std::string& out, std::string_view unit, bool backslash) {
  const auto b = static_cast<unsigned char>(unit[0]);
  if (unit.size() == 1) {
    if (b == '\n') out += "\\n";
    else if (b == '\r') out += "\\r";
    else if (b == '\t') out += "\\t";
    else if (b < 0x20 || b >= 0x7F) appendEscape(out, b);
    else if (b == '\\' && backslash) out += "\\\\";
    else out += static_cast<char>(b);
    return;
  }
  if (b == 0xC2 && static_cast<unsigned char>(unit[1]) < 0xA0) {
    appendEscape(out, b);
    appendEscape(out, static_cast<unsigned char>(unit[1]));
    return;
  }
  out += unit;
}

void appendAll(std::string& out, std::string_view s, size_t from, size_t to, bool backslash) {
  for (size_t i = from; i < to;) {
    const size_t n = unitLength(s, i);
    appendUnit(out, s.substr(i, n), backslash);
    i += n;
  }
}

// The bytes appendUnit makes of the character, a backslash doubled.
size_t shownLength(std::string_view unit) {
  const auto b = static_cast<unsigned char>(unit[0]);
  if (unit.size() > 1) return b == 0xC2 && static_cast<unsigned char>(unit[1]) < 0xA0 ? 8 : unit.size();
  if (b == '\n' || b == '\r' || b == '\t' || b == '\\') return 2;
  return b < 0x20 || b >= 0x7F ? 4 : 1;
}

}  // namespace

std::string shownText(std::string_view text) {
  struct Unit {
    size_t at, shown;
  };
  Unit last[kTailCharacters] = {};  // the last characters met, in a ring
  size_t count = 0, bytes = 0, headEnd = 0, headBytes = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t n = unitLength(text, i), shown = shownLength(text.substr(i, n));
    if (count < kHeadCharacters && headBytes + shown <= kHeadBytes) {
      headEnd = i + n;
      headBytes += shown;
    }
    last[count % kTailCharacters] = {i, shown};
    ++count;
    bytes += shown;
    i += n;
  }
  std::string out;
  if (count <= kShownCharacters && bytes <= kShownBytes) {
    appendAll(out, text, 0, text.size(), true);
    return out;
  }
  size_t tailStart = text.size(), tailBytes = 0;
  for (size_t k = 1; k <= std::min(count, kTailCharacters); ++k) {
    const Unit& u = last[(count - k) % kTailCharacters];
    if (u.at < headEnd || tailBytes + u.shown > kTailBytes) break;
    tailStart = u.at;
    tailBytes += u.shown;
  }
  appendAll(out, text, 0, headEnd, true);
  out += "\xE2\x80\xA6";  // …
  appendAll(out, text, tailStart, text.size(), true);
  return out;
}

std::string oneLineText(std::string_view text) {
  std::string out;
  appendAll(out, text, 0, text.size(), false);
  return out;
}

}  // namespace kt
