/*
 * Parses ringtone text into a note list, working through string views that shrink as parts are
 * taken off the front. The text is split at its first two colons; the defaults are read before the
 * notes, since a note falls back on them for a duration or octave it doesn't give. The first error
 * ends the reading through fail, which empties the sounds, so a partial melody is not returned.
 * Time is kept as a running total from the start, and a sound lasts from the previous rounded end
 * to its own.
 */
#include "melody/ringtone.h"

#include <cmath>
#include <cstdint>

namespace melody {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The whole number at the front of s, taken off it; false without digits or
// above max.
bool number(std::string_view& s, int max, int& value) {
  size_t n = 0;
  int64_t v = 0;
  while (n < s.size() && s[n] >= '0' && s[n] <= '9') {
    v = v * 10 + (s[n] - '0');
    // Checked after each digit, so a long row of digits stops here before v can overflow. On
    // failure s and value are left as they were.
    if (v > max) return false;
    ++n;
  }
  if (n == 0) return false;
  s.remove_prefix(n);
  value = static_cast<int>(v);
  return true;
}

bool isDuration(int d) { return d == 1 || d == 2 || d == 4 || d == 8 || d == 16 || d == 32 || d == 64; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Semitones above C of each letter a..g.
constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};

}  // namespace

Ringtone readRingtone(std::string_view text) {
  Ringtone r;
  auto fail = [&r](const std::string& why) {
    r.error = why;
    r.sounds.clear();
    return r;
  };
  const size_t first = text.find(':');
  const size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
  if (second == std::string_view::npos)
    return fail("not ringtone text (name:defaults:notes, as in tune:d=4,o=5,b=120:8c6,8p,4e6)");
  r.name = std::string(trimmed(text.substr(0, first)));

  // These hold for whatever the text leaves out: in x::c the note is a quarter C in octave 6 at 63
  // beats a minute.
  int duration = 4, octave = 6, beats = 63;
  std::string_view defaults = text.substr(first + 1, second - first - 1);
  while (!trimmed(defaults).empty()) {
    const size_t comma = defaults.find(',');
    std::string_view item = trimmed(defaults.substr(0, comma));
    defaults = comma == std::string_view::npos ? std::string_view{} : defaults.substr(comma + 1);
    const std::string_view whole = item;
    const size_t equals = item.find('=');
    const std::string_view key = trimmed(item.substr(0, equals));
    std::string_view value = equals == std::string_view::npos ? std::string_view{} : trimmed(item.substr(equals + 1));
    if (key.size() != 1 || equals == std::string_view::npos)
      return fail("the default " + quoted(whole) + " is not d=, o= or b= with a number");
    int v = 0;
    const char k = lower(key[0]);
    // Anything left after the digits is an error too, so d=4x is refused rather than read as 4.
    if (!number(value, 99999, v) || !value.empty())
      return fail("the default " + quoted(whole) + " has no whole number after =");
    if (k == 'd') {
      if (!isDuration(v)) return fail("the duration " + quoted(whole) + " is not 1, 2, 4, 8, 16, 32 or 64");
      duration = v;
    } else if (k == 'o') {
      if (v > 9) return fail("the octave " + quoted(whole) + " is not 0..9");
      octave = v;
    } else if (k == 'b') {
      if (v == 0) return fail("a tempo of 0 beats a minute (" + quoted(whole) + ")");
      beats = v;
    } else {
      return fail("the default " + quoted(whole) + " is not d=, o= or b=");
    }
  }

  // Times in 1/256 of a whole note, which is four beats, rounded to whole ms
  // where each sound ends, so that no fraction is lost along the way.
  std::string_view notes = text.substr(second + 1);
  int64_t units = 0, endMs = 0;
  int count = 0;
  // A comma at the very end is accepted, since only blanks remain and the loop stops; one at the
  // start or a doubled one gives an empty item and an error.
  while (!trimmed(notes).empty()) {
    const size_t comma = notes.find(',');
    std::string_view item = trimmed(notes.substr(0, comma));
    notes = comma == std::string_view::npos ? std::string_view{} : notes.substr(comma + 1);
    const std::string_view whole = item;
    const std::string where = "note " + std::to_string(++count) + " (" + quoted(whole) + ")";
    if (item.empty()) return fail("note " + std::to_string(count) + " is empty (two commas in a row)");
    int d = duration;
    if (item[0] >= '0' && item[0] <= '9') {
      if (!number(item, 99, d) || !isDuration(d)) return fail(where + ": the duration is not 1, 2, 4, 8, 16, 32 or 64");
    }
    if (item.empty()) return fail(where + ": a duration with no note");
    const char letter = lower(item[0]);
    item.remove_prefix(1);
    const bool pause = letter == 'p';
    if (!pause && (letter < 'a' || letter > 'g')) return fail(where + ": not a note (c d e f g a b, or p for a pause)");
    bool sharp = false, dotted = false;
    int o = octave;
    if (!item.empty() && item[0] == '#') {
      if (pause) return fail(where + ": a pause can't be sharp");
      sharp = true;
      item.remove_prefix(1);
    }
    if (!item.empty() && item[0] == '.') {
      dotted = true;
      item.remove_prefix(1);
    }
    if (!item.empty() && item[0] >= '0' && item[0] <= '9') {
      // The octave is a single digit: c10 reads octave 1 and then fails on the 0 left over.
      o = item[0] - '0';
      item.remove_prefix(1);
    }
    // Many phones' texts put the dot after the octave.
    if (!dotted && !item.empty() && item[0] == '.') {
      // Only one dot is taken, before or after the octave, so c.6. fails on its second dot.
      dotted = true;
      item.remove_prefix(1);
    }
    if (!item.empty()) return fail(where + ": " + quoted(item) + " after the note");
    // d is at most 64, so 256 / d is exact and at least 4, and the dotted half as well: a dotted
    // eighth is 32 * 3 / 2 = 48. Adding beats, half the divisor, rounds the time below to the
    // nearest ms. At 63 beats a minute two quarters end at 952 and 1905 ms, so the second lasts
    // 953.
    units += (256 / d) * (dotted ? 3 : 2) / 2;
    // ms = units * (4 beats of 60000 ms / beats) / 256
    const int64_t nowMs = (units * 1875 + beats) / (2 * beats);
    // The letter a in octave 4 is 12 * 5 + 9 = 69, thus 440 Hz. The lowest note, c in octave 0,
    // still comes to 16 Hz, so a tone is not mistaken for a rest, which is 0.
    const int32_t hz = pause ? 0
                             : static_cast<int32_t>(std::lround(
                                   equalTemperedHz(12 * (o + 1) + kSemitone[letter - 'a'] + (sharp ? 1 : 0))));
    // At the fastest tempi the shortest notes take no whole ms, and sound not at all.
    if (nowMs > endMs) r.sounds.push_back({hz, nowMs - endMs});
    endMs = nowMs;
  }
  // Blank notes are no error: the result is then ok with no sounds.
  r.ok = true;
  return r;
}

}  // namespace melody
