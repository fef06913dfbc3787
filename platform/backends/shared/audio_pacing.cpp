#include "platform/backends/shared/audio_pacing.h"

#include <algorithm>

namespace kt {

namespace {

constexpr int64_t kMs = 1'000'000;

size_t samplesIn(int rate, int64_t ns) { return static_cast<size_t>(static_cast<int64_t>(rate) * ns / 1'000'000'000); }

}  // namespace

AudioPacing::AudioPacing(int rate)
    : rate_(rate),
      lead_(static_cast<size_t>(rate) * 50 / 1000),
      behind_(lead_),
      pendingMax_(static_cast<size_t>(rate)) {}

// The device takes a buffer at a time, and may take two between two
// feedings while a wait's samples are all at hand. Where one wait ends the
// next one's samples come at its start, at once: the device must only not
// take its next buffer before.
void AudioPacing::setDeviceBuffer(size_t samples) {
  lead_ = 2 * samples + samplesIn(rate_, kAudioFeedEveryNs);
  behind_ = samples + samplesIn(rate_, 2 * kAudioFeedEveryNs);
}

void AudioPacing::take(const std::vector<int16_t>& samples) {
  if (pending() > pendingMax_) head_ = samples_.size() - pendingMax_;
  if (head_ > 0 && head_ >= samples_.size() / 2) {
    samples_.erase(samples_.begin(), samples_.begin() + static_cast<ptrdiff_t>(head_));
    head_ = 0;
  }
  samples_.insert(samples_.end(), samples.begin(), samples.end());
}

// No further ahead than the lead, so that what is heard stays with what is
// drawn and a stopped melody falls silent at once.
size_t AudioPacing::due(size_t queued) const {
  if (queued >= lead_) return 0;
  return std::min(pending(), lead_ - queued);
}

void AudioPacing::consume(size_t n) {
  head_ += std::min(n, pending());
  if (head_ == samples_.size()) clear();
}

void AudioPacing::clear() {
  samples_.clear();
  head_ = 0;
}

// The burst is over at the first look after which the next 10 ms took less
// than one and a half times their samples. The stream runs once it has then
// taken, over 30 ms, at least 20 ms of samples: a device that takes whole
// buffers shows its pace only over a few of them.
bool StreamStart::running(int64_t ns, size_t taken) {
  if (taken == 0) return false;  // not started yet
  looks_.push_back({ns, taken});
  if (!burstOver_) {
    for (size_t i = 0; i < looks_.size(); ++i) {
      size_t j = i;
      while (j < looks_.size() && looks_[j].ns - looks_[i].ns < 10 * kMs) ++j;
      if (j == looks_.size()) break;  // not yet 10 ms after this look
      const size_t gained = looks_[j].taken - looks_[i].taken;
      if (2 * gained < 3 * samplesIn(rate_, looks_[j].ns - looks_[i].ns)) {
        burstOver_ = true;
        held_ = looks_[i].taken;
        looks_.erase(looks_.begin(), looks_.begin() + static_cast<ptrdiff_t>(i));
        break;
      }
    }
    if (!burstOver_) return false;
  }
  const Look& last = looks_.back();
  for (auto it = looks_.rbegin(); it != looks_.rend(); ++it)
    if (last.ns - it->ns >= 30 * kMs) return last.taken - it->taken >= samplesIn(rate_, 20 * kMs);
  return false;
}

size_t drainTail(int rate, size_t held, size_t deviceBuffer) { return held + deviceBuffer + samplesIn(rate, 10 * kMs); }

}  // namespace kt
