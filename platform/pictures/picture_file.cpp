// Picture files: a PNG read into a bitmap of the 16 colours, and a bitmap
// written as a 4-bit indexed PNG, atomically. The PNG coding is the build's
// (png_codec.h); the checks before it and the colours after it are shared.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/pictures/png_check.h"
#include "platform/pictures/png_codec.h"
#include "platform/platform.h"
#include "platform/raster/ega_palette.h"

namespace kt {

namespace {

constexpr size_t kHeader = 4;  // a bitmap's width and height

size_t rowBytes(int width) { return (static_cast<size_t>(width) + 1) / 2; }

IoError failed(int code, const std::string& name, const std::string& why) {
  return {code, shownText(name) + ": " + why};
}

// The whole file, or why not.
IoError readWhole(const std::string& name, std::vector<uint8_t>& bytes, bool& missing) {
  // Without waiting, so that a FIFO can't hang the start.
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int e = errno;
    missing = e == ENOENT;
    return failed(e, name, std::strerror(e));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return failed(EINVAL, name, "not a file");
  }
  bytes.clear();
  uint8_t buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int e = errno;
      ::close(fd);
      return failed(e, name, std::string("can't be read: ") + std::strerror(e));
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buf, buf + n);
  }
  ::close(fd);
  return {};
}

// The nearest of the 16 colours, the lower number on a tie.
uint8_t nearestColour(int r, int g, int b) {
  int best = 0, bestDistance = 1 << 30;
  for (int i = 0; i < 16; ++i) {
    const int dr = r - kEgaPalette[i][0], dg = g - kEgaPalette[i][1], db = b - kEgaPalette[i][2];
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return static_cast<uint8_t>(best);
}

// nearestColour for a picture's pixels: a picture has few colours, or long
// runs of one, so each colour's answer is kept in a small table.
class ColourCache {
 public:
  uint8_t nearest(int r, int g, int b) {
    const uint32_t rgb = static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
    Entry& e = entries_[(rgb * 2654435761u) >> 20];
    if (e.rgb != rgb) e = {rgb, nearestColour(r, g, b)};
    return e.index;
  }

 private:
  struct Entry {
    uint32_t rgb = 0xFFFFFFFF;  // no colour
    uint8_t index = 0;
  };
  std::vector<Entry> entries_ = std::vector<Entry>(4096);
};

// A sample seen over black.
int overBlack(int value, int alpha) { return (value * alpha + 127) / 255; }

}  // namespace

PictureRead openPicture(const std::string& name, int width, int height, std::vector<uint8_t>& bitmap) {
  PictureRead result;
  std::vector<uint8_t> file;
  if (IoError e = readWhole(name, file, result.missing)) {
    if (!result.missing) result.error = e;
    return result;
  }
  const PngCheck check = checkPng(file);
  switch (check.verdict) {
    case PngVerdict::kGood: break;
    case PngVerdict::kNotPng: result.error = failed(EINVAL, name, "not a PNG picture"); return result;
    case PngVerdict::kDamaged:
      result.error = failed(EINVAL, name, "a damaged PNG picture: " + check.why);
      return result;
    case PngVerdict::kTooLarge:
      result.error = failed(EFBIG, name,
                            "too large to open: " + check.why + ", and a picture may have at most " +
                                std::to_string(kMaxPicturePixels) + " (4096 x 4096)");
      return result;
  }
  RgbaPart part;
  std::string why;
  if (!decodePngPart(file, width, height, part, why)) {
    result.error = failed(EINVAL, name, "a damaged PNG picture: " + why);
    return result;
  }
  const size_t stride = rowBytes(width);
  bitmap.assign(kHeader + stride * static_cast<size_t>(height), 0);
  bitmap[0] = static_cast<uint8_t>(width & 0xFF);
  bitmap[1] = static_cast<uint8_t>(width >> 8);
  bitmap[2] = static_cast<uint8_t>(height & 0xFF);
  bitmap[3] = static_cast<uint8_t>(height >> 8);
  ColourCache colours;
  for (int y = 0; y < part.height; ++y) {
    uint8_t* row = &bitmap[kHeader + stride * static_cast<size_t>(y)];
    const uint8_t* in = &part.rgba[static_cast<size_t>(y) * part.width * 4];
    for (int x = 0; x < part.width; ++x, in += 4) {
      const uint8_t c = colours.nearest(overBlack(in[0], in[3]), overBlack(in[1], in[3]), overBlack(in[2], in[3]));
      row[x / 2] |= static_cast<uint8_t>(c << (x % 2 == 0 ? 4 : 0));
    }
  }
  return result;
}

IoError savePicture(const std::string& name, std::span<const uint8_t> bitmap) {
  if (bitmap.size() < kHeader) return failed(EINVAL, name, "no picture to write");
  const IndexedRows image{bitmap.data() + kHeader, bitmap[0] | bitmap[1] << 8, bitmap[2] | bitmap[3] << 8};
  if (bitmap.size() < kHeader + rowBytes(image.width) * static_cast<size_t>(image.height))
    return failed(EINVAL, name, "the picture is cut short");
  std::string png, why;
  if (!encodeIndexedPng(image, png, why)) return failed(ENOMEM, name, why);
  RecordWriter file;
  if (IoError e = createRecordFile(name, file)) return e;
  if (IoError e = writeRecord(file, {reinterpret_cast<const uint8_t*>(png.data()), png.size()})) return e;
  return commitRecordFile(file);
}

}  // namespace kt
