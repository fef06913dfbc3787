// The speaker's band-limited step, as a residual to add to a plain step
// (tools/make_speaker_steps.py makes the table).
#pragma once

namespace kt {

constexpr int kStepTaps = 32;    // samples from an edge until its step has settled
constexpr int kStepPhases = 64;  // rows a sample: where between two samples the edge falls

extern const float kStepResidual[kStepPhases + 1][kStepTaps];

}  // namespace kt
