/*
 * Encodes the screen's pixels, one byte each, as a 16-colour PNG without compressing them. The
 * rows are packed two pixels to a byte, wrapped in a zlib stream of stored blocks and framed as
 * chunks, each with its length in front and a checksum behind. The output is built in file order,
 * because a chunk's checksum is taken over bytes already appended.
 */
#include "platform/backends/browser/png_stored.h"

#include <array>

#include "platform/ega_palette.h"
#include "platform/raster.h"

namespace kt {

namespace {

uint32_t crc32(const std::string& bytes, size_t from) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = from; i < bytes.size(); ++i) c = table[(c ^ static_cast<uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void putBig32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void putChunk(std::string& out, const char* type, const std::string& data) {
  putBig32(out, static_cast<uint32_t>(data.size()));
  const size_t typeAt = out.size();
  out.append(type, 4);
  out += data;
  // The checksum covers the type and the data but not the length, so it starts at typeAt.
  putBig32(out, crc32(out, typeAt));
}

// The zlib stream of raw in stored blocks of at most 65535 bytes.
std::string storedZlib(const std::string& raw) {
  std::string z = "\x78\x01";
  size_t pos = 0;
  // 70000 bytes make a block of 65535 with flag 0, then one of 4465 with flag 1. Empty input still
  // gets one final block, as the test comes last.
  do {
    const size_t n = std::min<size_t>(65535, raw.size() - pos);
    const bool last = pos + n == raw.size();
    z += static_cast<char>(last ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z.append(raw, pos, n);
    pos += n;
  } while (pos < raw.size());
  uint32_t a = 1, b = 0;
  for (const char c : raw) {
    a = (a + static_cast<uint8_t>(c)) % 65521;
    b = (b + a) % 65521;
  }
  putBig32(z, (b << 16) | a);
  return z;
}

}  // namespace

std::string encodeScreenPngStored(const uint8_t* pixels) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  putBig32(header, raster::kWidth);
  putBig32(header, raster::kHeight);
  header += std::string("\x04\x03\x00\x00\x00", 5);  // 4 bits, indexed, no interlace
  putChunk(png, "IHDR", header);
  std::string palette;
  for (const auto& c : kEgaPalette) palette.append(reinterpret_cast<const char*>(c), 3);
  putChunk(png, "PLTE", palette);
  std::string raw;
  raw.reserve(static_cast<size_t>(raster::kHeight) * (1 + raster::kWidth / 2));
  for (int y = 0; y < raster::kHeight; ++y) {
    raw += '\0';  // no filter
    const uint8_t* row = pixels + static_cast<size_t>(y) * raster::kWidth;
    // The left pixel takes the high four bits: colours 1 and 14 make 0x1E. Reading x + 1 relies on
    // an even width.
    for (int x = 0; x < raster::kWidth; x += 2) raw += static_cast<char>(((row[x] & 15) << 4) | (row[x + 1] & 15));
  }
  putChunk(png, "IDAT", storedZlib(raw));
  putChunk(png, "IEND", "");
  return png;
}

}  // namespace kt
