/*
 * Appends lines to a log file through one shared handle. While no file is open, the write, flush
 * and close calls return at once, so callers needn't check first.
 */
#include "platform/sound/sound_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kt {

namespace {
FILE* g_log = nullptr;
}

bool openSoundLog(const std::string& path, std::string& error) {
  // Append mode keeps the lines of earlier runs.
  g_log = std::fopen(path.c_str(), "ae");
  if (!g_log) {
    error = "KT_SOUND_LOG: can't write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void soundLogLine(std::string_view line) {
  if (!g_log) return;
  std::fwrite(line.data(), 1, line.size(), g_log);
  std::fputc('\n', g_log);
}

void flushSoundLog() {
  if (g_log) std::fflush(g_log);
}

void closeSoundLog() {
  if (!g_log) return;
  std::fclose(g_log);
  g_log = nullptr;
}

}  // namespace kt
