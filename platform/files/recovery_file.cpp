// Names and folders of recovery files, where a program keeps what would
// otherwise be lost when it ends.
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/files/state_folder.h"
#include "platform/platform.h"
#include "platform/process/settings.h"

namespace kt {

namespace {

constexpr size_t kLongestName = 255;  // bytes of one file name on Linux file systems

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

}  // namespace

RecoveryFile newRecoveryFile(const std::string& stem, const std::string& extension) {
  std::string folder = settings().recoveryDir;
  if (folder.empty()) {
    if (settings().headless) return {};
    if (!defaultFolder(folder))
      return {"", {ENOENT, "no folder for recovery files: neither XDG_STATE_HOME nor HOME is set"}};
  }
  if (IoError e = makeFolder(folder)) return {"", e};
  // One file name, whatever the stem holds: no folders inside it, and short
  // enough for the stamp and a counter.
  std::string name = stem;
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  const std::string stamp = timeStamp();
  const size_t room = kLongestName - stamp.size() - extension.size() - 4;
  if (name.size() > room) name.resize(room);
  std::string path = folder + "/" + name + stamp + extension;
  for (int n = 2; fileExists(path) && n < 1000; ++n)
    path = folder + "/" + name + stamp + "-" + std::to_string(n) + extension;
  return {path, {}};
}

}  // namespace kt
