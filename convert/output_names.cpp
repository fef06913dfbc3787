// The names the converter gives and reads: formats by their endings, the
// outputs named after their inputs, and the names tunedit opens.
#include "convert/conversion.h"
#include "melody/melody_file.h"
#include "platform/platform.h"

namespace convert {

namespace {

// ASCII letters only, whatever the locale, so the bytes of accented UTF-8 letters pass unchanged.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The ending must be given in lower case, as only the name's letters are lowered: "SONG.MID"
// matches ".mid".
bool endsWith(const std::string& name, const std::string& ending) {
  if (name.size() < ending.size()) return false;
  for (size_t i = 0; i < ending.size(); ++i)
    if (lower(name[name.size() - ending.size() + i]) != ending[i]) return false;
  return true;
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name.
std::string withoutFolder(const std::string& name) { return name.substr(name.rfind('/') + 1); }

// The name without its folder and its last ending.
std::string stem(const std::string& name) {
  const std::string base = withoutFolder(name);
  const size_t dot = base.rfind('.');
  // A leading dot starts no ending: ".mid" stays whole, while "a.b.mid" gives "a.b".
  return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

const char* endingOf(Format f) {
  switch (f) {
    case Format::Wav: return ".wav";
    case Format::Midi: return ".mid";
    case Format::Ringtone: return ".txt";
    case Format::Melody:
    case Format::Unknown: break;
  }
  return "";
}

}  // namespace

Format formatOfName(const std::string& name) {
  if (endsWith(name, ".snd")) return Format::Melody;
  if (endsWith(name, ".wav")) return Format::Wav;
  if (endsWith(name, ".mid") || endsWith(name, ".midi")) return Format::Midi;
  if (endsWith(name, ".txt") || endsWith(name, ".rtttl")) return Format::Ringtone;
  return Format::Unknown;
}

std::string melodyName(const std::string& fileName) {
  std::string name = withoutFolder(fileName);
  if (endsWith(name, ".snd")) name.resize(name.size() - 4);
  // The prefix must match in exact case, unlike the ending; sizeof counts the closing zero, hence
  // the - 1.
  if (name.rfind(melody::kFilePrefix, 0) == 0) name.erase(0, sizeof melody::kFilePrefix - 1);
  return name;
}

std::string importedName(const std::string& input) {
  std::string name = stem(input);
  for (char& ch : name) ch = upper(ch);
  return name;
}

// Callers tell failure by why, which is left untouched on success.
std::string defaultOutput(const Converter& c, const Job& job, std::string& why) {
  const std::string shown = kt::shownText(job.in);
  if (job.in == kStandardStream) {
    why = "- (standard input) needs an output name, or - for standard output";
    return "";
  }
  if (job.from == Format::Melody && job.to == Format::Unknown) {
    why = shown + ": a melody converts to a WAV, MIDI or ringtone file: -t wav, -t mid or -t txt says which";
    return "";
  }
  const std::string name = job.from == Format::Melody ? melodyName(job.in) : importedName(job.in);
  // An unknown target means a melody here, since melodies without -t were refused above.
  // "in/song.mid" with -t wav gives "song.wav", keeping its case; "KTSONG.SND" with -t mid gives
  // "SONG.mid".
  const std::string made = job.to == Format::Unknown || job.to == Format::Melody
                               ? melody::melodyFileName(name)
                               : (job.from == Format::Melody ? name : stem(job.in)) + endingOf(job.to);
  return c.folder.empty() ? made : c.folder + (c.folder.back() == '/' ? "" : "/") + made;
}

std::string tuneditHint(const std::string& melodyFile) {
  const std::string base = withoutFolder(melodyFile);
  std::string part = base;
  if (endsWith(part, ".snd")) part.resize(part.size() - 4);
  // KT is dropped in any case here, but the comparison below is exact, so a name that differs only
  // in case still gets the hint.
  if (part.size() >= 2 && lower(part[0]) == 'k' && lower(part[1]) == 't') part.erase(0, 2);
  if (melody::melodyFileName(part) == base) return "";
  return kt::shownText(melodyFile) + ": tunedit opens melodies named KTNAME.SND (tunedit " + kt::shownText(part) +
         " opens " + kt::shownText(melody::melodyFileName(part)) + ", not this file)";
}

}  // namespace convert
