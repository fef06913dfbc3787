// A whole file read at once, for the programs that take a file of another
// kind than records (the converter's MIDI and ringtone text), or standard
// input in its place.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

IoError readWholeFile(const std::string& name, size_t maxBytes, std::vector<uint8_t>& bytes) {
  bytes.clear();
  const std::string shown = shownText(name);
  // Without waiting, so that a FIFO with no writer can't hang the program.
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {errno, shown + ": " + std::strerror(errno)};
  struct stat st {};
  IoError e;
  if (::fstat(fd, &st) != 0) {
    e = {errno, shown + ": " + std::strerror(errno)};
  } else if (S_ISDIR(st.st_mode)) {
    e = {EISDIR, shown + ": " + std::strerror(EISDIR)};
  } else if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > maxBytes) {
    e = tooLarge(shown, maxBytes);
  } else {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // Room for all of it at once: growing by doubling would hold up to twice the file.
    if (S_ISREG(st.st_mode)) bytes.reserve(static_cast<size_t>(st.st_size));
    e = readAll(fd, shown, maxBytes, bytes);
  }
  ::close(fd);
  if (e) bytes.clear();
  return e;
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
