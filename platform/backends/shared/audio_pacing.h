// The samples a backend has been given but not yet handed to its sound
// device, and the rules for handing them over: how far ahead of the program
// clock, when a newly opened stream really runs, and how long the device
// must go on after the last sample. Kept apart from any sound library so
// that every backend paces its sound alike.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kt {

// While samples wait, the backend hands them over at least this often.
constexpr int64_t kAudioFeedEveryNs = 5'000'000;

class AudioPacing {
 public:
  explicit AudioPacing(int rate);

  // The device's own buffer, as it reported it when it opened: the queue's
  // lead is two of them and one feeding interval; a dry device is put one
  // of them and two feeding intervals behind the clock.
  void setDeviceBuffer(size_t samples);
  size_t lead() const { return lead_; }
  size_t behind() const { return behind_; }

  // Adds the samples of one wait. What earlier waits left unhanded beyond a
  // second is late already and dropped; the new samples never are.
  void take(const std::vector<int16_t>& samples);
  size_t pending() const { return samples_.size() - head_; }
  // How many pending samples to hand over now, when the device still holds
  // `queued` of the earlier ones.
  size_t due(size_t queued) const;
  // How much silence goes before them: a device that has run dry (a new
  // stream, or the silence after a stopped melody) is put behind the clock,
  // so that it finds the samples of the next wait already there when the
  // current wait's run out.
  size_t silenceFirst(size_t queued) const { return queued == 0 && pending() > 0 ? behind_ : 0; }
  const int16_t* front() const { return samples_.data() + head_; }
  void consume(size_t n);
  void clear();

 private:
  int rate_;
  size_t lead_;
  size_t behind_;
  size_t pendingMax_;  // beyond this, what waits is a lost cause
  std::vector<int16_t> samples_;
  size_t head_ = 0;
};

// Watches a new stream take its first samples. A sound server first takes a
// burst, as much as it buffers, and only then one sample per sample period:
// from then on the stream runs, and the burst is what it holds ahead of what
// is heard.
class StreamStart {
 public:
  explicit StreamStart(int rate) : rate_(rate) {}
  // One look at how many samples the stream has taken since `ns` after it
  // was given its first. True once it has taken them at the sample rate for
  // a while.
  bool running(int64_t ns, size_t taken);
  // What the stream holds ahead of what is heard, in samples.
  size_t held() const { return held_; }

 private:
  struct Look {
    int64_t ns;
    size_t taken;
  };
  int rate_;
  std::vector<Look> looks_;
  size_t held_ = 0;
  bool burstOver_ = false;
};

// After the last sample has left the queue, the stream must still take this
// many more before the last sample has been heard: what it holds, one more
// device buffer for the one in hand, and a margin.
size_t drainTail(int rate, size_t held, size_t deviceBuffer);

}  // namespace kt
