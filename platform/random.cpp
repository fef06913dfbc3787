#include <sys/time.h>

#include "platform/platform.h"
#include "platform/process/settings.h"

namespace kt {

namespace {

uint64_t g_state = 0;

// splitmix64: small, fast, and the same numbers with every compiler.
uint64_t next64() {
  uint64_t z = (g_state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void randomize() {
  if (settings().seedGiven) {
    g_state = settings().seed;
    return;
  }
  timeval tv{};
  gettimeofday(&tv, nullptr);
  g_state = static_cast<uint64_t>(tv.tv_sec) * 1000000u + static_cast<uint64_t>(tv.tv_usec);
}

// Lemire's multiply-and-shift with rejection of the few biased values.
uint32_t randomBelow(uint32_t n) {
  if (n == 0) return 0;
  uint64_t m = (next64() >> 32) * n;
  auto low = static_cast<uint32_t>(m);
  if (low < n) {
    const uint32_t threshold = (0u - n) % n;
    while (low < threshold) {
      m = (next64() >> 32) * n;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<uint32_t>(m >> 32);
}

}  // namespace kt
