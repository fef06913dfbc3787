// The program clock of a backend that runs in real time: where the
// program's waits have brought it, on the backend's own clock, which counts
// kPerMs units of Time to a millisecond (nanoseconds in a window,
// milliseconds in the page).
#pragma once
#include <cstdint>

namespace kt {

template <typename Time, int kPerMs>
class ProgramClock {
 public:
  // Moves the clock on by the ms of one wait that starts at now; true when
  // it started again from now. The clock runs on from where the last wait
  // ended, so the time spent between waits does not add up over a melody;
  // after a longer pause (a key wait, a hidden tab) it starts again.
  bool advance(Time now, uint16_t ms) {
    const bool restart = !running_ || now - target_ > static_cast<Time>(kSlackMs) * kPerMs;
    if (restart) target_ = now;
    running_ = true;
    target_ += static_cast<Time>(ms) * kPerMs;
    return restart;
  }
  // The clock held still for t (the page's pause): the wait ends that much later.
  void postpone(Time t) { target_ += t; }
  // Where the clock stands: when the current wait ends.
  Time target() const { return target_; }

 private:
  static constexpr int kSlackMs = 50;  // a wait that starts this late behind the clock starts it again

  Time target_ = 0;
  bool running_ = false;
};

}  // namespace kt
