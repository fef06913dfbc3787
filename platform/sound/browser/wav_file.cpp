// KT_SOUND_WAV in the browser: a page has no settings of its own to name a
// file with; it hands the same timeline to tests as ktsuite.sound(), and the
// files panel's WAV download makes the file.
#include "platform/sound/wav_file.h"

namespace kt {

bool openWav(const std::string&, std::string& error) {
  error = "KT_SOUND_WAV: no WAV files in the browser (the page's sound log has the samples)";
  return false;
}
bool wavOpen() { return false; }
void wavWrite(const std::vector<int16_t>&) {}
void closeWav() {}

}  // namespace kt
