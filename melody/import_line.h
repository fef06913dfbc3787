// What an import keeps of the sounds it reads: the user's choices (where to
// begin, how fast, how many semitones up), the source's exact times made
// the melody's whole milliseconds, a leading rest dropped on request, and no
// more sounds kept than a melody's 600 notes take, the notes past them
// counted, so that a long file costs no memory for what is dropped.
#pragma once
#include <cstdint>
#include <string>

#include "melody/note_list.h"

namespace melody {

struct ImportOptions {
  int track = 0;        // MIDI: 0 every track, else that one, from 1
  int channel = 0;      // MIDI: 0 every channel but percussion, else that one, 1..16
  int index = 0;        // ringtone text: 0 the first ringtone, else that one, from 1
  int64_t startMs = 0;  // where in the source the melody begins
  bool trim = false;    // no rest before the first tone
  int transpose = 0;    // semitones up (down when negative)
  double tempo = 1.0;   // a factor: 1.5 plays one and a half times as fast
};

// A count of the source's time: so many parts of a millisecond.
using ExactCount = unsigned __int128;

// What the readers make: the sounds kept, or why nothing was.
struct Import {
  bool ok = false;
  std::string error;      // why not, in a few words
  std::string notice;     // a line worth telling though it went well, or ""
  std::string name;       // the source's own name for it (a ringtone's), if any
  NoteList sounds;        // as many as a melody's 600 notes take, never two rests in a row
  int64_t notesPast = 0;  // the notes that the sounds past them would have made
};

// The sounds as a reader hands them in, one after the other.
struct ImportLine {
  // Source times are counted in 1/den ms.
  ImportLine(const ImportOptions& options, ExactCount den);

  // The melody's whole ms at a source time: from the start, at the tempo,
  // rounded (halves up); 0 up to the start.
  int64_t melodyMs(ExactCount at) const;
  // The melody's ms where the last sound ended.
  int64_t reachedMs() const { return reached; }
  // The sound since the last one ended (the source's beginning at first):
  // a tone of hz, or a rest (0), until the source time end.
  void soundUntil(int32_t hz, ExactCount end);
  // Into the reader's answer: the sounds, or why there is no tone among
  // them, noNotes saying it of a source that held none ("the file has no notes").
  void finish(Import& out, const std::string& noNotes);

  ImportOptions options;
  ExactCount den;
  ExactCount startAt;    // the start, in the source's counts
  ExactCount endAt = 0;  // where the last sound ended
  int64_t reached = 0;   // the same in the melody's ms
  NoteList kept;
  int64_t keptNotes = 0;  // the notes the kept sounds make
  int64_t pastNotes = 0;
  int64_t pastRestMs = 0;   // a rest past them, still growing
  int64_t tonesRead = 0;    // tones handed in, of any length, kept or not
  int64_t tonesBefore = 0;  // of them, those that ended before the start
  bool toneKept = false;
};

// A frequency in whole Hz, as a melody holds it: a tone stays a tone,
// however low.
int32_t toneHz(double hz);

// A time as a user gives it and reads it: seconds, or m:ss, with a fraction
// to the ms ("90", "1:30", "1:30.25"); false for anything else.
bool parseClock(const std::string& text, int64_t& ms);
std::string clockText(int64_t ms);

}  // namespace melody
