// Ringtone text, the form many phones used: "name:d=4,o=5,b=63:8c6,8p,...".
// After the name, the defaults (duration, octave, beats a minute); then the
// notes, each an optional duration, a letter or p for a pause, an optional
// #, an optional dot and an optional octave.
#pragma once
#include <string>
#include <string_view>

#include "melody/note_list.h"

namespace melody {

struct Ringtone {
  bool ok = false;
  std::string error;  // the syntax error, in a few words
  std::string name;
  NoteList sounds;  // equal-tempered frequencies (A4 = 440 Hz) to whole Hz, times to whole ms
};

Ringtone readRingtone(std::string_view text);

}  // namespace melody
