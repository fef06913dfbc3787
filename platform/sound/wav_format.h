// The one WAV format the suite writes: mono, 16-bit little-endian PCM at the
// speaker's rate, behind the plain 44-byte header.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace kt {

std::array<uint8_t, 44> wavHeader(uint32_t dataBytes);
// The samples as the data chunk's bytes.
std::vector<uint8_t> wavSampleBytes(const std::vector<int16_t>& samples);

}  // namespace kt
