// Names and folders of recovery files, where a program keeps what would
// otherwise be lost when it ends.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/files/recovery_folder.h"
#include "platform/files/state_folder.h"
#include "platform/platform.h"
#include "platform/process/settings.h"

namespace kt {

namespace {

constexpr size_t kLongestName = 255;  // bytes of one file name on Linux file systems
constexpr int kMostSuffixes = 1000;

// The folder in window mode.
bool defaultFolder(std::string& folder) {
  const std::string state = stateFolder();
  if (state.empty()) return false;
  folder = state + "/recovered";
  return true;
}

// Makes the folder and those above it; new ones are the user's alone.
IoError makeFolder(const std::string& folder) {
  for (size_t at = 1; at <= folder.size(); ++at) {
    if (at < folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      const int e = errno;
      return {e, "can't make the recovery folder " + part + ": " + std::strerror(e)};
    }
  }
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return {ENOTDIR, "the recovery folder " + folder + " is not a folder"};
  return {};
}

// "-YYYYMMDD-HHMMSS", by hand: strftime would bring its locale's formats
// into the browser build.
std::string timeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const auto two = [](int v) {
    return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
  };
  return "-" + std::to_string(local.tm_year + 1900) + two(local.tm_mon + 1) + two(local.tm_mday) + "-" +
         two(local.tm_hour) + two(local.tm_min) + two(local.tm_sec);
}

// One file name, whatever the stem holds: no folders inside it, and short
// enough for the stamp and a counter.
std::string fileStem(const std::string& stem, size_t room) {
  std::string name = stem;
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  if (name.size() > room) name.resize(room);
  return name;
}

}  // namespace

RecoveryFolder recoveryFolder() {
  RecoveryFolder f;
  f.path = settings().recoveryDir;
  if (!f.path.empty()) return f;
  if (settings().headless) return f;
  if (!defaultFolder(f.path))
    f.error = {ENOENT, "no folder for recovery files: neither XDG_STATE_HOME nor HOME is set"};
  return f;
}

// The name is taken at once, by making the file exclusively: of two
// programs that end in the same second, each gets its own. The content is
// then written over it as any file is replaced.
RecoveryFile newRecoveryFile(const std::string& stem, const std::string& extension) {
  const RecoveryFolder folder = recoveryFolder();
  if (folder.error || folder.path.empty()) return {"", folder.error};
  if (IoError e = makeFolder(folder.path)) return {"", e};
  const std::string stamp = timeStamp();
  const std::string start = folder.path + "/" + fileStem(stem, kLongestName - stamp.size() - extension.size() - 4);
  for (int n = 1; n <= kMostSuffixes; ++n) {
    const std::string path = start + stamp + (n == 1 ? "" : "-" + std::to_string(n)) + extension;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return {path, {}};
    }
    if (errno != EEXIST) {
      const int e = errno;
      return {"", {e, "can't make a recovery file in " + folder.path + ": " + std::strerror(e)}};
    }
  }
  return {"", {EEXIST, "no free recovery file name in " + folder.path + " for " + stem}};
}

}  // namespace kt
