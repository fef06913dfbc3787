// ktsuite-convert: a melody file to WAV, MIDI or ringtone text, a MIDI file
// or ringtone text to a melody file (or through one to the others), the
// formats told by the names' endings or by -t.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "melody/import_line.h"

namespace convert {

enum class Format { Unknown, Melody, Wav, Midi, Ringtone };

// By the name's ending, in any case: .SND, .wav, .mid or .midi, .txt or .rtttl.
Format formatOfName(const std::string& name);

// The largest input taken: far above any melody, MIDI file or ringtone.
constexpr size_t kMaxInputBytes = 16u << 20;

// The name that stands for standard input or output.
inline const std::string kStandardStream = "-";

// The program's one record.
struct Converter {
  std::vector<std::string> inputs;
  std::string out;              // the output's name, "-", or "" for one named after the input
  std::string folder;           // where outputs named after their inputs go ("" the current folder)
  Format to = Format::Unknown;  // -t: the output's format, whatever its name
  melody::ImportOptions import;
  bool importOptions = false;     // one of --start, --trim, --transpose, --tempo was given
  std::vector<uint8_t> input;     // the bytes of the input in hand
  std::vector<std::string> made;  // the outputs written in this run
};

// Takes the command line (after kt::startToolPlatform) into c; "" or what
// is wrong with it.
std::string takeArguments(Converter& c);

// Reads, converts and writes each input; returns the exit status: 0 done,
// 1 the output could not be written, 2 bad input (of several inputs: 2 if
// any failed). Each failure is one line on standard error, and its output
// is then left as it was.
int runConverter(Converter& c);

// One input and what it becomes.
struct Job {
  std::string in, out;
  Format from = Format::Unknown, to = Format::Unknown;
};

// The melody's own name: the file name without its folder, "KT" and ".SND".
std::string melodyName(const std::string& fileName);

// The output a job gets when none is named: the input's name without its
// folder, with the other format's ending, in the folder; "" and why not.
std::string defaultOutput(const Converter& c, const Job& job, std::string& why);

// The name a melody made from the input gets by default: KT, the input's
// own name in capitals, .SND ("song.mid" gives "KTSONG.SND"), without the KT
// and .SND: "SONG".
std::string importedName(const std::string& input);

// "" when tunedit opens the melody file by a name; else the line that says
// how it would open one of that name.
std::string tuneditHint(const std::string& melodyFile);

}  // namespace convert
