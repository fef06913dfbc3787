// The MIDI reader on arbitrary bytes (the first names the track: 0 for all,
// else 1..3): no crash, no hang, and what it makes of a file it takes is a
// melody the editor could hold, which survives its own export.
#include <cstdint>
#include <span>

#include "fuzz/import_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int track = data[0] % 4;
  const melody::MidiMelody m = melody::readMidi(std::span<const uint8_t>(data + 1, size - 1), track);
  if (m.ok != m.error.empty()) fuzzing::fail("midi_read", "ok and the error disagree: " + m.error);
  if (m.ok) fuzzing::checkImport("midi_read", m.sounds);
  return 0;
}
