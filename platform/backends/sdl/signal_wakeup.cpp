/*
 * Turns the first byte from the wake pipe into one SDL event: a detached thread blocks in read,
 * then pushes under the mutex it shares with stopSignalWakeup.
 */
#include "platform/backends/sdl/signal_wakeup.h"

#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <thread>

#include "platform/backends/sdl/sdl_library.h"
#include "platform/process/end_signals.h"

namespace kt {

namespace {

std::mutex g_pushing;  // held while an event is pushed, and by stop
bool g_stopped = false;
uint32_t g_type = 0;

void watch(int fd, uint32_t type) {
  char byte;
  for (;;) {
    const ssize_t n = ::read(fd, &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    // Held from the test of g_stopped through the push, so once stopSignalWakeup returns, no push
    // is running or can begin.
    const std::lock_guard<std::mutex> lock(g_pushing);
    if (g_stopped) return;
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
    return;  // the first signal is the one that counts
  }
}

}  // namespace

uint32_t startSignalWakeup() {
  if (g_type != 0) return g_type;
  const int fd = endSignalWakeFd();
  if (fd < 0) return 0;
  const uint32_t type = SDL_RegisterEvents(1);
  // SDL has no event numbers left; callers get 0 instead.
  if (type == static_cast<uint32_t>(-1)) return 0;
  try {
    std::thread(watch, fd, type).detach();
  } catch (const std::system_error&) {
    return 0;
  }
  // Set last, so a failed start can be tried again.
  g_type = type;
  return type;
}

void stopSignalWakeup() {
  const std::lock_guard<std::mutex> lock(g_pushing);
  g_stopped = true;
}

}  // namespace kt
