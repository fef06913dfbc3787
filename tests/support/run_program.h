// Runs one of the built programs as a child process, headless or not, and
// collects what it did: exit status, standard output and standard error.
#pragma once
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kttest {

struct RunResult {
  int status = -1;  // exit status, or 128 + signal number
  bool timedOut = false;
  std::string out;
  std::string err;
};

// A signal sent to the program while it runs: once the file exists (at
// once when none is named; a name ending in "*" is any file that starts
// so), after the delay.
struct SignalPlan {
  int signal = 0;  // 0: none
  std::filesystem::path whenExists;
  std::chrono::microseconds after{0};
};

struct RunOptions {
  std::vector<std::string> args;           // without the program itself
  std::map<std::string, std::string> env;  // added to a clean environment
  std::string input;                       // standard input
  std::filesystem::path cwd;               // empty: the current directory
  bool headless = true;                    // sets KT_HEADLESS=1
  int timeoutSeconds = 60;
  SignalPlan signal;
};

// Path of a built program: "paint", "tunedit", "tuneplay", "ktsuite-convert" or a test helper
// given relative to the build directory ("tests/platform/probe").
std::filesystem::path programPath(const std::string& name);

RunResult run(const std::string& program, const RunOptions& options);

// A fresh, empty directory under the system's temporary directory, removed
// when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Reads from fd until a line end or the timeout; the line without its end,
// or "" when none came (an X server's -displayfd answer, say). Closes fd.
std::string readOneLine(int fd, int timeoutSeconds);

std::string readFile(const std::filesystem::path& path);
// The files in dir, sorted; none when dir does not exist.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& dir);
// The temporaries of writes not finished in dir (".NAME.XXXXXX.tmp").
std::vector<std::filesystem::path> temporariesIn(const std::filesystem::path& dir);
// The files in dir without the hidden ones: what a user sees of a recovery folder,
// whose files have their notes (".NAME.origin") beside them.
std::vector<std::filesystem::path> shownFilesIn(const std::filesystem::path& dir);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace kttest
