#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

#include "platform/backends/headless/headless_backend.h"
#include "platform/backends/headless/keyscript.h"
#include "platform/backends/headless/tool_backend.h"
#include "platform/seam/backend.h"
#ifdef __EMSCRIPTEN__
#include "platform/backends/browser/browser_backend.h"
#else
#include "platform/backends/sdl/window_backend.h"
#endif
#include "platform/platform.h"
#include "platform/process/host.h"
#include "platform/process/lifetime.h"
#include "platform/process/runtime.h"
#include "platform/process/settings.h"
#include "platform/sound/sound_log.h"
#include "platform/sound/wav_file.h"

namespace kt {

namespace {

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

// What the end closes after the program's own end action, in this order.
void closePlatform() {
  finishPrinter();
  removeUnfinishedRecordFiles();
  shutdownBackend();
  closeWav();
  closeSoundLog();
}

// The kinds of backend a start makes: each starter names its own. A kind
// is its maker, so that a program links only the kinds its starter names.
struct BackendKind {
  std::unique_ptr<Backend> (*make)(KeyScript&& script, const char* programName);
  bool scriptFromInput;  // without KT_KEYS, the key script is standard input
};

// The screen of this build: the window, or the page.
std::unique_ptr<Backend> makeScreen(KeyScript&&, const char* programName) {
#ifdef __EMSCRIPTEN__
  (void)programName;  // the page names the program
  return makeBrowserBackend();
#else
  return makeSdlWindowBackend(programName);
#endif
}
std::unique_ptr<Backend> makeHeadless(KeyScript&& script, const char*) {
  return makeHeadlessBackend(std::move(script));
}
// No screen or keys: the converter.
std::unique_ptr<Backend> makeTool(KeyScript&&, const char*) { return makeToolBackend(); }

constexpr BackendKind kScreen{makeScreen, false};
constexpr BackendKind kHeadless{makeHeadless, true};
constexpr BackendKind kTool{makeTool, false};

// The key script of the start. A KT_KEYS is checked whatever the kind, as
// every program checks it (the settings allow one only headless).
KeyScript keyScript(const BackendKind& kind) {
  const Settings& s = settings();
  KeyScript script;
  if (!s.keysGiven && !kind.scriptFromInput) return script;
  const std::string text = s.keysGiven ? s.keys : readAll(stdin);
  KeyScriptError error;
  if (!parseKeyScript(text, script, error)) refuse(error.message());
  return script;
}

// What every start does before the settings are known.
void begin(int argc, char** argv, const char* programName) {
  beginLifetime(programName, closePlatform);
  forgetDocument();
  setCommandLine(argc, argv);
  setUsualUmask();
  // A printer command that goes away must not kill the program.
  std::signal(SIGPIPE, SIG_IGN);
}

// The rest of the start, on the settings now in force, with the backend of
// the kind the starter named: the one place a backend is made.
void configure(const BackendKind& kind, const char* programName) {
  KeyScript script = keyScript(kind);

  const Settings& s = settings();
  std::string error;
  if (!s.soundLog.empty() && !openSoundLog(s.soundLog, error)) refuse(error);
  if (!s.soundWav.empty() && !openWav(s.soundWav, error)) refuse(error);

  setBackend(kind.make(std::move(script), programName));
}

// The program's own settings, from the environment; a bad one is refused.
void readSettings() {
  if (std::string e = parseSettings([](const char* name) { return std::getenv(name); }, mutableSettings()); !e.empty())
    refuse(e);
}

const BackendKind& kindBySettings() { return settings().headless ? kHeadless : kScreen; }

}  // namespace

void startPlatform(int argc, char** argv, const char* programName) {
  begin(argc, argv, programName);
  readSettings();
  configure(kindBySettings(), programName);
}

void startPlatform(const Settings& given, int argc, char** argv, const char* programName) {
  begin(argc, argv, programName);
  mutableSettings() = given;
  configure(kindBySettings(), programName);
}

void startToolPlatform(int argc, char** argv, const char* programName) {
  begin(argc, argv, programName);
  readSettings();
  mutableSettings().headless = true;  // whatever the settings say: there is no screen
  configure(kTool, programName);
}

}  // namespace kt
