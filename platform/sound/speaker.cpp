#include "platform/sound/speaker.h"

#include <algorithm>
#include <string>

#include "platform/platform.h"
#include "platform/seam/backend.h"
#include "platform/sound/sound_log.h"
#include "platform/sound/wav_file.h"

namespace kt {

namespace {

constexpr float kAmplitude = 0.22f * 32767;  // moderate: well below full scale
constexpr size_t kChunk = 1024;              // samples rendered between two hand-overs of the pending steps

SpeakerState g_speaker;

// Adds a band-limited step of height delta, whose edge lies `after` (0..1)
// samples before at[0], to at[0..kStepTaps-1]. `at` is the render's own
// buffer, never the table: said so, the loop is vectorised.
void addStep(const StepResidual& steps, float* __restrict at, float delta, double after) {
  const double row = after * kStepPhases;
  int p = static_cast<int>(row);
  float fraction = static_cast<float>(row - p);
  if (p >= kStepPhases) {  // `after` rounded up to a whole sample
    p = kStepPhases - 1;
    fraction = 1.0f;
  }
  const float* a = steps.row[p];
  const float* b = steps.row[p + 1];
  for (int k = 0; k < kStepTaps; ++k) at[k] += delta * (a[k] + fraction * (b[k] - a[k]));
}

// Rounded to the nearest whole number; the shift keeps the truncation a floor.
int16_t toSample(float v) { return static_cast<int16_t>(static_cast<int>(v * kAmplitude + 32768.5f) - 32768); }

}  // namespace

double speakerPitch(uint16_t hz) {
  if (hz <= 18) return 0;
  return static_cast<double>(kPitClock) / static_cast<double>(kPitClock / hz);
}

void renderSpeaker(SpeakerState& s, uint32_t ms, std::vector<int16_t>& out) {
  s.msRendered += ms;
  const uint64_t target = s.msRendered * kSampleRate / 1000;
  const size_t n = static_cast<size_t>(target - s.samplesRendered);
  s.samplesRendered = target;
  size_t at = out.size();
  out.resize(at + n, 0);
  if (n == 0) return;
  // Silent, or above what can be sampled: the speaker is off, and so are the
  // last edges' steps.
  if (s.pitch <= 0 || s.pitch >= kSampleRate / 2.0) {
    std::fill(std::begin(s.pending), std::end(s.pending), 0.0f);
    return;
  }
  const StepResidual& steps = stepResidual();
  const double dt = s.pitch / kSampleRate;
  double phase = s.phase;
  float level = phase < 0.5 ? 1.0f : -1.0f;
  float sum[kChunk + kStepTaps];
  for (size_t left = n; left > 0;) {
    const size_t len = std::min(left, kChunk);
    std::copy(std::begin(s.pending), std::end(s.pending), sum);
    std::fill(sum + kStepTaps, sum + len + kStepTaps, 0.0f);
    for (size_t i = 0; i < len; ++i) {
      out[at + i] = toSample(level + sum[i]);
      const double before = phase;
      phase += dt;
      if (before < 0.5 && phase >= 0.5) {
        addStep(steps, sum + i + 1, -2.0f, (phase - 0.5) / dt);
        level = -1.0f;
      } else if (phase >= 1.0) {
        phase -= 1.0;
        addStep(steps, sum + i + 1, 2.0f, phase / dt);
        level = 1.0f;
      }
    }
    std::copy(sum + len, sum + len + kStepTaps, s.pending);
    at += len;
    left -= len;
  }
  s.phase = phase;
}

SpeakerState& speakerState() { return g_speaker; }

void sound(uint16_t hz) {
  soundLogLine("sound " + std::to_string(hz));
  if (hz <= 18) return;
  g_speaker.pitch = speakerPitch(hz);
}

void beep() {
  sound(500);
  delay(80);
  noSound();
}

void noSound() {
  soundLogLine("nosound");
  g_speaker.pitch = 0;
}

void delay(uint16_t ms) {
  soundLogLine("delay " + std::to_string(ms));
  if (ms == 0) return;
  static std::vector<int16_t> samples;  // kept from wait to wait: no allocation per note
  samples.clear();
  if (wavOpen() || backend().playsSound()) {
    renderSpeaker(g_speaker, ms, samples);
    wavWrite(samples);
  }
  flushSoundLog();
  backend().wait(ms, samples);
}

}  // namespace kt
