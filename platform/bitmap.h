// The bitmap of bgi::GetImage and bgi::PutImage, which the picture files and
// paint's picture and undo steps use too: 4 bytes of header, the width and
// the height as 16-bit little-endian numbers, then the rows from the top,
// each on whole bytes, two pixels to a byte with the left one in the high
// four bits (a PNG's 4-bit row). Whoever reads or writes one does it here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace kt::bitmap {

constexpr size_t kHeaderBytes = 4;

// The bytes of a row of width pixels (the last half byte of an odd row is padding, 0).
constexpr size_t rowBytes(int width) { return (static_cast<size_t>(width) + 1) / 2; }

// The bytes of a whole bitmap of that size.
constexpr size_t sizeOf(int width, int height) { return kHeaderBytes + rowBytes(width) * static_cast<size_t>(height); }

inline int width(std::span<const uint8_t> b) { return b[0] | b[1] << 8; }
inline int height(std::span<const uint8_t> b) { return b[2] | b[3] << 8; }

// Writes the header of a width x height bitmap (both 0..65535).
inline void setSize(std::span<uint8_t> b, int width, int height) {
  b[0] = static_cast<uint8_t>(width & 0xFF);
  b[1] = static_cast<uint8_t>(width >> 8);
  b[2] = static_cast<uint8_t>(height & 0xFF);
  b[3] = static_cast<uint8_t>(height >> 8);
}

// A black bitmap of that size.
inline std::vector<uint8_t> blank(int width, int height) {
  std::vector<uint8_t> b(sizeOf(width, height), 0);
  setSize(b, width, height);
  return b;
}

// Whether b holds at least its header and the rows it declares.
inline bool whole(std::span<const uint8_t> b) {
  return b.size() >= kHeaderBytes && b.size() >= sizeOf(width(b), height(b));
}

// Row y's bytes, to read and to write.
inline const uint8_t* row(std::span<const uint8_t> b, int y) {
  return b.data() + kHeaderBytes + rowBytes(width(b)) * static_cast<size_t>(y);
}
inline uint8_t* rowToWrite(std::span<uint8_t> b, int y) {
  return b.data() + kHeaderBytes + rowBytes(width(b)) * static_cast<size_t>(y);
}

// Pixel x of a row, 0..15.
inline int pixel(const uint8_t* row, int x) { return (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15; }
inline void setPixel(uint8_t* row, int x, int color) {
  const int shift = x % 2 == 0 ? 4 : 0;
  row[x / 2] = static_cast<uint8_t>((row[x / 2] & ~(15 << shift)) | (color & 15) << shift);
}

// Pixels first..last of a row copied to the same places of another.
inline void copyPixels(const uint8_t* from, uint8_t* to, int first, int last) {
  int x = first;
  if (x <= last && x % 2 == 1) {
    setPixel(to, x, pixel(from, x));
    ++x;
  }
  const int pairs = (last - x + 1) / 2;
  if (pairs > 0) std::memcpy(to + x / 2, from + x / 2, static_cast<size_t>(pairs));
  x += 2 * pairs;
  if (x == last) setPixel(to, x, pixel(from, x));
}

inline int pixelAt(std::span<const uint8_t> b, int x, int y) { return pixel(row(b, y), x); }
inline void setPixelAt(std::span<uint8_t> b, int x, int y, int color) { setPixel(rowToWrite(b, y), x, color); }

}  // namespace kt::bitmap
