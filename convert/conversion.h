// ktsuite-convert: a melody file to WAV or MIDI, a MIDI file or ringtone
// text to a melody file, the formats told by the names' endings.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace convert {

enum class Format { Unknown, Melody, Wav, Midi, Ringtone };

// By the name's ending, in any case: .SND, .wav, .mid or .midi, .txt or .rtttl.
Format formatOfName(const std::string& name);

// The largest input taken: far above any melody, MIDI file or ringtone.
constexpr size_t kMaxInputBytes = 16u << 20;

// The program's one record.
struct Converter {
  std::string in, out;
  int track = 0;  // --track N; 0: every track
  std::vector<uint8_t> input;
};

// Takes the command line (after kt::startToolPlatform) into c; "" or what
// is wrong with it.
std::string takeArguments(Converter& c);

// Reads, converts and writes; returns the exit status: 0 done, 1 the output
// could not be written, 2 bad input. Each failure is one line on standard
// error, and the output is then left as it was.
int runConverter(Converter& c);

// The melody's own name: the file name without its folder, "KT" and ".SND".
std::string melodyName(const std::string& fileName);

}  // namespace convert
