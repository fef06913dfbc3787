// The backend of a program without screen or keys (startToolPlatform): a
// virtual clock, and the speaker's samples to the sound recording.
#pragma once
#include <memory>

#include "platform/seam/backend.h"

namespace kt {

std::unique_ptr<Backend> makeToolBackend();

}  // namespace kt
