// A private PulseAudio server for the sound tests: its own runtime
// directory and socket, anonymous access, one null sink at 48000 Hz mono,
// no configuration of the machine's and no D-Bus. The sink's monitor is
// recorded with parec while a program plays through SDL's pulseaudio driver.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "x_session.h"

namespace e2e {

class PulseSession {
 public:
  PulseSession() = default;
  PulseSession(const PulseSession&) = delete;
  PulseSession& operator=(const PulseSession&) = delete;
  ~PulseSession();

  // The tools the session needs that are not installed, by name; "" when none.
  static std::string missingTools();

  // Starts the server and waits until it takes clients; false with the reason.
  bool start(std::string& error);
  // The environment of a program that is to play through the server.
  std::map<std::string, std::string> clientEnv() const;

  // Starts a new recording of the sink's monitor and waits until samples come.
  bool startRecording(std::string& error);
  // Every sample recorded so far.
  std::vector<int16_t> recorded() const;
  size_t recordedCount() const;
  // When the sample at that index came in from the recorder (interpolated
  // between the file's growth steps), on the steady clock.
  std::chrono::steady_clock::time_point arrival(size_t index) const;
  // Records `more` samples beyond what has come so far (bounded by the
  // timeout), then stops the recorder.
  void stopRecording(size_t more, std::chrono::milliseconds timeout);
  // Waits until the recording holds `count` samples; false at the timeout.
  bool waitForSamples(size_t count, std::chrono::milliseconds timeout) const;

 private:
  std::map<std::string, std::string> serverEnv() const;
  void watchRecording();

  std::filesystem::path dir_;
  std::filesystem::path socket_;
  Child server_;
  Child recorder_;
  std::filesystem::path recording_;
  int recordings_ = 0;

  struct Growth {
    std::chrono::steady_clock::time_point at;
    size_t samples;
  };
  mutable std::mutex mutex_;
  std::vector<Growth> growth_;
  std::thread watcher_;
  bool watching_ = false;
};

}  // namespace e2e
