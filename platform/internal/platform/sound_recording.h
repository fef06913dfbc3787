// The sound recording's side that the backends see: whether one is open, and
// the speaker's samples handed to it as the program clock advances.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace kt {

bool soundRecordingOpen();
void recordSamples(const std::vector<int16_t>& samples);

// The 44-byte header of a mono 16-bit WAV file at the speaker's rate.
std::array<uint8_t, 44> wavHeader(uint32_t dataBytes);

}  // namespace kt
