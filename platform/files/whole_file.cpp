// A whole file read at once, for the programs that take a file of another
// kind than records (the converter's MIDI and ringtone text, paint's
// pictures), or standard input in its place.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/platform.h"

namespace kt {

namespace {

IoError tooLarge(const std::string& shown, size_t maxBytes) {
  return {EFBIG, shown + ": larger than " + std::to_string(maxBytes) + " bytes"};
}

// Reads fd to its end, held to maxBytes however it grows.
IoError readAll(int fd, const std::string& shown, size_t maxBytes, std::vector<uint8_t>& bytes) {
  uint8_t chunk[65536];
  while (true) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {errno, shown + ": " + std::strerror(errno)};
    if (n == 0) return {};
    if (bytes.size() + static_cast<size_t>(n) > maxBytes) return tooLarge(shown, maxBytes);
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
}

// The first want (at most 64) bytes of the file, or fewer at its end, after bytes.
IoError readStart(int fd, const std::string& shown, size_t want, std::vector<uint8_t>& bytes) {
  uint8_t start[64];
  size_t got = 0;
  want = std::min(want, sizeof start);
  while (got < want) {
    const ssize_t n = ::read(fd, start + got, want - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {errno, shown + ": " + std::strerror(errno)};
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.insert(bytes.end(), start, start + got);
  return {};
}

IoError readOpened(int fd, const std::string& shown, const WholeFileRules& rules, std::vector<uint8_t>& bytes) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return {errno, shown + ": " + std::strerror(errno)};
  if (S_ISDIR(st.st_mode)) return {EISDIR, shown + ": " + std::strerror(EISDIR)};
  if (rules.plainFileOnly && !S_ISREG(st.st_mode)) return {EINVAL, shown + ": not a file"};
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  // What the file must begin with is looked at before its size.
  if (!rules.beginning.empty()) {
    if (IoError e = readStart(fd, shown, rules.beginning.size(), bytes)) return e;
    if (!std::equal(rules.beginning.begin(), rules.beginning.end(), bytes.begin(), bytes.end()))
      return {EILSEQ, shown + ": not of the kind wanted"};
  }
  if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > rules.maxBytes) return tooLarge(shown, rules.maxBytes);
  // Room for all of it at once: growing by doubling would hold up to twice the file.
  if (S_ISREG(st.st_mode)) bytes.reserve(static_cast<size_t>(st.st_size));
  return readAll(fd, shown, rules.maxBytes, bytes);
}

}  // namespace

IoError readWholeFile(const std::string& name, const WholeFileRules& rules, std::vector<uint8_t>& bytes) {
  bytes.clear();
  const std::string shown = shownText(name);
  // Without waiting, so that a FIFO with no writer can't hang the program.
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {errno, shown + ": " + std::strerror(errno)};
  const IoError e = readOpened(fd, shown, rules, bytes);
  ::close(fd);
  if (e) bytes.clear();
  return e;
}

IoError readWholeFile(const std::string& name, size_t maxBytes, std::vector<uint8_t>& bytes) {
  WholeFileRules rules;
  rules.maxBytes = maxBytes;
  return readWholeFile(name, rules, bytes);
}

IoError readStandardInput(size_t maxBytes, std::vector<uint8_t>& bytes) {
  bytes.clear();
  struct stat st {};
  if (::fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= maxBytes)
    bytes.reserve(static_cast<size_t>(st.st_size));
  IoError e = readAll(STDIN_FILENO, "standard input", maxBytes, bytes);
  if (e) bytes.clear();
  return e;
}

bool isFolder(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace kt
