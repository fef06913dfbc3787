// SIGINT, SIGTERM and SIGHUP end a program as its own end does (unsaved work
// kept, temporaries removed, sound files finished), but from the program's
// own course: the handler only notes the signal and wakes whoever waits, and
// the key reads, key tests and waits end the program when one was noted, so
// that a signal in the middle of a save or a drawing never leaves either
// half done.
#pragma once

namespace kt {

// Installs the handlers; a program started in-process (tests, fuzzers)
// keeps the signals as they were. Nothing in the browser, which has none.
void catchEndSignals();
// The signal noted first, 0 while none came.
int pendingEndSignal();
// Readable once a signal has come, for a backend that sleeps on file
// descriptors (-1 before catchEndSignals).
int endSignalWakeFd();
// Ends the program when a signal has come: the end's work (the end
// action, the temporaries, the sound files), then the signal's own end, so
// that the parent sees the program killed by it (status 128 + its number
// in a shell).
void endIfSignalled();
[[noreturn]] void endBySignal(int signal);

}  // namespace kt
