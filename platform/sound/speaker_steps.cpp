/*
 * Unpacks the step table from its byte code on the first request and keeps it for later ones:
 * varints to differences, differences to values, values to rows.
 */
#include "platform/sound/speaker_steps.h"

#include <cstdint>

namespace kt {

namespace {

constexpr int kValues = kStepTaps * kStepPhases + 1;

StepResidual decode() {
  int32_t v[kValues] = {};
  int at = 0;
  for (int i = 0; i < kValues && at < kStepResidualCodeSize; ++i) {
    uint32_t z = 0;
    for (int shift = 0; at < kStepResidualCodeSize; shift += 7) {
      const unsigned char byte = kStepResidualCode[at++];
      z |= static_cast<uint32_t>(byte & 0x7F) << shift;
      if (byte < 0x80) break;
    }
    // Zigzag puts the sign in the lowest bit: 4 gives 2, and 3 gives -1 - 1 = -2.
    v[i] = (z & 1) ? -static_cast<int32_t>(z >> 1) - 1 : static_cast<int32_t>(z >> 1);
  }
  for (int order = 0; order < kStepOrder; ++order)
    for (int i = 1; i < kValues; ++i) v[i] += v[i - 1];
  // Exact in a float: every value is within 2^kStepScale units.
  constexpr float kUnit = 1.0f / (1 << kStepScale);
  StepResidual t;
  // Row 64 of a column repeats row 0 of the next, so the last index is 64 + 31 * 64 = 2048, hence
  // the extra one in kValues.
  for (int p = 0; p <= kStepPhases; ++p)
    for (int k = 0; k < kStepTaps; ++k) t.row[p][k] = static_cast<float>(v[p + k * kStepPhases]) * kUnit;
  return t;
}

}  // namespace

const StepResidual& stepResidual() {
  static const StepResidual table = decode();
  return table;
}

}  // namespace kt
