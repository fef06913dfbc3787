// The window backend's sound: an SDL audio device opened at the first wait
// of the program clock, fed from the pending samples as the program clock runs, and
// drained when the program ends.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backends/shared/audio_pacing.h"

namespace kt {

class WindowAudio {
 public:
  explicit WindowAudio(std::string programName);
  ~WindowAudio() { close(); }
  WindowAudio(const WindowAudio&) = delete;
  WindowAudio& operator=(const WindowAudio&) = delete;

  // Until the first tone the device is not known; once it failed, the
  // samples need not be rendered.
  bool wanted() const { return !tried_ || device_ != 0; }
  bool open() const { return device_ != 0; }
  // True while samples wait to be handed to the device.
  bool feeding() const { return device_ != 0 && pacing_.pending() > 0; }

  // Connects to the sound system ahead of the first tone, quietly: a
  // failure is told when a tone comes.
  void connect();
  // The samples of one wait of the program clock.
  void take(const std::vector<int16_t>& samples);
  // Hands the device what is due now.
  void feed();
  // Plays out what is left; at once when `playOut` is false.
  void close(bool playOut = false);

 private:
  void openDevice();
  void awaitRunning();
  void drain();

  std::string name_;
  uint32_t device_ = 0;  // SDL_AudioDeviceID
  bool tried_ = false;
  bool connected_ = false;
  std::string initError_;
  size_t deviceBuffer_ = 0;  // samples
  size_t held_ = 0;          // what the stream holds ahead of what is heard
  AudioPacing pacing_;
};

}  // namespace kt
