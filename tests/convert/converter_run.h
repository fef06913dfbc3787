// Runs of ktsuite-convert in a folder of the test's own, and the bytes the
// tests hand it: melody records, MIDI files, the demo.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "midi_bytes.h"
#include "support/run_program.h"

namespace convertrun {

namespace fs = std::filesystem;
using midibytes::Track;

inline std::string demo() { return kttest::readFile(fs::path(KT_SOURCE_DIR) / "examples" / "KTDEMO.SND"); }

inline std::string text(const midibytes::Bytes& b) { return std::string(b.begin(), b.end()); }

// One melody record: Hz, ms and the two rows.
inline std::string record(int hz, int ms, int fRow = 0, int dRow = 0) {
  std::string r;
  for (const int v : {hz, ms, fRow, dRow}) {
    r += static_cast<char>(v & 0xFF);
    r += static_cast<char>((v >> 8) & 0xFF);
  }
  return r;
}

inline kttest::RunResult convert(const fs::path& dir, std::vector<std::string> args,
                                 std::map<std::string, std::string> env = {}, std::string input = "") {
  kttest::RunOptions o;
  o.args = std::move(args);
  o.cwd = dir;
  o.env = std::move(env);
  o.input = std::move(input);
  return kttest::run("ktsuite-convert", o);
}

// The files of a folder and their bytes.
inline std::map<std::string, std::string> filesIn(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir))
    files[e.path().filename().string()] = fs::is_directory(e.path()) ? "a folder" : kttest::readFile(e.path());
  return files;
}

}  // namespace convertrun
