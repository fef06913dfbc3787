/*
 * Writes 4-bit indexed PNG files and reads PNG files into RGBA pixels, with the stb libraries
 * compiled in as static functions. The encoder builds the chunks itself and leaves only the zlib
 * compression to stb; the decoder copies the file with a full-length palette and lets stb read
 * that copy. Both return false with error set when stb gives no result.
 */
#include "platform/backends/browser/png_stb.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "platform/ega_palette.h"
#include "platform/png_check.h"

namespace kt::stb {

namespace {

void putBig32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

uint32_t big32(const uint8_t* p) {
  // The casts come before the shifts: a byte of 0x80 or more shifted by 24 as a plain int would
  // not fit.
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         p[3];
}

void putChunk(std::string& out, const char* type, const std::string& data) {
  putBig32(out, static_cast<uint32_t>(data.size()));
  // The length field counts the data alone, but the CRC covers type and data, so it starts here,
  // past the four length bytes.
  const size_t typeAt = out.size();
  out.append(type, 4);
  out += data;
  putBig32(out, pngCrc({reinterpret_cast<const uint8_t*>(out.data()) + typeAt, out.size() - typeAt}));
}

// stb reads palette entries past the end of PLTE from memory it never set:
// the file it gets has the palette filled up to 256 entries with black, which
// is what libpng shows for an index past the palette.
std::vector<uint8_t> withFullPalette(std::span<const uint8_t> file) {
  // Nothing here checks bounds: the file must have its 8-byte signature, complete chunks and an
  // IEND, the only place where the loop stops.
  std::vector<uint8_t> out(file.begin(), file.begin() + 8);
  size_t at = 8;
  for (;;) {
    const uint32_t length = big32(&file[at]);
    const bool palette = std::memcmp(&file[at + 4], "PLTE", 4) == 0;
    const bool end = std::memcmp(&file[at + 4], "IEND", 4) == 0;
    if (!palette) {
      // 12 is the length, type and CRC around the data: an IHDR at 8 with 13 data bytes takes 25,
      // so the next chunk starts at 33.
      out.insert(out.end(), file.begin() + at, file.begin() + at + 12 + length);
    } else {
      std::string data(reinterpret_cast<const char*>(&file[at + 8]), length);
      data.resize(256 * 3, '\0');
      std::string chunk;
      putChunk(chunk, "PLTE", data);
      out.insert(out.end(), chunk.begin(), chunk.end());
    }
    at += 12 + length;
    if (end) return out;
  }
}

}  // namespace

bool encodeIndexedPng(const IndexedRows& image, std::string& png, std::string& error) {
  png = "\x89PNG\r\n\x1a\n";
  std::string header;
  putBig32(header, static_cast<uint32_t>(image.width));
  putBig32(header, static_cast<uint32_t>(image.height));
  header += std::string("\x04\x03\x00\x00\x00", 5);  // 4 bits, indexed, no interlace
  putChunk(png, "IHDR", header);
  std::string palette;
  for (const auto& c : kEgaPalette) palette.append(reinterpret_cast<const char*>(c), 3);
  putChunk(png, "PLTE", palette);
  // Two pixels share a byte and an odd width rounds up: 5 pixels take 3 bytes. image.rows must be
  // packed this way without gaps, as its rows are copied unchanged.
  const size_t stride = (static_cast<size_t>(image.width) + 1) / 2;
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(image.height) * (1 + stride));
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // no filter: on 4-bit indices the filters gain nothing
    const uint8_t* row = image.rows + stride * static_cast<size_t>(y);
    raw.insert(raw.end(), row, row + stride);
  }
  int length = 0;
  unsigned char* z = stbi_zlib_compress(raw.data(), static_cast<int>(raw.size()), &length, 8);
  if (!z) {
    error = "out of memory";
    return false;
  }
  putChunk(png, "IDAT", std::string(reinterpret_cast<const char*>(z), static_cast<size_t>(length)));
  STBIW_FREE(z);
  putChunk(png, "IEND", "");
  return true;
}

bool decodePngPart(std::span<const uint8_t> file, int maxWidth, int maxHeight, RgbaPart& out, std::string& error) {
  const std::vector<uint8_t> whole = withFullPalette(file);
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(whole.data(), static_cast<int>(whole.size()), &width, &height, &channels, 4);
  if (!pixels) {
    error = stbi_failure_reason();
    return false;
  }
  // Keeps the top left part: 1000x300 under limits of 640x480 gives 640x300. Rows are copied
  // singly because a decoded row is still width pixels long.
  out.width = std::min(width, maxWidth);
  out.height = std::min(height, maxHeight);
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y)
    std::memcpy(&out.rgba[static_cast<size_t>(y) * out.width * 4], pixels + static_cast<size_t>(y) * width * 4,
                static_cast<size_t>(out.width) * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace kt::stb
