/*
 * Records the program's sound as a 16-bit mono WAV through libsndfile, which is bound at run time
 * by the first openWav. The open file is shared state: while there is none, wavWrite and closeWav
 * do nothing, so callers need not ask first. A non-null g_wav also implies that the library's
 * functions are bound.
 */
#include "platform/wav_file.h"

#include <sndfile.h>

#include <cstdio>

#include "platform/sample_rate.h"
#include "platform/shared_library.h"

namespace kt {

namespace {

// libsndfile, loaded only when a WAV is written: with its codecs it is a
// dozen libraries that no other run needs.
struct Sndfile {
  decltype(&::sf_open) open = nullptr;
  decltype(&::sf_strerror) strerror = nullptr;
  decltype(&::sf_write_short) writeShort = nullptr;
  decltype(&::sf_close) close = nullptr;
};
Sndfile g_sf;

bool loadSndfile(std::string& error) {
  // close stands for the whole set, because g_sf is assigned only once all four functions are
  // bound. After a failed load it is still null, and a later call tries again.
  if (g_sf.close) return true;
  void* library = openSharedLibrary("libsndfile.so.1", error);
  Sndfile sf;
  if (!library || !bindSharedFunction(library, "sf_open", sf.open, error) ||
      !bindSharedFunction(library, "sf_strerror", sf.strerror, error) ||
      !bindSharedFunction(library, "sf_write_short", sf.writeShort, error) ||
      !bindSharedFunction(library, "sf_close", sf.close, error))
    return false;
  g_sf = sf;
  return true;
}

SNDFILE* g_wav = nullptr;
bool g_failed = false;

}  // namespace

bool openWav(const std::string& path, std::string& error) {
  if (!loadSndfile(error)) {
    error = "KT_SOUND_WAV: can't write " + path + ": " + error;
    return false;
  }
  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  g_wav = g_sf.open(path.c_str(), SFM_WRITE, &info);
  if (!g_wav) {
    // There is no handle to ask after a failed open; with null, libsndfile reports the error of
    // that open.
    error = "KT_SOUND_WAV: can't write " + path + ": " + g_sf.strerror(nullptr);
    return false;
  }
  return true;
}

bool wavOpen() { return g_wav != nullptr; }

void wavWrite(const std::vector<int16_t>& samples) {
  if (!g_wav || samples.empty()) return;
  const auto n = static_cast<sf_count_t>(samples.size());
  if (g_sf.writeShort(g_wav, samples.data(), n) != n && !g_failed) {
    g_failed = true;  // said once; the program goes on
    std::fprintf(stderr, "KT_SOUND_WAV: write failed: %s\n", g_sf.strerror(g_wav));
  }
}

void closeWav() {
  if (!g_wav) return;
  // libsndfile completes the file's header here, so this must run before the program ends.
  g_sf.close(g_wav);
  g_wav = nullptr;
}

}  // namespace kt
