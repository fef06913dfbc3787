// The ringtone reader on arbitrary text: no crash, and what it takes is a
// melody the editor could hold, which survives its own MIDI export.
#include <cstdint>
#include <string_view>

#include "fuzz/import_checks.h"
#include "melody/ringtone.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const melody::Ringtone r = melody::readRingtone(std::string_view(reinterpret_cast<const char*>(data), size));
  if (r.ok != r.error.empty()) fuzzing::fail("ringtone_read", "ok and the error disagree: " + r.error);
  if (r.ok) fuzzing::checkImport("ringtone_read", r.sounds);
  return 0;
}
