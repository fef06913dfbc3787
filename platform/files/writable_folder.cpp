// Whether a file could be made under a name: its folder is there and can be
// written, looked at before a program counts on it.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"

namespace kt {

IoError checkFolderOf(const std::string& name) {
  const size_t slash = name.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
  const std::string shown = slash == std::string::npos ? "the current folder" : "the folder " + shownText(folder);
  const std::string named = shownText(name);
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) {
    const int e = errno;
    return {e, named + ": " + shown + (e == ENOENT ? " does not exist" : std::string(": ") + std::strerror(e))};
  }
  if (!S_ISDIR(st.st_mode)) return {ENOTDIR, named + ": " + shownText(folder) + " is not a folder"};
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    const int e = errno;
    return {e, named + ": " + shown + " can't be written (" + std::strerror(e) + ")"};
  }
  return {};
}

}  // namespace kt
