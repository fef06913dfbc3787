// A melody as ringtone text: the beats a minute that time its sounds best,
// then each sound as the nearest duration and note.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "melody/ringtone.h"

namespace melody {

namespace {

constexpr int kMostBeats = 900;        // what phones take
constexpr size_t kTimedSounds = 2000;  // the sounds the beats are chosen by: a melody's, and more
constexpr int kLowestPitch = 12;       // c0
constexpr int kHighestPitch = 131;     // b9

// The durations a note can have: 1, 2, ... 64, each plain or dotted, in
// 1/256 of a whole note.
constexpr std::array<int, 7> kDurations = {1, 2, 4, 8, 16, 32, 64};
int unitsOf(int value, bool dotted) { return (256 / value) * (dotted ? 3 : 2) / 2; }

int digits(int v) { return v >= 10 ? (v >= 100 ? 3 : 2) : 1; }

// Where a note of the text ends, in ms, as the reader rounds it.
int64_t endMs(int64_t units, int beats) { return (units * 1875 + beats) / (2 * beats); }

struct Timed {
  int value = 4;  // the duration: 1 .. 64
  bool dotted = false;
};

// The sounds timed at beats, each ending as near its own end as a duration
// takes it; the error, summed over them, in ms.
int64_t timeSounds(const NoteList& sounds, size_t count, int beats, std::vector<Timed>& timed) {
  timed.assign(count, {});
  int64_t units = 0, target = 0, error = 0;
  for (size_t i = 0; i < count; ++i) {
    target += sounds[i].ms;
    int64_t best = INT64_MAX;
    for (const bool dotted : {false, true}) {
      for (const int value : kDurations) {
        const int64_t miss = std::abs(endMs(units + unitsOf(value, dotted), beats) - target);
        if (miss < best) best = miss, timed[i] = {value, dotted};
      }
    }
    units += unitsOf(timed[i].value, timed[i].dotted);
    error += best;
  }
  return error;
}

// The default duration that leaves the most digits out, and the digits then written.
int shortestDefault(const std::vector<Timed>& timed, int64_t& written) {
  std::array<int64_t, 65> uses{};
  int64_t all = 0;
  for (const Timed& t : timed) uses[static_cast<size_t>(t.value)] += 1, all += digits(t.value);
  int best = 4;
  for (const int v : kDurations)
    if (uses[static_cast<size_t>(v)] * digits(v) > uses[static_cast<size_t>(best)] * digits(best)) best = v;
  written = all - uses[static_cast<size_t>(best)] * digits(best) + digits(best);
  return best;
}

// Of 1..900, the beats that time the sounds best, the shortest text of
// those.
int bestBeats(const NoteList& sounds) {
  const size_t count = std::min(sounds.size(), kTimedSounds);
  std::vector<Timed> timed;
  int best = 63;
  int64_t bestError = INT64_MAX, bestLength = INT64_MAX;
  for (int beats = 1; beats <= kMostBeats; ++beats) {
    const int64_t error = timeSounds(sounds, count, beats, timed);
    int64_t length = 0;
    shortestDefault(timed, length);
    length += digits(beats);
    if (error < bestError || (error == bestError && length < bestLength))
      best = beats, bestError = error, bestLength = length;
  }
  return best;
}

struct Pitch {
  int key = 0;       // a MIDI key number, c0..b9
  bool off = false;  // more than 25 cents from the tone
};

Pitch nearestNote(int32_t hz) {
  const double exact = 69.0 + 12.0 * std::log2(hz / 440.0);
  const int key = std::clamp(static_cast<int>(std::lround(exact)), kLowestPitch, kHighestPitch);
  return {key, std::abs(exact - key) > 0.25};
}

// The octave written most often, to be the default.
int commonOctave(const NoteList& sounds) {
  std::array<int64_t, 10> uses{};
  for (const Sound& s : sounds)
    if (s.hz > 0) ++uses[static_cast<size_t>(nearestNote(s.hz).key / 12 - 1)];
  return static_cast<int>(std::max_element(uses.begin(), uses.end()) - uses.begin());
}

// A name the text can carry: no colon, nothing that ends a line.
std::string ringtoneName(const std::string& name) {
  std::string out;
  for (const char c : name)
    if (c != ':' && c != ',' && static_cast<unsigned char>(c) >= 0x20) out += c;
  return out;
}

}  // namespace

RingtoneText writeRingtone(const NoteList& sounds, const std::string& name) {
  static const char* const kLetters[12] = {"c", "c#", "d", "d#", "e", "f", "f#", "g", "g#", "a", "a#", "b"};
  const int beats = bestBeats(sounds);
  std::vector<Timed> timed;
  timeSounds(sounds, sounds.size(), beats, timed);
  int64_t unused = 0;
  const int value = shortestDefault(timed, unused);
  const int octave = commonOctave(sounds);
  RingtoneText out;
  out.text = ringtoneName(name) + ":d=" + std::to_string(value) + ",o=" + std::to_string(octave) +
             ",b=" + std::to_string(beats) + ":";
  for (size_t i = 0; i < sounds.size(); ++i) {
    if (i > 0) out.text += ',';
    if (timed[i].value != value) out.text += std::to_string(timed[i].value);
    if (sounds[i].hz <= 0) {
      out.text += 'p';
    } else {
      const Pitch p = nearestNote(sounds[i].hz);
      ++out.tones;
      if (p.off) ++out.offNote;
      out.text += kLetters[p.key % 12];
      if (p.key / 12 - 1 != octave) out.text += std::to_string(p.key / 12 - 1);
    }
    if (timed[i].dotted) out.text += '.';
  }
  out.text += '\n';
  return out;
}

}  // namespace melody
