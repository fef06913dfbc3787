/*
 * Turns the text of a key script into the list of items that the headless backend plays: key
 * bytes, pauses, screen snapshots and pointer events. parseKeyScript cuts the text into tokens at
 * blanks, parseToken sorts each by its prefix and appends one item, and keyToken finds the bytes
 * of a key. A running total of key bytes passes through all tokens to hold the script to its
 * limit. The first bad token ends the parse; its reason is set where the fault is found, and
 * parseKeyScript adds the token and its place.
 */
#include "platform/backends/headless/keyscript.h"

#include <algorithm>
#include <cctype>

#include "platform/backends/shared/keymap.h"
#include "platform/raster/raster.h"
#include "platform/text/cp437.h"

namespace kt {

namespace {

constexpr uint64_t kMaxRepeat = 1000000;
// A day is 86400000 ms, which fits the 32 bits that parseToken narrows a pause to.
constexpr uint64_t kMaxPause = 24ull * 3600 * 1000;
// Repeats multiply a short script: the whole script is held to this many key
// bytes, so that no script can take the memory of the machine.
constexpr uint64_t kMaxScriptBytes = 16ull << 20;

// isspace takes no negative values, which the bytes of UTF-8 characters can be where char is
// signed; hence the cast.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool parseNumber(std::string_view text, uint64_t max, uint64_t& value) {
  // Twelve digits can't overflow 64 bits, so max needs checking only once, after the loop. Leading
  // zeros count towards the twelve. value is left alone on failure.
  if (text.empty() || text.size() > 12) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > max) return false;
  value = v;
  return true;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

// Text in UTF-8 to code page 437 bytes; false on a character it lacks.
bool toCp437(std::string_view text, std::string& out, std::string& reason) {
  // decodeUtf8 moves pos past the character it read, so the loop has no step of its own. On
  // failure out keeps the characters before the bad one.
  for (size_t pos = 0; pos < text.size();) {
    char32_t c = 0;
    if (!decodeUtf8(text, pos, c)) {
      reason = "malformed UTF-8";
      return false;
    }
    const int b = cp437FromUnicode(c);
    if (b < 0) {
      reason = "a character that code page 437 does not have";
      return false;
    }
    out.push_back(static_cast<char>(b));
  }
  return true;
}

// One key token without repeat count: a key name behind optional modifiers,
// a single character, "text" or #N.
bool keyToken(std::string_view t, std::string& bytes, std::string& reason) {
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') return toCp437(t.substr(1, t.size() - 2), bytes, reason);
  size_t pos = 0;
  char32_t c = 0;
  // Single characters are taken before # and the key names, so "#" alone is the character itself
  // while "#65" is the byte 65.
  if (decodeUtf8(t, pos, c) && pos == t.size()) return toCp437(t, bytes, reason);
  if (t[0] == '#') {
    uint64_t n = 0;
    if (!parseNumber(t.substr(1), 255, n)) {
      reason = "#N needs N in 0..255";
      return false;
    }
    bytes.push_back(static_cast<char>(n));
    return true;
  }
  Modifier m = Modifier::None;
  static constexpr struct {
    const char* prefix;
    Modifier m;
  } kPrefixes[] = {{"Shift+", Modifier::Shift}, {"Ctrl+", Modifier::Ctrl}, {"Alt+", Modifier::Alt}};
  // At most one modifier is taken off: the rest of the token must be a key name as it stands. The
  // size test leaves a bare "Ctrl+" whole, so that the name looked up is never empty.
  for (const auto& p : kPrefixes) {
    const std::string_view prefix = p.prefix;
    if (t.size() > prefix.size() && startsWithNoCase(t, prefix)) {
      m = p.m;
      t.remove_prefix(prefix.size());
      break;
    }
  }
  const KeyEntry* key = findKey(t);
  if (!key) {
    reason = "unknown key name";
    return false;
  }
  const int code = keyCode(*key, m);
  if (code == kNone) {
    reason = "this key has no code with that modifier";
    return false;
  }
  bytes += keyBytes(code);
  return true;
}

// One coordinate of a pointer token: a whole number, taken at the screen's
// edge when it lies beyond.
bool parseCoordinate(std::string_view text, int size, int16_t& value) {
  const bool negative = !text.empty() && text[0] == '-';
  uint64_t v = 0;
  if (!parseNumber(text.substr(negative ? 1 : 0), 99999, v)) return false;
  // On a 640 wide screen 700 becomes 639, and -5 becomes 0. A number above 99999 is refused, not
  // moved to the edge.
  value = static_cast<int16_t>(negative ? 0 : std::min<uint64_t>(v, static_cast<uint64_t>(size - 1)));
  return true;
}

// ptr:ACTION:X,Y for the primary button, ptr2:ACTION:X,Y for the secondary.
bool pointerToken(std::string_view t, PointerEvent& e, std::string& reason) {
  // Set in advance for all the failures below; on success the caller doesn't look at it.
  reason = "ptr:down|move|up:X,Y needs an action and two whole numbers";
  const bool secondary = startsWithNoCase(t, "ptr2:");
  t.remove_prefix(secondary ? 5 : 4);
  e.button = secondary ? PointerButton::kSecondary : PointerButton::kPrimary;
  static constexpr struct {
    const char* name;
    PointerAction action;
  } kActions[] = {{"down:", PointerAction::kDown}, {"move:", PointerAction::kMove}, {"up:", PointerAction::kUp}};
  bool named = false;
  for (const auto& a : kActions) {
    if (!startsWithNoCase(t, a.name)) continue;
    e.action = a.action;
    t.remove_prefix(std::string_view(a.name).size());
    named = true;
    break;
  }
  // The split is at the first comma, so "1,2,3" fails: "2,3" is not a whole number.
  const size_t comma = t.find(',');
  if (!named || comma == std::string_view::npos) return false;
  return parseCoordinate(t.substr(0, comma), raster::kWidth, e.x) &&
         parseCoordinate(t.substr(comma + 1), raster::kHeight, e.y);
}

bool parseToken(std::string_view t, KeyScript& script, uint64_t& scriptBytes, std::string& reason) {
  KeyItem item;
  // The prefixed tokens are handled before the repeat count is looked for, so "snap:a*3" is a path
  // with a star in it, and pauses and pointer events can't be repeated.
  if (startsWithNoCase(t, "ptr:") || startsWithNoCase(t, "ptr2:")) {
    item.kind = KeyItem::Kind::Pointer;
    if (!pointerToken(t, item.pointer, reason)) return false;
    script.items.push_back(item);
    return true;
  }
  if (startsWithNoCase(t, "pause:")) {
    uint64_t ms = 0;
    if (!parseNumber(t.substr(6), kMaxPause, ms)) {
      reason = "pause:MS needs a whole number of milliseconds";
      return false;
    }
    item.kind = KeyItem::Kind::Pause;
    item.ms = static_cast<uint32_t>(ms);
    script.items.push_back(item);
    return true;
  }
  if (startsWithNoCase(t, "snap:")) {
    if (t.size() == 5) {
      reason = "snap:PATH needs a path";
      return false;
    }
    item.kind = KeyItem::Kind::Snap;
    item.path = std::string(t.substr(5));
    script.items.push_back(item);
    return true;
  }
  uint64_t repeat = 1;
  std::string_view base = t;
  // Only a last star with digits alone behind it is a repeat: "**3" is three stars, a lone "*" is
  // itself, and in a quoted "a*3" the closing quote keeps the star as text.
  if (const size_t star = t.rfind('*'); star != std::string_view::npos && star > 0 && star + 1 < t.size()) {
    const std::string_view count = t.substr(star + 1);
    bool digits = true;
    for (char c : count) digits = digits && c >= '0' && c <= '9';
    if (digits) {
      if (!parseNumber(count, kMaxRepeat, repeat) || repeat == 0) {
        reason = "TOKEN*N needs N in 1..1000000";
        return false;
      }
      base = t.substr(0, star);
    }
  }
  std::string one;
  if (!keyToken(base, one, reason)) return false;
  // Counted and checked before the bytes are built, so that a script over the limit fails without
  // taking the memory. The total runs over all tokens, not just this one.
  scriptBytes += one.size() * repeat;
  if (scriptBytes > kMaxScriptBytes) {
    reason = "the script comes to more than " + std::to_string(kMaxScriptBytes) + " key bytes";
    return false;
  }
  item.kind = KeyItem::Kind::Bytes;
  item.bytes.reserve(one.size() * repeat);
  for (uint64_t i = 0; i < repeat; ++i) item.bytes += one;
  script.items.push_back(item);
  return true;
}

}  // namespace

std::string KeyScriptError::message() const {
  return "malformed key script: token " + std::to_string(tokenNumber) + " \"" + token + "\" at character " +
         std::to_string(position) + ": " + reason;
}

bool parseKeyScript(std::string_view text, KeyScript& script, KeyScriptError& error) {
  // On failure script holds the items before the bad token. A text that is empty or all blanks
  // succeeds with no items.
  script.items.clear();
  size_t i = 0, number = 0;
  uint64_t scriptBytes = 0;
  while (true) {
    while (i < text.size() && isSpace(text[i])) ++i;
    if (i >= text.size()) return true;
    const size_t start = i;
    ++number;
    // A quote followed by a blank or the end of the text is the quote character itself, not the
    // start of a text.
    if (text[i] == '"' && i + 1 < text.size() && !isSpace(text[i + 1])) {
      // A quoted text may hold blanks: it runs to the next quote.
      const size_t close = text.find('"', i + 1);
      if (close == std::string_view::npos) {
        error = {std::string(text.substr(start)), start + 1, number, "unterminated \"text\""};
        return false;
      }
      // The token goes on from the closing quote to the next blank, so a repeat count stays with
      // its text: "a b"*2 is one token.
      i = close + 1;
    }
    while (i < text.size() && !isSpace(text[i])) ++i;
    const std::string_view token = text.substr(start, i - start);
    std::string reason;
    if (!parseToken(token, script, scriptBytes, reason)) {
      // start counts from 0, the reported position from 1.
      error = {std::string(token), start + 1, number, reason};
      return false;
    }
  }
}

}  // namespace kt
