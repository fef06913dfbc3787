#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "melody/midi_file.h"

namespace melody {

namespace {

constexpr int kPercussionChannel = 9;  // channel 10, counted from 0

// One channel event, with the tick of the track it stands in.
struct Event {
  uint64_t tick;
  uint8_t status;  // 0x80..0xEF
  uint8_t data1;
  uint8_t data2;
};

struct TrackEvents {
  std::vector<Event> events;
  uint64_t end = 0;  // the tick of its End of Track, or of its last event
};

struct Tempo {
  uint64_t tick;
  uint32_t microsecondsPerQuarter;
};

// Reads the bytes of one chunk; every step says whether the bytes were there.
struct Reader {
  std::span<const uint8_t> bytes;
  size_t at = 0;

  bool has(size_t n) const { return n <= bytes.size() - at; }
  bool byte(uint8_t& b) {
    if (!has(1)) return false;
    b = bytes[at++];
    return true;
  }
  bool quantity(uint64_t& v) {
    v = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t b;
      if (!byte(b)) return false;
      v = (v << 7) | (b & 0x7Fu);
      if ((b & 0x80) == 0) return true;
    }
    return false;  // longer than four bytes: not a quantity
  }
};

uint32_t big(std::span<const uint8_t> b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | b[at + static_cast<size_t>(i)];
  return v;
}

// Parses one MTrk chunk's events; "" or what is wrong with it.
std::string readTrack(std::span<const uint8_t> chunk, TrackEvents& track, std::vector<Tempo>& tempi) {
  Reader r{chunk};
  uint64_t tick = 0;
  uint8_t running = 0;
  while (r.at < chunk.size()) {
    uint64_t delta;
    if (!r.quantity(delta)) return "a time that runs past the track's end";
    tick += delta;
    uint8_t status;
    if (!r.byte(status)) return "a time with no event after it";
    if (status == 0xFF) {
      uint8_t type;
      uint64_t length;
      if (!r.byte(type) || !r.quantity(length) || !r.has(length)) return "a meta event that runs past the track's end";
      const size_t data = r.at;
      r.at += length;
      running = 0;
      if (type == 0x2F) {
        track.end = tick;
        return "";
      }
      if (type == 0x51) {
        if (length < 3) return "a tempo event of " + std::to_string(length) + " bytes";
        const uint32_t tempo = big(chunk, data, 3);
        if (tempo == 0) return "a tempo of 0";
        tempi.push_back({tick, tempo});
      }
      continue;
    }
    if (status == 0xF0 || status == 0xF7) {
      uint64_t length;
      if (!r.quantity(length) || !r.has(length)) return "a system exclusive event that runs past the track's end";
      r.at += length;
      running = 0;
      continue;
    }
    if (status > 0xF0) return "a system message (" + std::to_string(status) + "), which a file can't hold";
    uint8_t first;
    if (status < 0x80) {
      if (running == 0) return "data with no status before it";
      first = status;
      status = running;
    } else if (!r.byte(first)) {
      return "a channel event that runs past the track's end";
    }
    running = status;
    uint8_t second = 0;
    const uint8_t kind = status & 0xF0;
    if (kind != 0xC0 && kind != 0xD0 && !r.byte(second)) return "a channel event that runs past the track's end";
    if ((first | second) & 0x80) return "a channel event with a status byte in its data";
    track.events.push_back({tick, status, first, second});
  }
  track.end = tick;  // no End of Track: the track ends with its last event
  return "";
}

// Milliseconds of a tick, rounded: by the tempo map, or by SMPTE frames.
struct Clock {
  // Metrical time: ticks per quarter and the tempo map (microseconds per
  // quarter from each tick on).
  uint32_t division = 0;
  std::vector<Tempo> tempi;
  // SMPTE time: seconds = ticks * frameDen / (frameNum * ticksPerFrame).
  bool smpte = false;
  uint32_t frameNum = 0, frameDen = 1, ticksPerFrame = 0;

  // The scaled time (microseconds times the division) at each tempo event.
  std::vector<unsigned __int128> scaledAt;

  void mapTempi() {
    std::stable_sort(tempi.begin(), tempi.end(), [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });
    unsigned __int128 scaled = 0;
    uint64_t from = 0;
    uint32_t tempo = kMidiMicrosecondsPerQuarter;  // 120 beats a minute until the first tempo event
    for (const Tempo& t : tempi) {
      scaled += static_cast<unsigned __int128>(t.tick - from) * tempo;
      scaledAt.push_back(scaled);
      from = t.tick;
      tempo = t.microsecondsPerQuarter;
    }
  }

  int64_t ms(uint64_t tick) const {
    using Wide = unsigned __int128;
    Wide num, den;
    if (smpte) {
      num = Wide(tick) * 1000 * frameDen;
      den = Wide(frameNum) * ticksPerFrame;
    } else {
      // The last tempo event at or before the tick sets the pace from there.
      const auto after =
          std::upper_bound(tempi.begin(), tempi.end(), tick, [](uint64_t t, const Tempo& e) { return t < e.tick; });
      if (after == tempi.begin()) {
        num = Wide(tick) * kMidiMicrosecondsPerQuarter;
      } else {
        const size_t i = static_cast<size_t>(after - tempi.begin()) - 1;
        num = scaledAt[i] + Wide(tick - tempi[i].tick) * tempi[i].microsecondsPerQuarter;
      }
      den = Wide(division) * 1000;
    }
    const Wide ms = (num + den / 2) / den;
    return ms > Wide(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(ms);
  }
};

// The notes that sound, highest last: their frequency and which note-on
// began each (the later of two as high comes last), and where each key's is.
struct Sounding {
  std::set<std::pair<double, uint64_t>> notes;
  std::pair<double, uint64_t> keys[16][128] = {};  // serial 0: the key is silent

  void stop(int ch, int key) {
    auto& k = keys[ch][key];
    if (k.second != 0) notes.erase(k);
    k = {};
  }
  void start(int ch, int key, double hz, uint64_t serial) {
    stop(ch, key);
    keys[ch][key] = {hz, serial};
    notes.insert(keys[ch][key]);
  }
};

struct Channel {
  int bend = 8192;
  double range = kMidiBendRange;  // semitones, RPN 0
  int rpnMsb = 127, rpnLsb = 127;
};

}  // namespace

MidiMelody readMidi(std::span<const uint8_t> bytes, int track) {
  MidiMelody out;
  auto fail = [&out](const std::string& why) {
    out.error = why;
    return out;
  };
  if (bytes.size() < 4 || big(bytes, 0, 4) != 0x4D546864) return fail("not a MIDI file (it does not begin with MThd)");
  if (bytes.size() < 14) return fail("a truncated MIDI file (its header is cut short)");
  const uint32_t headerLength = big(bytes, 4, 4);
  if (headerLength < 6) return fail("a damaged MIDI file (a header of " + std::to_string(headerLength) + " bytes)");
  if (headerLength > bytes.size() - 8) return fail("a truncated MIDI file (its header is cut short)");
  const uint32_t format = big(bytes, 8, 2);
  const uint32_t tracks = big(bytes, 10, 2);
  const uint32_t division = big(bytes, 12, 2);
  if (format == 2) return fail("a MIDI file of format 2 (independent sequences), which holds no one melody");
  if (format > 2) return fail("a MIDI file of an unknown format (" + std::to_string(format) + ")");
  if (tracks == 0) return fail("a MIDI file without tracks");
  Clock clock;
  if (division & 0x8000) {
    const int fps = -static_cast<int8_t>(division >> 8);
    clock.smpte = true;
    clock.ticksPerFrame = division & 0xFF;
    if (fps == 29) {
      clock.frameNum = 30000;
      clock.frameDen = 1001;
    } else if (fps == 24 || fps == 25 || fps == 30) {
      clock.frameNum = static_cast<uint32_t>(fps);
    } else {
      return fail("a damaged MIDI file (" + std::to_string(fps) + " SMPTE frames a second)");
    }
    if (clock.ticksPerFrame == 0) return fail("a damaged MIDI file (0 ticks a frame)");
  } else {
    clock.division = division;
    if (division == 0) return fail("a damaged MIDI file (0 ticks a quarter note)");
  }
  if (track > static_cast<int>(tracks))
    return fail("there is no track " + std::to_string(track) + " (the file has " + std::to_string(tracks) + ")");

  // The tracks, and every tempo event of any of them: the tempo map is the file's.
  std::vector<TrackEvents> read;
  size_t at = 8 + headerLength;
  while (read.size() < tracks) {
    if (bytes.size() - at < 8)
      return fail("a truncated MIDI file (track " + std::to_string(read.size() + 1) + " is missing)");
    const uint32_t type = big(bytes, at, 4);
    const uint32_t length = big(bytes, at + 4, 4);
    at += 8;
    if (length > bytes.size() - at)
      return fail("a truncated MIDI file (track " + std::to_string(read.size() + 1) + " is cut short)");
    const auto chunk = bytes.subspan(at, length);
    at += length;
    if (type != 0x4D54726B) continue;  // a chunk of another kind: passed over, as readers must
    TrackEvents t;
    if (std::string why = readTrack(chunk, t, clock.tempi); !why.empty())
      return fail("a damaged MIDI file (track " + std::to_string(read.size() + 1) + ": " + why + ")");
    read.push_back(std::move(t));
  }
  clock.mapTempi();

  // The chosen tracks' events in time order (a track's own in its order).
  std::vector<Event> events;
  uint64_t end = 0;
  for (size_t i = 0; i < read.size(); ++i) {
    if (track != 0 && static_cast<int>(i) + 1 != track) continue;
    events.insert(events.end(), read[i].events.begin(), read[i].events.end());
    end = std::max(end, read[i].end);
  }
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.tick < b.tick; });

  Channel channels[16];
  const auto sounding = std::make_unique<Sounding>();
  uint64_t serial = 0;
  uint64_t shown = 0;  // the serial of the note in hand, 0 for a rest
  double shownHz = 0;
  int64_t startMs = 0;  // when the note or rest in hand began
  auto close = [&](uint64_t tick) {
    const int64_t now = clock.ms(tick);
    if (now == startMs) return;
    // A tone stays a tone, however low: the editor's range takes it up to its lowest.
    const int32_t hz = shown == 0 ? 0 : static_cast<int32_t>(std::max(1.0, std::min(std::round(shownHz), 1e9)));
    out.sounds.push_back({hz, now - startMs});
    startMs = now;
  };
  for (size_t i = 0; i < events.size();) {
    const uint64_t tick = events[i].tick;
    for (; i < events.size() && events[i].tick == tick; ++i) {
      const Event& e = events[i];
      const uint8_t ch = e.status & 0x0F;
      const uint8_t kind = e.status & 0xF0;
      Channel& c = channels[ch];
      if (kind == 0xE0) {
        c.bend = e.data1 | (e.data2 << 7);
      } else if (kind == 0xB0) {
        if (e.data1 == 101) c.rpnMsb = e.data2;
        if (e.data1 == 100) c.rpnLsb = e.data2;
        if (c.rpnMsb == 0 && c.rpnLsb == 0) {
          if (e.data1 == 6) c.range = e.data2 + (c.range - std::floor(c.range));
          if (e.data1 == 38) c.range = std::floor(c.range) + e.data2 / 100.0;
        }
      } else if ((kind == 0x80 || kind == 0x90) && ch != kPercussionChannel) {
        if (kind == 0x90 && e.data2 > 0) {
          const double pitch = e.data1 + (c.bend - 8192) * c.range / 8192.0;
          sounding->start(ch, e.data1, equalTemperedHz(pitch), ++serial);
        } else {
          sounding->stop(ch, e.data1);
        }
      }
    }
    const auto& notes = sounding->notes;
    const uint64_t now = notes.empty() ? 0 : notes.rbegin()->second;
    if (now == shown) continue;
    close(tick);
    shown = now;
    shownHz = notes.empty() ? 0 : notes.rbegin()->first;
  }
  close(end);
  out.ok = true;
  return out;
}

}  // namespace melody
