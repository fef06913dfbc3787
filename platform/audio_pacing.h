// The samples a backend has been given but not yet handed to its sound
// device, and the rule for how far ahead of the program clock they go. Kept
// apart from any sound library so that every backend paces its sound alike.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kt {

class AudioPacing {
 public:
  explicit AudioPacing(int rate);

  // Adds the samples of one wait. What earlier waits left unhanded beyond a
  // second is late already and dropped; the new samples never are.
  void take(const std::vector<int16_t>& samples);
  size_t pending() const { return samples_.size() - head_; }
  // How many pending samples to hand over now, when the device still holds
  // `queued` of the earlier ones.
  size_t due(size_t queued) const;
  const int16_t* front() const { return samples_.data() + head_; }
  void consume(size_t n);
  void clear();

 private:
  size_t ahead_;       // samples handed over ahead of the clock
  size_t pendingMax_;  // beyond this, what waits is a lost cause
  std::vector<int16_t> samples_;
  size_t head_ = 0;
};

}  // namespace kt
