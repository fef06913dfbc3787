// The speaker's band-limited step, as a residual to add to a plain step
// (tools/make_speaker_steps.py makes the table's code).
#pragma once

namespace kt {

constexpr int kStepTaps = 32;    // samples from an edge until its step has settled
constexpr int kStepPhases = 64;  // rows a sample: where between two samples the edge falls

// Row p, column k: the step less the unit step at p/kStepPhases + k samples
// after the edge; rows 0..kStepPhases, so that a row can be interpolated
// with the next.
struct StepResidual {
  float row[kStepPhases + 1][kStepTaps];
};

// Rebuilt from its code at the first call.
const StepResidual& stepResidual();

// The code: the residual's values 1/kStepPhases of a sample apart, in units
// of 2^-kStepScale, as kStepOrder-th differences in zigzag varints.
constexpr int kStepScale = 24;
constexpr int kStepOrder = 3;
extern const unsigned char kStepResidualCode[];
extern const int kStepResidualCodeSize;

}  // namespace kt
