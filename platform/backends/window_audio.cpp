/*
 * Plays samples through an SDL audio queue, opening the device only when the first audible sample
 * arrives. Samples collect in pacing_, and repeated calls to feed move them on in portions that
 * depend on how much the device still holds. A zero device_ means there is no sound, and closing
 * either plays out the rest or drops it.
 */
#include "platform/backends/window_audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace kt {

namespace {

constexpr int kAudioRate = 48000;

// Holds back what the sound libraries write on stderr while a device is
// opened: ALSA prints a page of its own errors on a machine without a sound
// card, and the one line below already says what failed.
class QuietStderr {
 public:
  QuietStderr() : saved_(::dup(STDERR_FILENO)) {
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Redirects only if the old stderr was saved, since otherwise it could not be restored.
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

}  // namespace

WindowAudio::WindowAudio(std::string programName) : name_(std::move(programName)), pacing_(kAudioRate) {}

void WindowAudio::take(const std::vector<int16_t>& samples) {
  if (samples.empty()) return;
  if (!device_) {
    if (tried_) return;  // no device: silent, with the timing kept
    // Silence alone opens no device; these zeros are dropped.
    if (std::all_of(samples.begin(), samples.end(), [](int16_t v) { return v == 0; })) return;
    openDevice();
    if (!device_) return;
  }
  pacing_.take(samples);
}

void WindowAudio::openDevice() {
  // Set before the attempt, so a failure is reported once and take does not try again for every
  // sound.
  tried_ = true;
  std::string reason;
  {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      reason = SDL_GetError();
    } else {
      // The zeroed callback selects SDL's queue mode, which SDL_QueueAudio needs.
      SDL_AudioSpec want{};
      want.freq = kAudioRate;
      want.format = AUDIO_S16SYS;
      want.channels = 1;
      want.samples = 512;
      device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
      if (!device_) {
        // Copied before the subsystem is shut down, and printed only after the block has restored
        // stderr.
        reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
      }
    }
  }
  if (!device_) {
    std::fprintf(stderr, "%s: no audio device (%s); going on without sound\n", name_.c_str(), reason.c_str());
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

void WindowAudio::feed() {
  if (!feeding()) return;
  // SDL counts bytes, pacing_ counts samples.
  const size_t queued = SDL_GetQueuedAudioSize(device_) / sizeof(int16_t);
  const size_t n = pacing_.due(queued);
  if (n == 0) return;
  // SDL copies the samples, so they can be consumed afterwards, but not before.
  SDL_QueueAudio(device_, pacing_.front(), static_cast<Uint32>(n * sizeof(int16_t)));
  pacing_.consume(n);
}

void WindowAudio::drain() {
  if (pacing_.pending() > 0)
    SDL_QueueAudio(device_, pacing_.front(), static_cast<Uint32>(pacing_.pending() * sizeof(int16_t)));
  pacing_.clear();
  const auto nowMs = [] { return static_cast<int64_t>(SDL_GetTicks64()); };
  const int64_t queuedMs = static_cast<int64_t>(SDL_GetQueuedAudioSize(device_) / sizeof(int16_t)) * 1000 / kAudioRate;
  // The limit keeps a stalled device from blocking the exit: 24000 queued samples are 500 ms and
  // get 700, and no queue gets more than 3000.
  const int64_t deadline = nowMs() + std::min<int64_t>(queuedMs + 200, 3000);
  while (SDL_GetQueuedAudioSize(device_) > 0 && nowMs() < deadline) SDL_Delay(5);
  SDL_Delay(60);  // the device's own buffer
}

void WindowAudio::close(bool playOut) {
  if (!device_) return;
  // Must come before the device is closed, which discards whatever is still queued.
  if (playOut) drain();
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  pacing_.clear();
}

}  // namespace kt
