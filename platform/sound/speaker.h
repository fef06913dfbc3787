// The PC speaker as a timeline of square-wave and silent spans on the
// program clock, rendered at kSampleRate.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/sound/sample_rate.h"
#include "platform/sound/speaker_steps.h"

namespace kt {

constexpr int kPitClock = 1193181;

// The pitch the timer really gives for a request: kPitClock / (kPitClock div hz),
// or 0 for a request of 18 Hz or less (which the speaker ignores).
double speakerPitch(uint16_t hz);

struct SpeakerState {
  double pitch = 0;  // Hz; 0 while silent
  double phase = 0;  // 0..1 within the current period at the next sample, kept from note to note
  uint64_t msRendered = 0;
  uint64_t samplesRendered = 0;
  float pending[kStepTaps] = {};  // what the last edges still add to the next samples
};

// Appends the samples of the next ms milliseconds at the current pitch. The
// sample count follows the total time, so no fraction is lost between calls.
// The wave's edges are band-limited steps; a tone starts and stops on a
// sample, so switching it is a plain step.
void renderSpeaker(SpeakerState& s, uint32_t ms, std::vector<int16_t>& out);

// The speaker of this program.
SpeakerState& speakerState();

}  // namespace kt
