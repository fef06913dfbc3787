#include "melody/ringtone.h"

#include <cstdint>

#include "platform/platform.h"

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

std::string quoted(std::string_view s) { return "\"" + kt::shownText(s) + "\""; }

// The first item of a comma-separated list, taken off it.
std::string_view firstItem(std::string_view& list) {
  const size_t comma = list.find(',');
  const std::string_view item = trimmed(list.substr(0, comma));
  list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
  return item;
}

// Semitones above C of each letter a..g.
constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};

// A line that holds a name and the defaults ("name:...:") begins a ringtone.
bool beginsRingtone(std::string_view line) {
  const size_t first = line.find(':');
  return first != std::string_view::npos && line.find(':', first + 1) != std::string_view::npos;
}

// The ringtone of the text numbered index (from 1), and how many it holds:
// each begins on a line of its own, and the lines after it that begin none
// go on with it (so does anything before the second).
std::string_view ringtoneAt(std::string_view text, int index, int& count) {
  size_t from = 0, to = text.size();
  count = 0;
  for (size_t line = 0; line < text.size();) {
    const size_t end = std::min(text.find_first_of("\r\n", line), text.size());
    if (beginsRingtone(text.substr(line, end - line))) {
      ++count;
      if (count == index && count > 1) from = line;
      if (count == index + 1) to = line;
    }
    line = end + 1;
  }
  count = std::max(count, 1);
  return text.substr(from, to - from);
}

struct Defaults {
  int duration = 4, octave = 6, beats = 63;
};

std::string readDefaults(std::string_view defaults, Defaults& d) {
  while (!trimmed(defaults).empty()) {
    const std::string_view whole = firstItem(defaults);
    const size_t equals = whole.find('=');
    const std::string_view key = trimmed(whole.substr(0, equals));
    std::string_view value = equals == std::string_view::npos ? std::string_view{} : trimmed(whole.substr(equals + 1));
    if (key.size() != 1 || equals == std::string_view::npos)
      return "the default " + quoted(whole) + " is not d=, o= or b= with a number";
    int v = 0;
    const char k = lower(key[0]);
    if (!number(value, 99999, v) || !value.empty())
      return "the default " + quoted(whole) + " has no whole number after =";
    if (k == 'd' && !isDuration(v)) return "the duration " + quoted(whole) + " is not 1, 2, 4, 8, 16, 32 or 64";
    if (k == 'o' && v > 9) return "the octave " + quoted(whole) + " is not 0..9";
    if (k == 'b' && v == 0) return "a tempo of 0 beats a minute (" + quoted(whole) + ")";
    if (k != 'd' && k != 'o' && k != 'b') return "the default " + quoted(whole) + " is not d=, o= or b=";
    (k == 'd' ? d.duration : k == 'o' ? d.octave : d.beats) = v;
  }
  return "";
}

// One note: its length in 1/256 of a whole note (four beats), and its pitch
// (a MIDI key number), or a pause.
struct Note {
  int64_t units = 0;
  int pitch = 0;
  bool pause = false;
};

// "" or what is wrong with the note, after its number: the note quoted and why.
std::string readNote(std::string_view item, const Defaults& defaults, Note& note) {
  const std::string_view whole = item;
  const auto wrong = [&](const std::string& why) { return " (" + quoted(whole) + "): " + why; };
  int d = defaults.duration;
  if (!item.empty() && item[0] >= '0' && item[0] <= '9' && (!number(item, 99, d) || !isDuration(d)))
    return wrong("the duration is not 1, 2, 4, 8, 16, 32 or 64");
  if (item.empty()) return wrong("a duration with no note");
  const char letter = lower(item[0]);
  item.remove_prefix(1);
  note.pause = letter == 'p';
  if (!note.pause && (letter < 'a' || letter > 'g')) return wrong("not a note (c d e f g a b, or p for a pause)");
  bool sharp = false, dotted = false;
  int octave = defaults.octave;
  if (!item.empty() && item[0] == '#') {
    if (note.pause) return wrong("a pause can't be sharp");
    sharp = true;
    item.remove_prefix(1);
  }
  // The dot before the octave, or, as many phones' texts have it, after it.
  for (int i = 0; i < 2; ++i) {
    if (!dotted && !item.empty() && item[0] == '.') {
      dotted = true;
      item.remove_prefix(1);
    }
    if (i == 0 && !item.empty() && item[0] >= '0' && item[0] <= '9') {
      octave = item[0] - '0';
      item.remove_prefix(1);
    }
  }
  // What follows is quoted, and of the note only what came before it.
  if (!item.empty())
    return " (" + quoted(whole.substr(0, whole.size() - item.size())) + "): " + quoted(item) + " after the note";
  note.units = (256 / d) * (dotted ? 3 : 2) / 2;
  note.pitch = note.pause ? 0 : 12 * (octave + 1) + kSemitone[letter - 'a'] + (sharp ? 1 : 0);
  return "";
}

// One ringtone's sounds, or why it has none to keep.
Ringtone readOne(std::string_view text, const ImportOptions& options) {
  Ringtone r;
  const size_t first = text.find(':');
  const size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
  if (second == std::string_view::npos) {
    r.error = "not ringtone text (name:defaults:notes, as in tune:d=4,o=5,b=120:8c6,8p,4e6)";
    return r;
  }
  r.name = std::string(trimmed(text.substr(0, first)));
  Defaults defaults;
  if (std::string why = readDefaults(text.substr(first + 1, second - first - 1), defaults); !why.empty()) {
    r.error = why;
    return r;
  }
  // Times in 1/256 of a whole note, which is four beats of 60000 / beats ms:
  // each sound ends at units * 1875 / (2 * beats) ms, exactly.
  ImportLine line(options, ExactCount(2 * defaults.beats));
  std::string_view notes = text.substr(second + 1);
  int64_t units = 0;
  bool pauses = false;
  for (int count = 1; !trimmed(notes).empty(); ++count) {
    const std::string_view item = firstItem(notes);
    if (item.empty()) {
      r.error = "note " + std::to_string(count) + " is empty (two commas in a row)";
      return r;
    }
    Note note;
    if (std::string why = readNote(item, defaults, note); !why.empty()) {
      r.error = "note " + std::to_string(count) + why;
      return r;
    }
    units += note.units;
    pauses = pauses || note.pause;
    // At the fastest tempi the shortest notes take no whole ms, and sound not at all.
    line.soundUntil(note.pause ? 0 : toneHz(equalTemperedHz(note.pitch + options.transpose)),
                    ExactCount(static_cast<uint64_t>(units)) * 1875);
  }
  line.finish(r, pauses ? "the ringtone has only pauses" : "the ringtone has no notes");
  return r;
}

}  // namespace

Ringtone readRingtone(std::string_view text, const ImportOptions& options) {
  int count = 0;
  const int index = options.index == 0 ? 1 : options.index;
  const std::string_view one = ringtoneAt(text, index, count);
  if (index > count) {
    Ringtone r;
    r.error = "there is no ringtone " + std::to_string(index) + " (the text holds " + std::to_string(count) + ")";
    return r;
  }
  Ringtone r = readOne(one, options);
  if (count == 1) return r;
  const std::string which = "ringtone " + std::to_string(index) + " of " + std::to_string(count);
  if (!r.ok) r.error = which + ": " + r.error;
  else if (options.index == 0)
    r.notice = std::to_string(count) + " ringtones, one a line: the first is taken (--index N takes another)";
  else r.notice = which + " taken";
  return r;
}

}  // namespace melody
