// The fuzz targets' current directory: a fresh one of their own, on a memory
// file system where there is one, emptied between inputs so that no input
// sees the files of another.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzzing {

inline std::filesystem::path& scratchDirectory() {
  static std::filesystem::path dir;
  return dir;
}

inline void removeScratchDirectory() {
  std::error_code ec;
  std::filesystem::remove_all(scratchDirectory(), ec);
}

inline void enterScratchDirectory() {
  std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::filesystem::temp_directory_path().string();
  std::string pattern = base + "/ktfuzz.XXXXXX";
  if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) {
    std::perror("scratch directory");
    std::abort();
  }
  scratchDirectory() = pattern;
  std::atexit(removeScratchDirectory);
}

inline void emptyScratchDirectory() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(scratchDirectory(), ec))
    std::filesystem::remove_all(entry.path(), ec);
}

}  // namespace fuzzing
