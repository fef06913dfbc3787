// The KT_* settings, read once at start-up. A value that can't be used is
// refused with one line of text before the program runs.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kt {

// Failures injected into the file and printer layers (KT_FAULT).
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
  std::string recoveryDir;  // empty: the user's state folder in a window, none headless
  Faults faults;
  int windowScale = 0;        // KT_SCALE; 0: the remembered or the largest that fits
  bool sharpScaling = false;  // KT_SCALING=sharp: whole-number scaling, then smooth to the window
};

constexpr int kMaxWindowScale = 16;

using SettingLookup = std::function<const char*(const char* name)>;

// Fills out from the settings that lookup finds (getenv for programs).
// Returns "" or the reason the settings can't be used.
std::string parseSettings(const SettingLookup& lookup, Settings& out);

// The settings in force, set by startPlatform.
const Settings& settings();
Settings& mutableSettings();

}  // namespace kt
