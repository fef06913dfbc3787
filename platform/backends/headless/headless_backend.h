// The headless backend: no window and no audio, a virtual clock, keys from
// a key script.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/backends/headless/keyscript.h"
#include "platform/seam/backend.h"

namespace kt {

std::unique_ptr<Backend> makeHeadlessBackend(KeyScript script);

// The virtual clock in ms since start (of the headless backend in use).
uint64_t headlessClockMs();

}  // namespace kt
