// The converter's command line: options, then the names, in any order.
#include <algorithm>

#include "convert/conversion.h"
#include "platform/platform.h"

namespace convert {

namespace {

const char* const kUsage =
    "usage: ktsuite-convert [OPTIONS] IN [OUT], or IN... -o DIR (ktsuite-convert --help says more)";

std::string quoted(const std::string& s) { return "\"" + kt::shownText(s) + "\""; }

// A whole number in from..to, with a sign when from is below 0.
bool wholeNumber(const std::string& text, int from, int to, int& value) {
  size_t i = text.size() > 1 && (text[0] == '-' || text[0] == '+') && from < 0 ? 1 : 0;
  if (i == text.size()) return false;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9' || (v = v * 10 + (text[i] - '0')) > 1000000) return false;
  }
  if (text[0] == '-') v = -v;
  if (v < from || v > to) return false;
  value = static_cast<int>(v);
  return true;
}

// A factor as "1.5" or "0.75": digits, a point, digits.
bool factor(const std::string& text, double& value) {
  double whole = 0, scale = 0;
  bool any = false;
  for (const char c : text) {
    if (c == '.' && scale == 0) {
      scale = 1;
    } else if (c >= '0' && c <= '9' && whole < 1e6) {
      whole = whole * 10 + (c - '0');
      if (scale != 0) scale *= 10;
      any = true;
    } else {
      return false;
    }
  }
  value = scale == 0 ? whole : whole / scale;
  return any && value >= 0.01 && value <= 100;
}

Format formatOfWord(const std::string& w) {
  if (w == "wav") return Format::Wav;
  if (w == "mid" || w == "midi") return Format::Midi;
  if (w == "txt" || w == "rtttl") return Format::Ringtone;
  if (w == "snd") return Format::Melody;
  return Format::Unknown;
}

// The options that take a value: each sets it, or says what is wrong with it.
using Setter = std::string (*)(Converter&, const std::string&);
struct ValueOption {
  const char* name;
  Setter set;
};

std::string numberOption(const char* name, int from, int to, int& into, const std::string& value, const char* what) {
  if (wholeNumber(value, from, to, into)) return "";
  return std::string(name) + " takes " + what + ", not " + quoted(value);
}

const std::vector<ValueOption>& valueOptions() {
  static const std::vector<ValueOption> options = {
      {"--track",
       [](Converter& c, const std::string& v) {
         return numberOption("--track", 1, 65535, c.import.track, v, "a track number from 1");
       }},
      {"--channel",
       [](Converter& c, const std::string& v) {
         return numberOption("--channel", 1, 16, c.import.channel, v, "a channel number, 1..16");
       }},
      {"--index",
       [](Converter& c, const std::string& v) {
         return numberOption("--index", 1, 1000000, c.import.index, v, "a ringtone's number from 1");
       }},
      {"--transpose",
       [](Converter& c, const std::string& v) {
         c.importOptions = true;
         return numberOption("--transpose", -127, 127, c.import.transpose, v, "semitones, -127..127");
       }},
      {"--start",
       [](Converter& c, const std::string& v) -> std::string {
         c.importOptions = true;
         if (melody::parseClock(v, c.import.startMs)) return "";
         return "--start takes a time in seconds or m:ss (90, 1:30, 1:30.5), not " + quoted(v);
       }},
      {"--tempo",
       [](Converter& c, const std::string& v) -> std::string {
         c.importOptions = true;
         if (factor(v, c.import.tempo)) return "";
         return "--tempo takes a factor from 0.01 to 100 (1.5 plays one and a half times as fast), not " + quoted(v);
       }},
      {"-t",
       [](Converter& c, const std::string& v) -> std::string {
         if ((c.to = formatOfWord(v)) != Format::Unknown) return "";
         return "-t takes wav, mid, txt or snd, not " + quoted(v);
       }},
      {"-o",
       [](Converter& c, const std::string& v) -> std::string {
         c.folder = v;
         if (kt::isFolder(v)) return "";
         return "-o takes a folder, and " + quoted(v) + " is none";
       }},
  };
  return options;
}

// One option at i (its value after it, or after "="); "" or what is wrong.
std::string takeOption(Converter& c, int& i) {
  const std::string a = kt::paramStr(i);
  if (a == "--trim") {
    c.import.trim = c.importOptions = true;
    return "";
  }
  const size_t equals = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
  const std::string name = a.substr(0, equals);
  for (const ValueOption& o : valueOptions()) {
    if (name != o.name) continue;
    if (equals != std::string::npos) return o.set(c, a.substr(equals + 1));
    if (i == kt::paramCount()) return name + " needs a value (ktsuite-convert --help says which)";
    return o.set(c, kt::paramStr(++i));
  }
  return "unknown option " + quoted(a) + " (" + kUsage + ")";
}

// The names: inputs, then an output or a folder.
std::string takeNames(Converter& c, std::vector<std::string> names) {
  if (names.empty()) return kUsage;
  if (c.folder.empty() && names.size() >= 2 && names.back() != kStandardStream && kt::isFolder(names.back())) {
    c.folder = names.back();
    names.pop_back();
  } else if (c.folder.empty() && names.size() == 2) {
    c.out = names.back();
    names.pop_back();
  } else if (c.folder.empty() && names.size() > 2) {
    return "several inputs need a folder for their outputs: -o DIR, or a folder as the last name";
  }
  if (std::count(names.begin(), names.end(), kStandardStream) > 1) return "standard input (-) can be read once only";
  c.inputs = std::move(names);
  if (c.out == kStandardStream && c.to == Format::Unknown)
    return "- for standard output needs the format: -t wav, -t mid, -t txt or -t snd";
  return "";
}

}  // namespace

std::string takeArguments(Converter& c) {
  std::vector<std::string> names;
  bool onlyNames = false;
  for (int i = 1; i <= kt::paramCount(); ++i) {
    const std::string a = kt::paramStr(i);
    if (!onlyNames && a == "--") {
      onlyNames = true;
    } else if (!onlyNames && a.size() > 1 && a[0] == '-') {
      if (std::string why = takeOption(c, i); !why.empty()) return why;
    } else {
      names.push_back(a);
    }
  }
  return takeNames(c, std::move(names));
}

}  // namespace convert
