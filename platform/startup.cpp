#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/backends/headless/keyscript.h"
#include "platform/backends/headless/tool_backend.h"
#ifdef __EMSCRIPTEN__
#include "platform/backends/browser/browser_backend.h"
#else
#include "platform/backends/sdl/window_backend.h"
#endif
#include "platform/host.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "platform/sound_log.h"
#include "platform/wav_file.h"

namespace kt {

namespace {

TerminateHook g_hook = nullptr;
EndAction g_endAction = nullptr;
bool g_finished = false;
std::string g_programName = "ktsuite";  // a copy: starters may pass a temporary

[[noreturn]] void refuse(const std::string& message) {
  errorLine(message);  // one line, whatever the value it quotes holds
  terminate(2);
}

std::string readAll(FILE* in) {
  std::string text;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) text.append(buf, n);
  return text;
}

void finishAtExit() { finishPlatform(); }

// The screen backend of this build.
std::unique_ptr<Backend> makeScreenBackend(const char* programName) {
#ifdef __EMSCRIPTEN__
  (void)programName;  // the page names the program
  return makeBrowserBackend();
#else
  return makeSdlWindowBackend(programName);
#endif
}

// What every start does before the settings are known.
void begin(int argc, char** argv, const char* programName) {
  g_programName = programName;
  g_finished = false;
  g_endAction = nullptr;
  forgetDocument();
  setCommandLine(argc, argv);
  setUsualUmask();
  // A printer command that goes away must not kill the program.
  std::signal(SIGPIPE, SIG_IGN);
}

// The rest of the start, on the settings now in force.
void configure(const char* programName) {
  const Settings& s = settings();

  KeyScript script;
  if (s.headless) {
    const std::string text = s.keysGiven ? s.keys : readAll(stdin);
    KeyScriptError error;
    if (!parseKeyScript(text, script, error)) refuse(error.message());
  }

  std::string error;
  if (!s.soundLog.empty() && !openSoundLog(s.soundLog, error)) refuse(error);
  if (!s.soundWav.empty() && !openWav(s.soundWav, error)) refuse(error);

  // The one place a backend is chosen: headless by the settings, else the screen this build has.
  setBackend(s.headless ? makeHeadlessBackend(std::move(script)) : makeScreenBackend(programName));

  static bool registered = false;
  if (!registered) {
    std::atexit(finishAtExit);
    registered = true;
  }
}

}  // namespace

void startPlatform(int argc, char** argv, const char* programName) {
  begin(argc, argv, programName);
  if (std::string e = parseSettings([](const char* name) { return std::getenv(name); }, mutableSettings()); !e.empty())
    refuse(e);
  configure(programName);
}

void startPlatform(const Settings& given, int argc, char** argv, const char* programName) {
  begin(argc, argv, programName);
  mutableSettings() = given;
  configure(programName);
}

void startToolPlatform(int argc, char** argv, const char* programName) {
  begin(argc, argv, programName);
  Settings& s = mutableSettings();
  if (std::string e = parseSettings([](const char* name) { return std::getenv(name); }, s); !e.empty()) refuse(e);
  // A key script is still checked, as every program checks it, but none is
  // read from standard input.
  s.headless = true;
  if (!s.keysGiven) {
    s.keysGiven = true;
    s.keys.clear();
  }
  configure(programName);
  setBackend(makeToolBackend());
}

void finishPlatform() {
  if (g_finished) return;
  // The program's own action first, while everything is still open; taken
  // off first, so that it runs once even if it ends the program itself.
  if (EndAction action = g_endAction) {
    g_endAction = nullptr;
    action();
  }
  g_finished = true;
  std::fflush(stdout);
  finishPrinter();
  removeUnfinishedRecordFiles();
  backend().shutdown();
  closeWav();
  closeSoundLog();
}

const char* programName() { return g_programName.c_str(); }

void setTerminateHook(TerminateHook hook) { g_hook = hook; }
void setEndAction(EndAction action) { g_endAction = action; }

void terminate(int status) {
  finishPlatform();
  if (g_hook) g_hook(status);
  std::exit(status);
}

}  // namespace kt
