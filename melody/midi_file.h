// Standard MIDI Files: a note list written as a file of one track, and the
// melody of any file read back, one note at a time.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "melody/import_line.h"
#include "melody/note_list.h"

namespace melody {

// Division and tempo: one tick is one millisecond.
constexpr int kMidiTicksPerQuarter = 500;
constexpr int kMidiMicrosecondsPerQuarter = 500000;
constexpr int kMidiSquareLead = 80;  // General MIDI program 81, counted from 0
constexpr int kMidiBendRange = 2;    // semitones, set by RPN 0 at the start
constexpr int kMidiVelocity = 100;

// A format 0 file: the track named trackName, a square lead, each tone on the
// nearest key with a pitch bend to its exact frequency, each rest as time.
std::vector<uint8_t> writeMidi(const NoteList& sounds, const std::string& trackName);

// The key and the 14-bit bend (8192 is none) that sound hz; clamped when
// hz lies beyond what they reach (above 14080 Hz) by more than a cent.
struct MidiPitch {
  int key;
  int bend;
  bool clamped;
};
MidiPitch midiPitchOf(int hz);
// How many of the tones writeMidi would clamp so.
int64_t midiClampedTones(const NoteList& sounds);

// What readMidi makes of a file: of the notes sounding at each time the
// highest one, as a synthesizer plays them (a key struck again starts a new
// note; a bend, or a change of its range, while the note sounds starts a
// new record, unless the last one began less than 10 ms before), rounded to
// whole Hz; times from the tempo map, rounded to whole ms; rests where
// nothing sounds, from the start to the end of the track. The percussion
// channel (10) is not melody and is left out, unless options name it. Of a
// file of independent patterns (format 2) the first, or the one
// options.track names. A file with no tone to keep is refused.
using MidiMelody = Import;
MidiMelody readMidi(std::span<const uint8_t> bytes, const ImportOptions& options);
// track: 0 for every track, else only that one (counted from 1).
inline MidiMelody readMidi(std::span<const uint8_t> bytes, int track) {
  ImportOptions options;
  options.track = track;
  return readMidi(bytes, options);
}

}  // namespace melody
