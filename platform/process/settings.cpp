/*
 * Turns the KT_* texts into one Settings record and refuses the first bad one with a line of text.
 * The same lookup and record pass through a chain of small parsers; an empty string lets the chain
 * go on, and any other string goes up unchanged as the reason. A setting that the lookup doesn't
 * find keeps its default. Parsing writes only to the record it is given, while the settings in
 * force sit in one file-wide record.
 */
#include "platform/process/settings.h"

#include <cerrno>
#include <cstdlib>

namespace kt {

namespace {

Settings g_settings;

// Takes digits only, so a sign or a space is refused. value is written only on success. UINT64_MAX
// has 20 digits; a longer text is refused even if it is all leading zeros.
bool parseUnsigned(const std::string& text, uint64_t max, uint64_t& value) {
  if (text.empty() || text.size() > 20) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tests before multiplying, so v can't wrap. With max 16 and v 1, digit 6 gives (16-6)/10 = 1
    // and passes; digit 7 gives 0 and is refused. max must be at least 9, or max - digit would
    // wrap.
    if (v > (max - digit) / 10) return false;
    v = v * 10 + digit;
  }
  value = v;
  return true;
}

// Words split at white space as the C locale's isspace sees it (what a
// stream's >> would do), without pulling iostreams into the browser build.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::vector<std::string> splitWords(const std::string& text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isSpace(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && !isSpace(text[i])) ++i;
    // After trailing white space i equals start, and no empty word is added.
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

}  // namespace

// Items before a bad one stay set in f. An empty item in the middle, as in "create,,commit", is
// refused as unknown.
std::string parseFaults(const std::string& text, Faults& f) {
  // Items between commas, as getline would give them: an empty text has
  // none, and a trailing comma adds no empty item.
  size_t start = 0;
  while (start < text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string item = text.substr(start, comma - start);
    start = comma + 1;
    uint64_t n = 0;
    if (item == "create") {
      f.create = true;
    } else if (item == "commit") {
      f.commit = true;
    } else if (item.rfind("record:", 0) == 0 && parseUnsigned(item.substr(7), 1000000000, n) && n > 0) {
      // The limit of 1000000000 fits a 32-bit int. 0 is refused because in Faults it stands for no
      // failure.
      f.record = static_cast<int>(n);
    } else if (item.rfind("print:", 0) == 0 && parseUnsigned(item.substr(6), 1000000000, n) && n > 0) {
      f.print = static_cast<int>(n);
    } else {
      return "KT_FAULT: unknown fault \"" + item + "\" (known: create, record:N, commit, print:N)";
    }
  }
  return "";
}

namespace {

// The run without a window: KT_HEADLESS, its key script and its seed.
std::string parseRun(const SettingLookup& lookup, Settings& out) {
  if (const char* v = lookup("KT_HEADLESS")) {
    const std::string s = v;
    if (s == "1") out.headless = true;
    else if (!s.empty() && s != "0") return "KT_HEADLESS must be 1 or 0, not \"" + s + "\"";
  }
  if (const char* v = lookup("KT_KEYS")) {
    // Relies on KT_HEADLESS having been read just above.
    if (!out.headless) return "KT_KEYS needs KT_HEADLESS=1";
    // Kept apart from the text, so an empty script still counts as given.
    out.keysGiven = true;
    out.keys = v;
  }
  if (const char* v = lookup("KT_SEED")) {
    if (!parseUnsigned(v, UINT64_MAX, out.seed))
      return std::string("KT_SEED must be a whole number 0..18446744073709551615, not \"") + v + "\"";
    out.seedGiven = true;
  }
  return "";
}

// The files the program's sound goes to.
std::string parseSoundFiles(const SettingLookup& lookup, Settings& out) {
  if (const char* v = lookup("KT_SOUND_LOG")) {
    // An empty path would read as no log at all, so it is refused.
    if (!*v) return "KT_SOUND_LOG is empty: give the path of the sound log";
    out.soundLog = v;
  }
  if (const char* v = lookup("KT_SOUND_WAV")) {
    if (!*v) return "KT_SOUND_WAV is empty: give the path of the WAV file";
    out.soundWav = v;
  }
  return "";
}

// Where printed lines go, and in which characters.
std::string parsePrinter(const SettingLookup& lookup, Settings& out) {
  if (const char* v = lookup("KT_PRINTER")) {
    const std::string s = v;
    if (s.empty()) return "KT_PRINTER is empty: give a file, a device or |command";
    if (s[0] == '|') {
      // Quotes have no meaning here: "|lp -o x" gives the three words lp, -o and x.
      out.printerCommand = splitWords(s.substr(1));
      if (out.printerCommand.empty()) return "KT_PRINTER \"" + s + "\" names no command after |";
      out.printerIsCommand = true;
    } else {
      out.printerPath = s;
    }
  }
  if (const char* v = lookup("KT_PRINTER_ENCODING")) {
    const std::string s = v;
    if (s == "utf-8") out.printerUtf8 = true;
    else if (s != "cp437") return "KT_PRINTER_ENCODING must be cp437 or utf-8, not \"" + s + "\"";
  }
  return "";
}

// The window's size and scaling.
std::string parseWindow(const SettingLookup& lookup, Settings& out) {
  if (const char* v = lookup("KT_SCALE")) {
    uint64_t n = 0;
    // 0 is refused because the record uses it for no scale given.
    if (!parseUnsigned(v, kMaxWindowScale, n) || n == 0)
      return "KT_SCALE must be a whole number 1.." + std::to_string(kMaxWindowScale) + ", not \"" + v + "\"";
    out.windowScale = static_cast<int>(n);
  }
  if (const char* v = lookup("KT_SCALING")) {
    const std::string s = v;
    if (s == "sharp") out.sharpScaling = true;
    else if (s != "integer") return "KT_SCALING must be integer or sharp, not \"" + s + "\"";
  }
  return "";
}

}  // namespace

// Read in this order, so that the first bad one is the one refused.
std::string parseSettings(const SettingLookup& lookup, Settings& out) {
  // Drops whatever an earlier reading left; after a refusal out stays partly filled.
  out = Settings{};
  if (std::string e = parseRun(lookup, out); !e.empty()) return e;
  if (std::string e = parseSoundFiles(lookup, out); !e.empty()) return e;
  if (std::string e = parsePrinter(lookup, out); !e.empty()) return e;
  if (const char* v = lookup("KT_RECOVERY_DIR")) {
    if (!*v) return "KT_RECOVERY_DIR is empty: give the folder for recovery files";
    out.recoveryDir = v;
  }
  if (std::string e = parseWindow(lookup, out); !e.empty()) return e;
  if (const char* v = lookup("KT_FAULT")) return parseFaults(v, out.faults);
  return "";
}

Settings headlessSettings(const std::string& keys) {
  Settings s;
  s.headless = true;
  s.keysGiven = true;
  s.keys = keys;
  return s;
}

const Settings& settings() { return g_settings; }
// The same object as settings() returns, so a reference already held sees the change.
Settings& mutableSettings() { return g_settings; }

}  // namespace kt
