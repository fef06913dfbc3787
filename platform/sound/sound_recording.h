// The sound recording's side that the backends see: whether one is open, and
// the speaker's samples handed to it as the program clock advances.
#pragma once
#include <cstdint>
#include <vector>

namespace kt {

bool soundRecordingOpen();
void recordSamples(const std::vector<int16_t>& samples);

}  // namespace kt
