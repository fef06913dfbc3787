// The recovery files in the browser: the page lists and opens them itself
// (the files panel's Recuperadas), so a program there neither lists them,
// notes where they came from, nor opens one with --recover.
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

namespace kt {

void finishRecoveryFile(const RecoveryFile& file, const IoError& written, const std::string&, const FileStamp&) {
  if (!file.path.empty() && written) ::unlink(file.path.c_str());  // the name taken for it
}

std::vector<std::string> recoveryFiles(const std::string&) { return {}; }

RecoveredFile newestRecoveryFile(const std::string&) {
  RecoveredFile f;
  f.error = {ENOSYS, "the page opens its recovery files from its files panel"};
  return f;
}

void removeRecoveryFile(const std::string& path) { ::unlink(path.c_str()); }

void announceRecoveryFiles(const std::string&) {}

void answerRecoveryList(int, char**, const char*, const std::string&) {}

}  // namespace kt
