#include "platform/wav_file.h"

#include <sndfile.h>

#include <cstdio>

#include "platform/sample_rate.h"

namespace kt {

namespace {
SNDFILE* g_wav = nullptr;
bool g_failed = false;
}  // namespace

bool openWav(const std::string& path, std::string& error) {
  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  g_wav = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!g_wav) {
    error = "KT_SOUND_WAV: can't write " + path + ": " + sf_strerror(nullptr);
    return false;
  }
  return true;
}

bool wavOpen() { return g_wav != nullptr; }

void wavWrite(const std::vector<int16_t>& samples) {
  if (!g_wav || samples.empty()) return;
  const auto n = static_cast<sf_count_t>(samples.size());
  if (sf_write_short(g_wav, samples.data(), n) != n && !g_failed) {
    g_failed = true;  // said once; the program goes on
    std::fprintf(stderr, "KT_SOUND_WAV: write failed: %s\n", sf_strerror(g_wav));
  }
}

void closeWav() {
  if (!g_wav) return;
  sf_close(g_wav);
  g_wav = nullptr;
}

}  // namespace kt
