// The rate of the speaker's samples, which everything that takes them
// shares: the WAV file and the backends' sound.
#pragma once

namespace kt {

constexpr int kSampleRate = 48000;

}  // namespace kt
