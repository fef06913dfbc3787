// A signal caught while the window waits for an event (end_signals.h) must
// end that wait, whichever thread the kernel gave the signal to (SDL's audio
// thread takes them as well as the main one): a thread of its own reads the
// platform's wake pipe and pushes an event of this type into SDL's queue.
#pragma once
#include <cstdint>

namespace kt {

// Starts the thread the first time; the event type that says a signal came
// (0 when there is no wake pipe or no thread).
uint32_t startSignalWakeup();
// From here on nothing is pushed: called before SDL is shut down.
void stopSignalWakeup();

}  // namespace kt
