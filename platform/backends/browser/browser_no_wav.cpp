// KT_SOUND_WAV in the browser: there is no libsndfile, and the page hands
// the same timeline to tests as ktsuite.sound().
#include "platform/wav_file.h"

namespace kt {

bool openWav(const std::string&, std::string& error) {
  error = "KT_SOUND_WAV: no WAV files in the browser (the page's sound log has the samples)";
  return false;
}
bool wavOpen() { return false; }
void wavWrite(const std::vector<int16_t>&) {}
void closeWav() {}

}  // namespace kt
