// A MIDI file read as a melody, in four steps: the header, the tracks read
// through once (a fault anywhere refuses the file; the tempo map is
// gathered), the chosen tracks' events merged in time order, and of them
// the one line a melody holds.
#include <string>
#include <utility>

#include "melody/midi_file.h"
#include "melody/midi_line.h"
#include "melody/midi_tracks.h"

namespace melody {

namespace {

using midi::Clock;

uint32_t big(std::span<const uint8_t> b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | b[at + static_cast<size_t>(i)];
  return v;
}

struct Header {
  uint32_t format = 0, tracks = 0;
  size_t chunksAt = 0;  // where the first chunk after the header begins
  Clock clock;
};

std::string readDivision(uint32_t division, Clock& clock) {
  if ((division & 0x8000) == 0) {
    clock.division = division;
    return division == 0 ? "a damaged MIDI file (0 ticks a quarter note)" : "";
  }
  const int fps = -static_cast<int8_t>(division >> 8);
  clock.smpte = true;
  clock.ticksPerFrame = division & 0xFF;
  if (fps == 29) {
    clock.frameNum = 30000;
    clock.frameDen = 1001;
  } else if (fps == 24 || fps == 25 || fps == 30) {
    clock.frameNum = static_cast<uint32_t>(fps);
  } else {
    return "a damaged MIDI file (" + std::to_string(fps) + " SMPTE frames a second)";
  }
  return clock.ticksPerFrame == 0 ? "a damaged MIDI file (0 ticks a frame)" : "";
}

std::string readHeader(std::span<const uint8_t> bytes, Header& h) {
  if (bytes.size() < 4 || big(bytes, 0, 4) != 0x4D546864) return "not a MIDI file (it does not begin with MThd)";
  if (bytes.size() < 14) return "a truncated MIDI file (its header is cut short)";
  const uint32_t length = big(bytes, 4, 4);
  if (length < 6) return "a damaged MIDI file (a header of " + std::to_string(length) + " bytes)";
  if (length > bytes.size() - 8) return "a truncated MIDI file (its header is cut short)";
  h.format = big(bytes, 8, 2);
  h.tracks = big(bytes, 10, 2);
  h.chunksAt = 8 + length;
  if (h.format > 2) return "a MIDI file of an unknown format (" + std::to_string(h.format) + ")";
  if (h.tracks == 0) return "a MIDI file without tracks";
  return readDivision(big(bytes, 12, 2), h.clock);
}

// The tracks the melody is taken from, and where the last of them ends.
struct Chosen {
  std::vector<std::span<const uint8_t>> chunks;
  uint64_t end = 0;
};

// Reads every track through, the tempo events into the clock: all of them,
// or in a file of independent patterns (format 2) the chosen one's only.
std::string readTracks(std::span<const uint8_t> bytes, Header& h, int pick, Chosen& chosen) {
  size_t at = h.chunksAt;
  for (uint32_t number = 1; number <= h.tracks;) {
    const std::string which = "track " + std::to_string(number);
    if (bytes.size() - at < 8) return "a truncated MIDI file (" + which + " is missing)";
    const uint32_t type = big(bytes, at, 4);
    const uint32_t length = big(bytes, at + 4, 4);
    at += 8;
    if (length > bytes.size() - at) return "a truncated MIDI file (" + which + " is cut short)";
    const auto chunk = bytes.subspan(at, length);
    at += length;
    if (type != 0x4D54726B) continue;  // a chunk of another kind: passed over, as readers must
    const bool taken = pick == 0 || static_cast<uint32_t>(pick) == number;
    midi::TrackReader track(chunk);
    midi::Event e;
    while (track.next(e, h.format != 2 || taken ? &h.clock.tempi : nullptr)) {}
    if (!track.error.empty()) return "a damaged MIDI file (" + which + ": " + track.error + ")";
    if (taken) {
      chosen.chunks.push_back(chunk);
      chosen.end = std::max(chosen.end, track.tick);
    }
    ++number;
  }
  return "";
}

// The events of each tick together, for the line to play.
void playTracks(const Chosen& chosen, midi::MidiLine& line) {
  midi::TrackMerge merge;
  for (const auto& chunk : chosen.chunks) merge.add(chunk);
  std::vector<midi::Event> group;
  midi::Event e;
  for (bool more = merge.next(e); more;) {
    group.clear();
    const uint64_t tick = e.tick;
    do group.push_back(e);
    while ((more = merge.next(e)) && e.tick == tick);
    line.play(group);
    line.show(tick);
  }
  line.end(chosen.end);
}

// Of what the file says nothing is left to keep.
std::string noNotes(const ImportOptions& o, const Header& h, const midi::MidiLine& line) {
  std::string what = h.format == 2 ? "pattern" : "track";
  std::string where = o.track != 0 ? what + " " + std::to_string(o.track) : "the file";
  if (o.channel != 0)
    return "channel " + std::to_string(o.channel) + (o.track != 0 ? " of " + where : "") + " has no notes";
  return where + (line.percussion && !line.anyNote ? " has only percussion" : " has no notes");
}

}  // namespace

MidiMelody readMidi(std::span<const uint8_t> bytes, const ImportOptions& options) {
  MidiMelody out;
  Header h;
  if (std::string why = readHeader(bytes, h); !why.empty()) {
    out.error = why;
    return out;
  }
  if (options.track > static_cast<int>(h.tracks)) {
    out.error =
        "there is no track " + std::to_string(options.track) + " (the file has " + std::to_string(h.tracks) + ")";
    return out;
  }
  const bool patterns = h.format == 2;
  Chosen chosen;
  if (std::string why = readTracks(bytes, h, patterns && options.track == 0 ? 1 : options.track, chosen);
      !why.empty()) {
    out.error = why;
    return out;
  }
  h.clock.mapTempi();
  ImportLine line(options, h.clock.den());
  midi::MidiLine melodyLine(line, h.clock, options);
  playTracks(chosen, melodyLine);
  line.finish(out, noNotes(options, h, melodyLine));
  if (out.ok && patterns && options.track == 0 && h.tracks > 1)
    out.notice = "a MIDI file of format 2 (" + std::to_string(h.tracks) +
                 " independent patterns): the first is taken (--track N takes another)";
  return out;
}

}  // namespace melody
