// The KT_* settings, read once at start-up. A value that can't be used is
// refused with one line of text before the program runs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kt {

// Failures injected into the file and printer layers (KT_FAULT); they reach
// those layers through the fault hook (fault_hook.h).
struct Faults {
  bool create = false;  // creating a record file fails
  int record = 0;       // writing this record (1-based) of a record file fails
  bool commit = false;  // finishing a record file fails
  int print = 0;        // handing over this printed line (1-based) fails
  // Flushing the directory after the rename fails. Not a KT_FAULT item:
  // set by in-process tests only.
  bool directoryFlush = false;
};

struct Settings {
  bool headless = false;
  bool keysGiven = false;  // KT_KEYS set; otherwise the script comes from stdin
  std::string keys;
  bool seedGiven = false;
  uint64_t seed = 0;
  std::string soundLog;  // empty: none
  std::string soundWav;  // empty: none
  bool printerIsCommand = false;
  std::string printerPath = "LPT1.TXT";
  std::vector<std::string> printerCommand;  // program and its arguments
  bool printerUtf8 = false;                 // KT_PRINTER_ENCODING=utf-8: code page 437 turned into UTF-8
  std::string recoveryDir;                  // empty: the user's state folder in a window, none headless
  Faults faults;
  int windowScale = 0;        // KT_SCALE; 0: the remembered or the largest that fits
  bool sharpScaling = false;  // KT_SCALING=sharp: whole-number scaling, then smooth to the window
};

constexpr int kMaxWindowScale = 16;

// The lookup that parseSettings reads a setting through (getenv for the
// programs, a table for tests): any callable, borrowed for the call.
class SettingLookup {
 public:
  template <class F>
  SettingLookup(const F& f)  // not explicit: a lambda is passed as it stands
      : callable_(&f),
        call_([](const void* c, const char* name) -> const char* { return (*static_cast<const F*>(c))(name); }) {}
  const char* operator()(const char* name) const { return call_(callable_, name); }

 private:
  const void* callable_;
  const char* (*call_)(const void* callable, const char* name);
};

// Fills out from the settings that lookup finds (getenv for programs).
// Returns "" or the reason the settings can't be used.
std::string parseSettings(const SettingLookup& lookup, Settings& out);
// Adds the faults of a KT_FAULT text ("create,record:3") to f; "" or the reason.
std::string parseFaults(const std::string& text, Faults& f);

// A headless record with its key script given (none read from standard
// input) and nothing else set: where in-process starters begin.
Settings headlessSettings(const std::string& keys = "");

// startPlatform from a settings record instead of the environment: for the
// starters in tests, fuzzers and benchmarks that run a program in-process.
// A record that can't be used (a sound file that won't open, a bad key
// script) ends the program as a bad setting does.
void startPlatform(const Settings& given, int argc, char** argv, const char* programName);

// The settings in force, set by startPlatform.
const Settings& settings();
Settings& mutableSettings();

}  // namespace kt
