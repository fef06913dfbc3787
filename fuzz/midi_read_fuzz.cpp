// The MIDI reader on arbitrary bytes. The first byte chooses: bits 0-1 the
// track (0 for all, else 1..3), bits 2-3 the import's options (none; --trim
// and --transpose 7; --channel from bits 4-7; --start 0.25 and --tempo 1.5).
// No crash, no hang, tidy messages, and what it makes of a file it takes is
// a melody the editor could hold, which survives its own export.
#include <cstdint>
#include <span>

#include "fuzz/import_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  melody::ImportOptions o;
  o.track = data[0] % 4;
  switch ((data[0] >> 2) % 4) {
    case 1:
      o.trim = true;
      o.transpose = 7;
      break;
    case 2: o.channel = 1 + (data[0] >> 4); break;
    case 3:
      o.startMs = 250;
      o.tempo = 1.5;
      break;
    default: break;
  }
  const melody::MidiMelody m = melody::readMidi(std::span<const uint8_t>(data + 1, size - 1), o);
  fuzzing::checkAnswer("midi_read", m);
  if (m.ok) fuzzing::checkImport("midi_read", m.sounds);
  return 0;
}
