// A melody file written byte by byte, as the tests' own independent word
// on the record layout: frequency and duration as 16-bit little-endian
// values, then two zero words.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace e2e {

struct Note {
  int frequency, duration;
};

inline void writeMelody(const std::filesystem::path& path, const std::vector<Note>& notes) {
  std::string bytes;
  for (const Note& n : notes)
    for (const int v : {n.frequency, n.duration, 0, 0}) {
      bytes += static_cast<char>(v & 0xff);
      bytes += static_cast<char>((v >> 8) & 0xff);
    }
  kttest::writeFile(path, bytes);
}

}  // namespace e2e
