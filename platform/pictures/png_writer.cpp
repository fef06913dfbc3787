#include "platform/pictures/png_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/pictures/png_codec.h"
#include "platform/raster/raster.h"

namespace kt {

bool writeScreenPng(const std::string& path, const uint8_t* pixels, std::string& error) {
  std::vector<uint8_t> rows(static_cast<size_t>(raster::kHeight) * raster::kWidth / 2);
  for (size_t i = 0; i < rows.size(); ++i)
    rows[i] = static_cast<uint8_t>((pixels[2 * i] & 15) << 4 | (pixels[2 * i + 1] & 15));
  std::string png;
  if (!encodeIndexedPng({rows.data(), raster::kWidth, raster::kHeight}, png, error)) return false;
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
