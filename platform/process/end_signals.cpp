#include "platform/process/end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/process/lifetime.h"

namespace kt {

namespace {

volatile sig_atomic_t g_signal = 0;
int g_wake[2] = {-1, -1};  // the handler writes a byte into [1]

#ifndef __EMSCRIPTEN__
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
#endif

// Async-signal-safe only: the first signal is kept, later ones change
// nothing (a closed terminal sends SIGHUP twice, and the work of the first
// must not be cut short).
extern "C" void noteSignal(int signal) {
  const int saved = errno;
  if (g_signal == 0) g_signal = signal;
  if (g_wake[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_wake[1], &byte, 1);
  }
  errno = saved;
}

}  // namespace

void catchEndSignals() {
#ifndef __EMSCRIPTEN__
  // Only the handler's end never blocks: a full pipe has said it already.
  if (g_wake[0] < 0 && (::pipe2(g_wake, O_CLOEXEC) != 0 || ::fcntl(g_wake[1], F_SETFL, O_NONBLOCK) != 0))
    g_wake[0] = g_wake[1] = -1;
  struct sigaction action {};
  action.sa_handler = noteSignal;
  sigemptyset(&action.sa_mask);
  // Restarted, so that a signal in the middle of a write does not fail a
  // save; the sleeps (poll, nanosleep) return early all the same.
  action.sa_flags = SA_RESTART;
  for (int s : kEndSignals) {
    struct sigaction before {};
    ::sigaction(s, nullptr, &before);
    // Ignored stays ignored: a shell's background job (SIGINT), nohup (SIGHUP).
    if (before.sa_handler == SIG_IGN) continue;
    ::sigaction(s, &action, nullptr);
  }
#endif
}

int pendingEndSignal() { return g_signal; }

int endSignalWakeFd() { return g_wake[0]; }

void endIfSignalled() {
#ifndef __EMSCRIPTEN__  // a page gets no signals
  if (const int s = g_signal) endBySignal(s);
#endif
}

void endBySignal(int signal) {
#ifdef __EMSCRIPTEN__
  terminate(128 + signal);
#else
  finishPlatform();
  runTerminateHook(128 + signal);
  ::signal(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);  // should the signal not end it after all
#endif
}

}  // namespace kt
