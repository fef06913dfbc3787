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

// The options that take a value, and what each takes.
enum class Takes { Number, Time, Factor, Format, Folder };
struct ValueOption {
  const char* name;
  Takes takes;
  int melody::ImportOptions::*number;  // where a whole number goes, in from..to
  int from, to;
  bool shapes;       // one of the options that shape an import
  const char* what;  // what it takes, for the message
};

// clang-format off
constexpr ValueOption kValueOptions[] = {
    {"--track",     Takes::Number, &melody::ImportOptions::track,     1, 65535,   false, "a track number from 1"},
    {"--channel",   Takes::Number, &melody::ImportOptions::channel,   1, 16,      false, "a channel number, 1..16"},
    {"--index",     Takes::Number, &melody::ImportOptions::index,     1, 1000000, false, "a ringtone's number from 1"},
    {"--transpose", Takes::Number, &melody::ImportOptions::transpose, -127, 127,  true,  "semitones, -127..127"},
    {"--start",     Takes::Time,   nullptr, 0, 0, true,  "a time in seconds or m:ss (90, 1:30, 1:30.5)"},
    {"--tempo",     Takes::Factor, nullptr, 0, 0, true,  "a factor from 0.01 to 100 (1.5 plays half as fast again)"},
    {"-t",          Takes::Format, nullptr, 0, 0, false, "wav, mid, txt or snd"},
    {"-o",          Takes::Folder, nullptr, 0, 0, false, "a folder"},
};
// clang-format on

// Sets the option's value; false when it is none of what the option takes.
bool setOption(Converter& c, const ValueOption& o, const std::string& value) {
  c.importOptions = c.importOptions || o.shapes;
  switch (o.takes) {
    case Takes::Number: return wholeNumber(value, o.from, o.to, c.import.*o.number);
    case Takes::Time: return melody::parseClock(value, c.import.startMs);
    case Takes::Factor: return factor(value, c.import.tempo);
    case Takes::Format: return (c.to = formatOfWord(value)) != Format::Unknown;
    case Takes::Folder: return kt::isFolder(c.folder = value);
  }
  return false;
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
  for (const ValueOption& o : kValueOptions) {
    if (name != o.name) continue;
    if (equals == std::string::npos && i == kt::paramCount())
      return name + " needs a value (ktsuite-convert --help says which)";
    const std::string value = equals != std::string::npos ? a.substr(equals + 1) : kt::paramStr(++i);
    if (setOption(c, o, value)) return "";
    return name + " takes " + o.what + ", not " + quoted(value);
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
