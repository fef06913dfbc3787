/*
 * Does the end work once per lifetime, reached through terminate or a plain exit: end action,
 * stdout flush, then the closer from beginLifetime.
 */
#include "platform/process/lifetime.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace kt {

namespace {

TerminateHook g_hook = nullptr;
EndAction g_endAction = nullptr;
Closer g_close = nullptr;
bool g_finished = false;
std::string g_programName = "ktsuite";  // a copy: starters may pass a temporary

}  // namespace

void beginLifetime(const char* name, Closer close) {
  g_programName = name;
  g_endAction = nullptr;
  g_finished = false;
  g_close = close;
  static bool registered = false;
  if (!registered) {
    std::atexit(finishPlatform);
    registered = true;
  }
}

const char* programName() { return g_programName.c_str(); }

void setEndAction(EndAction action) { g_endAction = action; }

void runEndAction() {
  if (EndAction action = g_endAction) {
    // Cleared before the call, so an action that itself calls terminate is not entered again.
    g_endAction = nullptr;
    action();
  }
}

void finishPlatform() {
  if (g_finished) return;
  // The program's own action first, while everything is still open.
  runEndAction();
  // Set only after the action: if that ends the program, the nested call still flushes and closes.
  g_finished = true;
  std::fflush(stdout);
  if (g_close) g_close();
}

void setTerminateHook(TerminateHook hook) { g_hook = hook; }

void terminate(int status) {
  finishPlatform();
  if (g_hook) g_hook(status);
  std::exit(status);
}

}  // namespace kt
