/*
 * Renders the speaker as square-wave samples on a millisecond clock. sound and noSound only change
 * the pitch in the shared state; time passes in delay, which renders the span, gives it to the WAV
 * file and then to the backend's wait. Phase and running totals carry over between calls, so spans
 * join up.
 */
#include "platform/speaker.h"

#include <cmath>
#include <string>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/sound_log.h"
#include "platform/wav_file.h"

namespace kt {

namespace {

constexpr double kAmplitude = 0.22 * 32767;  // moderate: well below full scale
constexpr double kPi = 3.14159265358979323846;
// At or below this many odd harmonics under Nyquist the wave is summed exactly;
// above it a PolyBLEP square is cheaper and just as clean.
constexpr int kMaxAdditiveHarmonics = 8;

SpeakerState g_speaker;

// Smooths the jump at phase 0 over one sample either side: from 0 up to 1 just before it, from -1
// back to 0 just after.
double polyBlep(double t, double dt) {
  if (t < dt) {
    const double x = t / dt;
    return x + x - x * x - 1.0;
  }
  if (t > 1.0 - dt) {
    const double x = (t - 1.0) / dt;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

}  // namespace

double speakerPitch(uint16_t hz) {
  if (hz <= 18) return 0;
  // The inner division is whole: 440 gives 1193181 / 2711, about 440.13 Hz.
  return static_cast<double>(kPitClock) / static_cast<double>(kPitClock / hz);
}

void renderSpeaker(SpeakerState& s, uint32_t ms, std::vector<int16_t>& out) {
  s.msRendered += ms;
  // Taken from the total time, so a fraction cut off in one call is made up in a later one.
  const uint64_t target = s.msRendered * kSampleRate / 1000;
  const size_t n = static_cast<size_t>(target - s.samplesRendered);
  s.samplesRendered = target;
  const size_t first = out.size();
  out.resize(first + n, 0);
  const double nyquist = kSampleRate / 2.0;
  if (s.pitch <= 0 || s.pitch >= nyquist) return;  // silent, or above what can be sampled
  const double dt = s.pitch / kSampleRate;
  // If nyquist / pitch is 5.5, this gives 3: harmonics 1, 3 and 5.
  const int harmonics = static_cast<int>((nyquist / s.pitch + 1.0) / 2.0);  // odd k with k*f < nyquist
  double phase = s.phase;
  for (size_t i = 0; i < n; ++i) {
    double v;
    if (harmonics <= kMaxAdditiveHarmonics) {
      v = 0;
      for (int k = 1; k * s.pitch < nyquist; k += 2) v += std::sin(2 * kPi * k * phase) / k;
      v *= 4 / kPi;
    } else {
      v = phase < 0.5 ? 1.0 : -1.0;
      v += polyBlep(phase, dt);
      double half = phase + 0.5;
      if (half >= 1.0) half -= 1.0;
      // The falling edge at phase 0.5 is the same correction, half a period on and subtracted.
      v -= polyBlep(half, dt);
    }
    out[first + i] = static_cast<int16_t>(std::lround(v * kAmplitude));
    phase += dt;
    if (phase >= 1.0) phase -= 1.0;
  }
  s.phase = phase;
}

SpeakerState& speakerState() { return g_speaker; }

void sound(uint16_t hz) {
  soundLogLine("sound " + std::to_string(hz));
  // A pitch already sounding goes on.
  if (hz <= 18) return;
  g_speaker.pitch = speakerPitch(hz);
}

void noSound() {
  soundLogLine("nosound");
  g_speaker.pitch = 0;
}

void delay(uint16_t ms) {
  soundLogLine("delay " + std::to_string(ms));
  if (ms == 0) return;
  std::vector<int16_t> samples;
  if (wavOpen() || backend().playsSound()) {
    samples.reserve(static_cast<size_t>(ms) * kSampleRate / 1000 + 1);
    renderSpeaker(g_speaker, ms, samples);
    wavWrite(samples);
  }
  flushSoundLog();
  backend().wait(ms, samples);
}

}  // namespace kt
