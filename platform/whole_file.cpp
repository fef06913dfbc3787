// A whole file read at once, for the programs that take a file of another
// kind than records (the converter's MIDI and ringtone text, paint's pictures).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/platform.h"

namespace kt {

namespace {

IoError failure(int code, const std::string& name, const std::string& why) { return {code, name + ": " + why}; }

IoError systemFailure(const std::string& name) {
  const int e = errno;
  return failure(e, name, std::strerror(e));
}

// Appends what is left of the file to bytes, up to the limit.
IoError readRest(int fd, const std::string& name, size_t maxBytes, std::vector<uint8_t>& bytes) {
  uint8_t chunk[65536];
  while (true) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return systemFailure(name);
    if (n == 0) return {};
    // A file that grows while it is read, or a device, is held to the limit too.
    if (bytes.size() + static_cast<size_t>(n) > maxBytes)
      return failure(EFBIG, name, "larger than " + std::to_string(maxBytes) + " bytes");
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
}

// The first bytes.size() + want bytes of the file, or fewer at its end.
IoError readStart(int fd, const std::string& name, size_t want, std::vector<uint8_t>& bytes) {
  uint8_t start[64];
  size_t got = 0;
  want = std::min(want, sizeof start);
  while (got < want) {
    const ssize_t n = ::read(fd, start + got, want - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return systemFailure(name);
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.insert(bytes.end(), start, start + got);
  return {};
}

IoError readOpened(int fd, const std::string& name, const WholeFileRules& rules, std::vector<uint8_t>& bytes) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return systemFailure(name);
  if (S_ISDIR(st.st_mode)) return failure(EISDIR, name, std::strerror(EISDIR));
  if (rules.plainFileOnly && !S_ISREG(st.st_mode)) return failure(EINVAL, name, "not a file");
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  // What the file must begin with is looked at before its size.
  if (!rules.beginning.empty()) {
    if (IoError e = readStart(fd, name, rules.beginning.size(), bytes)) return e;
    if (!std::equal(rules.beginning.begin(), rules.beginning.end(), bytes.begin(), bytes.end()))
      return failure(EILSEQ, name, "not of the kind wanted");
  }
  if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > rules.maxBytes)
    return failure(EFBIG, name, "larger than " + std::to_string(rules.maxBytes) + " bytes");
  // Room for the whole file at once: growing by doubling would need twice it.
  if (S_ISREG(st.st_mode)) bytes.reserve(static_cast<size_t>(st.st_size));
  return readRest(fd, name, rules.maxBytes, bytes);
}

}  // namespace

IoError readWholeFile(const std::string& name, const WholeFileRules& rules, std::vector<uint8_t>& bytes) {
  bytes.clear();
  // Without waiting, so that a FIFO with no writer can't hang the program.
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return systemFailure(name);
  const IoError e = readOpened(fd, name, rules, bytes);
  ::close(fd);
  if (e) bytes.clear();
  return e;
}

IoError readWholeFile(const std::string& name, size_t maxBytes, std::vector<uint8_t>& bytes) {
  WholeFileRules rules;
  rules.maxBytes = maxBytes;
  return readWholeFile(name, rules, bytes);
}

}  // namespace kt
