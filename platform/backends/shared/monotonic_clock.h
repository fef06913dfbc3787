// The window backend's real-time clock: nanoseconds that never go back.
#pragma once
#include <time.h>

#include <cstdint>

namespace kt {

inline int64_t monotonicNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace kt
