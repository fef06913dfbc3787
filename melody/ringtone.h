// Ringtone text, the form many phones used: "name:d=4,o=5,b=63:8c6,8p,...".
// After the name, the defaults (duration, octave, beats a minute); then the
// notes, each an optional duration, a letter or p for a pause, an optional
// #, an optional dot and an optional octave.
#pragma once
#include <string>
#include <string_view>

#include "melody/import_line.h"
#include "melody/note_list.h"

namespace melody {

// The sounds of the text: equal-tempered frequencies (A4 = 440 Hz) to whole
// Hz, times to whole ms. A text may hold several ringtones, each beginning
// on a line of its own with its name and defaults: the first is read, or
// the one options.index names, and the notice says how many there were. A
// ringtone with no tone to keep is refused.
using Ringtone = Import;
Ringtone readRingtone(std::string_view text, const ImportOptions& options = {});

// A melody's sounds as ringtone text named name (ringtone_writer.cpp): the
// beats a minute that time the sounds best, of 1..900, each sound the
// nearest duration there, the defaults those that make the text shortest,
// each tone the nearest note (of c0..b9), each rest a pause.
struct RingtoneText {
  std::string text;
  int64_t tones = 0;
  int64_t offNote = 0;  // tones more than 25 cents from their note
};
RingtoneText writeRingtone(const NoteList& sounds, const std::string& name);

}  // namespace melody
