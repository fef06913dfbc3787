// The browser backend's sound: the speaker's samples, paced by the common
// rule, handed to the page's audio player a few tens of milliseconds ahead.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/backends/shared/audio_pacing.h"

namespace kt {

class BrowserAudio {
 public:
  BrowserAudio();
  // The samples of one wait; restart: the program clock started again, so
  // they begin a new stretch of the timeline rather than follow the last.
  void take(const std::vector<int16_t>& samples, bool restart);
  // Hands over what is due now.
  void feed();
  bool pending() const { return pacing_.pending() > 0; }
  // Hands over the rest; returns how long the player still has to play, in ms.
  double drain();

 private:
  AudioPacing pacing_;
  bool restartNext_ = true;
};

}  // namespace kt
