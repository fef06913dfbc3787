// In the page the screen's picture is a scratch copy in memory that the page
// takes at once for a download: it replaces no file of the user's, so it is
// written in place. (The atomic writer would bring the record files, and
// Asyncify's care of their flushes, into the player's download.)
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/pictures/png_writer.h"

namespace kt {

bool writeScreenPng(const std::string& path, const uint8_t* pixels, std::string& error) {
  std::string png;
  if (!encodeScreenPng(pixels, png, error)) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < png.size()) {
    const ssize_t n = ::write(fd, png.data() + done, png.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const int e = errno;
  if (::close(fd) != 0 || done < png.size()) {
    error = std::strerror(done < png.size() ? e : errno);
    return false;
  }
  return true;
}

}  // namespace kt
