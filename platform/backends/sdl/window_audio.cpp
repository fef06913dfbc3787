#include "platform/backends/sdl/window_audio.h"

#include "platform/backends/sdl/sdl_library.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/backends/sdl/quiet_stderr.h"
#include "platform/backends/shared/monotonic_clock.h"
#include "platform/sound/sample_rate.h"

namespace kt {

namespace {

constexpr int kAudioRate = kSampleRate;  // the speaker renders at this rate
constexpr int64_t kStartLimitNs = 3'000'000'000;

}  // namespace

WindowAudio::WindowAudio(std::string programName) : name_(std::move(programName)), pacing_(kAudioRate) {}

void WindowAudio::take(const std::vector<int16_t>& samples) {
  if (samples.empty()) return;
  if (!device_) {
    if (tried_) return;  // no device: silent, with the timing kept
    // At the first wait, silent or not: a melody that starts with a rest
    // gets its stream running during the rest.
    openDevice();
    if (!device_) return;
  }
  pacing_.take(samples);
}

// A sound server can take up to a second after a program first connects
// before a new stream of it runs; connecting when the window opens has that
// over before the first tone of an editor.
void WindowAudio::connect() {
  if (connected_ || !initError_.empty()) return;
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) connected_ = true;
  else initError_ = SDL_GetError();
}

void WindowAudio::openDevice() {
  tried_ = true;
  connect();
  std::string reason = initError_;
  if (connected_) {
    QuietStderr quiet;
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    // 21 ms: with 10 ms a PulseAudio stream ran dry now and then on a busy
    // machine, and each time left a gap in a tone.
    want.samples = 1024;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    deviceBuffer_ = got.samples > 0 ? got.samples : want.samples;  // what the device really takes at a time
    if (!device_) {
      reason = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      connected_ = false;
    }
  }
  if (!device_) {
    std::fprintf(stderr, "%s: no audio device (%s); going on without sound\n", name_.c_str(), reason.c_str());
    return;
  }
  pacing_.setDeviceBuffer(deviceBuffer_);
  SDL_PauseAudioDevice(device_, 0);
  awaitRunning();
}

// A sound server takes a while to start a new stream, and what it is given
// meanwhile it may drop as late once it starts. So the program clock waits,
// here, until the stream takes silence at the sample rate; the tones come
// after it.
void WindowAudio::awaitRunning() {
  const std::vector<int16_t> silence(kAudioRate / 10, 0);
  size_t given = 0;
  const int64_t start = monotonicNs();
  StreamStart watch(kAudioRate);
  for (;;) {
    size_t queued = SDL_GetQueuedAudioSize(device_) / sizeof(int16_t);
    if (queued < silence.size()) {
      SDL_QueueAudio(device_, silence.data(), static_cast<Uint32>(silence.size() * sizeof(int16_t)));
      given += silence.size();
      queued += silence.size();
    }
    const int64_t ns = monotonicNs() - start;
    if (watch.running(ns, given - queued)) break;
    if (ns > kStartLimitNs) break;  // a stream this slow is taken as it is
    SDL_Delay(1);
  }
  SDL_ClearQueuedAudio(device_);
  held_ = watch.held();
}

void WindowAudio::feed() {
  if (!feeding()) return;
  size_t queued = SDL_GetQueuedAudioSize(device_) / sizeof(int16_t);
  if (const size_t silence = pacing_.silenceFirst(queued)) {
    const std::vector<int16_t> zeros(silence, 0);
    SDL_QueueAudio(device_, zeros.data(), static_cast<Uint32>(silence * sizeof(int16_t)));
    queued += silence;
  }
  const size_t n = pacing_.due(queued);
  if (n == 0) return;
  SDL_QueueAudio(device_, pacing_.front(), static_cast<Uint32>(n * sizeof(int16_t)));
  pacing_.consume(n);
}

// The last sample has been heard once the stream has taken, after it, as
// much as it holds: it is followed by that much silence, and the device is
// closed only when the silence is taken, up to a buffer.
void WindowAudio::drain() {
  const std::vector<int16_t> tail(drainTail(kAudioRate, held_, deviceBuffer_), 0);
  if (pacing_.pending() > 0)
    SDL_QueueAudio(device_, pacing_.front(), static_cast<Uint32>(pacing_.pending() * sizeof(int16_t)));
  pacing_.clear();
  SDL_QueueAudio(device_, tail.data(), static_cast<Uint32>(tail.size() * sizeof(int16_t)));
  const size_t queued = SDL_GetQueuedAudioSize(device_) / sizeof(int16_t);
  const uint64_t deadline = SDL_GetTicks64() + static_cast<uint64_t>(queued) * 1000 / kAudioRate + 1000;
  while (SDL_GetQueuedAudioSize(device_) / sizeof(int16_t) > deviceBuffer_ && SDL_GetTicks64() < deadline) SDL_Delay(1);
}

void WindowAudio::close(bool playOut) {
  if (!device_) return;
  if (playOut) drain();
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  pacing_.clear();
}

}  // namespace kt
