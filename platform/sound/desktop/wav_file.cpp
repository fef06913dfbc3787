#include "platform/sound/wav_file.h"

#include "platform/platform.h"
#include "platform/sound/sound_recording.h"

namespace kt {

namespace {

WavRecording g_wav;
bool g_failed = false;

void failed(const IoError& e) {
  if (g_failed) return;
  g_failed = true;  // said once; the program goes on
  errorLine("KT_SOUND_WAV: can't write " + e.text + " (an earlier file of that name stays as it was)");
}

}  // namespace

bool openWav(const std::string& path, std::string& error) {
  g_failed = false;
  // Tests watch through it what a run with failing saves does: KT_FAULT is for the program's files.
  if (IoError e = startWav(g_wav, path, true)) {
    error = "KT_SOUND_WAV: can't write " + e.text;
    return false;
  }
  return true;
}

bool wavOpen() { return g_wav.open; }

void wavWrite(const std::vector<int16_t>& samples) {
  if (g_wav.open && !addWavSamples(g_wav, samples)) failed(g_wav.error);
}

void closeWav() {
  if (!g_wav.open) return;
  if (IoError e = finishWav(g_wav)) failed(e);
}

bool wavFailed() { return g_failed; }

}  // namespace kt
