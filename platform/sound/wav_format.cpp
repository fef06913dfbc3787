#include "platform/sound/wav_format.h"

#include <cstring>

#include "platform/sound/sample_rate.h"

namespace kt {

namespace {

void put(uint8_t* at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

std::array<uint8_t, 44> wavHeader(uint32_t dataBytes) {
  std::array<uint8_t, 44> h{};
  std::memcpy(&h[0], "RIFF", 4);
  put(&h[4], 36 + dataBytes, 4);
  std::memcpy(&h[8], "WAVEfmt ", 8);
  put(&h[16], 16, 4);               // the format chunk's size
  put(&h[20], 1, 2);                // PCM
  put(&h[22], 1, 2);                // one channel
  put(&h[24], kSampleRate, 4);      // frames a second
  put(&h[28], kSampleRate * 2, 4);  // bytes a second
  put(&h[32], 2, 2);                // bytes a frame
  put(&h[34], 16, 2);               // bits a sample
  std::memcpy(&h[36], "data", 4);
  put(&h[40], dataBytes, 4);
  return h;
}

std::vector<uint8_t> wavSampleBytes(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> bytes(samples.size() * 2);
  for (size_t i = 0; i < samples.size(); ++i) put(&bytes[2 * i], static_cast<uint16_t>(samples[i]), 2);
  return bytes;
}

}  // namespace kt
