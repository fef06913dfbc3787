// Standard MIDI Files: a note list written as a file of one track, and the
// melody of any file read back, one note at a time.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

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

// The key and the 14-bit bend (8192 is none) that sound hz.
struct MidiPitch {
  int key;
  int bend;
};
MidiPitch midiPitchOf(int hz);

// What readMidi makes of a file. Of the notes sounding at a time the highest
// one, rounded to whole Hz; times from the tempo map, rounded to whole ms;
// rests where nothing sounds, from the start to the end of the track. The
// percussion channel (10) is not melody and is left out.
struct MidiMelody {
  bool ok = false;
  std::string error;  // why not, in a few words
  NoteList sounds;
};
// track: 0 for every track, else only that one (counted from 1).
MidiMelody readMidi(std::span<const uint8_t> bytes, int track);

}  // namespace melody
