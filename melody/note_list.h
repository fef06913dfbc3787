// A melody as a plain list of sounds, the form the converters share: each a
// tone of a whole number of Hz or a rest, for a whole number of ms. From a
// melody file it is what the player plays; into a melody it goes by the
// editor's rules, so that the result looks as if typed in the editor.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "melody/melody_file.h"

namespace melody {

struct Sound {
  int32_t hz;  // 0 (or less): a rest; a tone of any other value
  int64_t ms;
};
using NoteList = std::vector<Sound>;

// The editor's ranges for what it is given to keep.
constexpr int kRestHz = 10;  // the editor's lowest frequency, silent on the speaker
constexpr int kLowestToneHz = 19;
constexpr int kHighestHz = 8570;
constexpr int kLongestMs = 8560;
constexpr int kSilentUpToHz = 18;  // the speaker ignores a tone request of this or less

// The row the editor's upward steps give a value from the default note.
int16_t rowOfValue(int value);

// The sounds of a melody file's bytes as the player plays them: every whole
// record in order, its values as unsigned 16 bits, 18 Hz or less a rest.
// Records of 0 ms make no sound and are left out.
NoteList noteListOfFile(std::span<const uint8_t> bytes);

// A melody from a note list: empty sounds dropped, rests that meet joined,
// tones kept within 19..8570 Hz, however low, and rests made 10 Hz, a sound longer than
// 8560 ms split, both rows where the upward steps put them; at most 600
// notes, the rest counted in dropped, and the notes whose tone was taken
// into the range counted in clamped.
struct MadeMelody {
  std::vector<NoteRecord> notes;
  int64_t dropped = 0;
  int64_t clamped = 0;
};
MadeMelody melodyOfNoteList(const NoteList& sounds);

// The melody file's bytes of those notes.
std::vector<uint8_t> fileBytes(const std::vector<NoteRecord>& notes);

// The equal-tempered frequency of a MIDI pitch (69 is A4, 440 Hz); pitch may
// have a fraction.
double equalTemperedHz(double pitch);

}  // namespace melody
