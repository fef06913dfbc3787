// The program's life as the platform sees it: its name, the action the
// program sets for its end, and the end itself, however it comes. Start-up
// begins it and hands it the platform's closing steps; the end runs them.
// This room calls nothing above it: whoever ends the program (the program's
// own terminate, a backend, a refused setting) comes down to it.
#pragma once
#include <span>

namespace kt {

// One step of closing the platform (the printer's last line, a sound file).
using Closer = void (*)();

// A new start, also in a process that starts the platform again: the
// program's name, no end action, not yet finished, and the steps the end
// takes after the end action, in their order. The first start also has the
// end taken at exit, for a program that returns from main.
void beginLifetime(const char* programName, Closer close);

// The name the program was started with: it titles the window and starts
// error lines.
const char* programName();

// The end action, if one is set and has not run yet. It is taken off
// first, so that it runs once even if it ends the program itself.
void runEndAction();

// Closes everything the platform holds open: the end action, then the
// closing steps. Runs once, at terminate or at exit.
void finishPlatform();

// Replaces terminate's last step, std::exit: the browser backend tells the
// page first, the tests' key drive throws. A hook must not return.
using TerminateHook = void (*)(int status);
void setTerminateHook(TerminateHook hook);

}  // namespace kt
