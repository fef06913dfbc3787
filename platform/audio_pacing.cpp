#include "platform/audio_pacing.h"

#include <algorithm>

namespace kt {

AudioPacing::AudioPacing(int rate)
    : ahead_(static_cast<size_t>(rate) * 50 / 1000), pendingMax_(static_cast<size_t>(rate)) {}

void AudioPacing::take(const std::vector<int16_t>& samples) {
  if (pending() > pendingMax_) head_ = samples_.size() - pendingMax_;
  if (head_ > 0 && head_ >= samples_.size() / 2) {
    samples_.erase(samples_.begin(), samples_.begin() + static_cast<ptrdiff_t>(head_));
    head_ = 0;
  }
  samples_.insert(samples_.end(), samples.begin(), samples.end());
}

// A few tens of milliseconds ahead, no more, so that what is heard stays
// with what is drawn.
size_t AudioPacing::due(size_t queued) const {
  if (queued >= ahead_) return 0;
  return std::min(pending(), ahead_ - queued);
}

void AudioPacing::consume(size_t n) {
  head_ += std::min(n, pending());
  if (head_ == samples_.size()) clear();
}

void AudioPacing::clear() {
  samples_.clear();
  head_ = 0;
}

}  // namespace kt
