// The ringtone reader on arbitrary text, the first ringtone and the second:
// no crash, tidy messages, and what it takes is a melody the editor could
// hold, which survives its own MIDI export; the ringtone text written of that
// melody reads back with as many tones, each the nearest note.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "fuzz/import_checks.h"
#include "melody/ringtone.h"

namespace {

void checkExport(const melody::NoteList& sounds) {
  const std::vector<uint8_t> file = melody::fileBytes(melody::melodyOfNoteList(sounds).notes);
  const melody::NoteList played = melody::noteListOfFile(file);
  const melody::RingtoneText text = melody::writeRingtone(played, "fuzz");
  const melody::Ringtone back = melody::readRingtone(text.text);
  if (!back.ok) fuzzing::fail("ringtone_read", "its own text does not read back: " + back.error);
  size_t tones = 0, backTones = 0;
  for (const melody::Sound& s : played) tones += s.hz > 0;
  for (const melody::Sound& s : back.sounds) backTones += s.hz > 0;
  if (tones != backTones || static_cast<int64_t>(tones) != text.tones)
    fuzzing::fail("ringtone_read",
                  "its own text has " + std::to_string(backTones) + " tones of " + std::to_string(tones));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const int index : {0, 2}) {
    melody::ImportOptions o;
    o.index = index;
    const melody::Ringtone r = melody::readRingtone(text, o);
    fuzzing::checkAnswer("ringtone_read", r);
    if (!r.ok) continue;
    fuzzing::checkImport("ringtone_read", r.sounds);
    if (index == 0) checkExport(r.sounds);
  }
  return 0;
}
