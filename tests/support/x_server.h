// A private X server for the window and end-to-end tests: Xvfb at 24 bits,
// on a display number it picks itself (-displayfd), so tests may run side
// by side. Stopped when the object goes.
#pragma once
#include <sys/types.h>

#include <string>

namespace kttest {

class XServer {
 public:
  XServer() = default;
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  ~XServer() { stop(); }

  // A screen of width x height; false with the reason when Xvfb is not
  // installed or does not start.
  bool start(std::string& error, int width = 1600, int height = 1200);
  const std::string& display() const { return display_; }  // ":N"
  pid_t pid() const { return pid_; }
  // Ends the server, as a session that closes does.
  void stop();

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace kttest
