// A whole file read at once, for the programs that take a file of another
// kind than records (the converter's MIDI and ringtone text).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"

namespace kt {

IoError readWholeFile(const std::string& name, size_t maxBytes, std::vector<uint8_t>& bytes) {
  bytes.clear();
  // Without waiting, so that a FIFO with no writer can't hang the program.
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {errno, name + ": " + std::strerror(errno)};
  struct stat st {};
  IoError e;
  if (::fstat(fd, &st) != 0) {
    e = {errno, name + ": " + std::strerror(errno)};
  } else if (S_ISDIR(st.st_mode)) {
    e = {EISDIR, name + ": " + std::strerror(EISDIR)};
  } else if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > maxBytes) {
    e = {EFBIG, name + ": larger than " + std::to_string(maxBytes) + " bytes"};
  } else {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    uint8_t chunk[65536];
    while (true) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        e = {errno, name + ": " + std::strerror(errno)};
        break;
      }
      if (n == 0) break;
      // A file that grows while it is read, or a device, is held to the limit too.
      if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
        e = {EFBIG, name + ": larger than " + std::to_string(maxBytes) + " bytes"};
        break;
      }
      bytes.insert(bytes.end(), chunk, chunk + n);
    }
  }
  ::close(fd);
  if (e) bytes.clear();
  return e;
}

}  // namespace kt
