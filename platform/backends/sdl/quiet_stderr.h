// Holds back what libraries write on stderr while the object lives: ALSA
// prints a page of its own errors on a machine without a sound card, and
// the video drivers complain about the session while a window opens, where
// the backend's own one line already says what failed.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace kt {

class QuietStderr {
 public:
  QuietStderr() : saved_(::dup(STDERR_FILENO)) {
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

}  // namespace kt
