#include "platform/pictures/browser/png_stb.h"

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

#include "platform/pictures/png_check.h"
#include "platform/raster/ega_palette.h"

namespace kt::stb {

namespace {

void putBig32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void putChunk(std::string& out, const char* type, const std::string& data) {
  putBig32(out, static_cast<uint32_t>(data.size()));
  const size_t typeAt = out.size();
  out.append(type, 4);
  out += data;
  putBig32(out, pngCrc({reinterpret_cast<const uint8_t*>(out.data()) + typeAt, out.size() - typeAt}));
}

// The file as stb gets it. stb reads palette entries past the end of PLTE
// from memory it never set: the palette is filled up to 256 entries with
// black, which is what libpng shows for an index past the palette. And stb
// reads zeros past the end of the pixels' zlib stream where zlib finds it
// cut short: with padding bytes after it, a stream that stb needs to read
// past its end decodes differently (or not at all) from one without. The
// pixels come in one IDAT chunk: stb copies each chunk's data, and an empty
// one would be a copy from nowhere.
std::vector<uint8_t> forStb(std::span<const uint8_t> file, const std::vector<uint8_t>& stream,
                            const std::string& padding) {
  std::vector<uint8_t> out(file.begin(), file.begin() + 8);
  bool pixelsPut = false;
  size_t at = 8;
  for (;;) {
    const uint32_t length = pngBig32(&file[at]);
    const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
    if (type == "PLTE" || (type == "IDAT" && !pixelsPut)) {
      std::string data;
      if (type == "PLTE") {
        data.assign(reinterpret_cast<const char*>(&file[at + 8]), length);
        data.resize(256 * 3, '\0');
      } else {
        data.assign(reinterpret_cast<const char*>(stream.data()), stream.size());
        data += padding;
        pixelsPut = true;
      }
      std::string chunk;
      putChunk(chunk, type.c_str(), data);
      out.insert(out.end(), chunk.begin(), chunk.end());
    } else if (type != "IDAT") {
      out.insert(out.end(), file.begin() + at, file.begin() + at + 12 + length);
    }
    at += 12 + length;
    if (type == "IEND") return out;
  }
}

// The pixels' zlib stream, all IDAT chunks' data.
std::vector<uint8_t> pixelStream(std::span<const uint8_t> file) {
  std::vector<uint8_t> out;
  for (size_t at = 8; std::memcmp(&file[at + 4], "IEND", 4) != 0; at += 12 + pngBig32(&file[at])) {
    if (std::memcmp(&file[at + 4], "IDAT", 4) == 0)
      out.insert(out.end(), file.begin() + at + 8, file.begin() + at + 8 + pngBig32(&file[at]));
  }
  return out;
}

// The stream inflated no further than the picture's rows and one byte more,
// which stb's decoder is then never asked to go past.
enum class StreamLook : uint8_t { kWhole, kRunsOn, kNoChecksum, kBroken };

StreamLook lookAt(const std::vector<uint8_t>& stream, int64_t rowsBytes) {
  stbi__zbuf z{};
  z.zbuffer = const_cast<stbi_uc*>(stream.data());
  z.zbuffer_end = z.zbuffer + stream.size();
  std::vector<char> out(static_cast<size_t>(rowsBytes) + 1);
  if (!stbi__do_zlib(&z, out.data(), static_cast<int>(out.size()), 0, 1))
    return std::strcmp(stbi_failure_reason(), "output buffer limit") == 0 ? StreamLook::kRunsOn : StreamLook::kBroken;
  if (z.zout - z.zout_start > rowsBytes) return StreamLook::kRunsOn;
  // zlib reads the stream's own checksum after its last block, and a stream
  // that stops short of it is cut short: stb stops at the last block. The
  // bytes the last block ended in: those taken, less the bits not used.
  const size_t usedBits = static_cast<size_t>(z.zbuffer - stream.data()) * 8 - static_cast<size_t>(z.num_bits);
  return (usedBits + 7) / 8 + 4 <= stream.size() ? StreamLook::kWhole : StreamLook::kNoChecksum;
}

struct Decoded {
  int width = 0, height = 0;
  stbi_uc* pixels = nullptr;
  ~Decoded() { stbi_image_free(pixels); }
};

bool decode(const std::vector<uint8_t>& file, Decoded& d) {
  int channels = 0;
  d.pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &d.width, &d.height, &channels, 4);
  return d.pixels != nullptr;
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
  const std::vector<uint8_t> stream = pixelStream(file);
  const StreamLook look = lookAt(stream, pngPixelBytes(pngHeaderOf(file)));
  if (look == StreamLook::kRunsOn) {
    error = kPixelsRunOn;
    return false;
  }
  Decoded d, padded;
  if (!decode(forStb(file, stream, ""), d)) {
    error = stbi_failure_reason();
    return false;
  }
  const size_t size = static_cast<size_t>(d.width) * d.height * 4;
  if (look != StreamLook::kWhole || !decode(forStb(file, stream, std::string(8, '\xFF')), padded) ||
      std::memcmp(d.pixels, padded.pixels, size) != 0) {
    error = "its pixels are cut short";
    return false;
  }
  const int width = d.width, height = d.height;
  const stbi_uc* pixels = d.pixels;
  out.width = std::min(width, maxWidth);
  out.height = std::min(height, maxHeight);
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y)
    std::memcpy(&out.rgba[static_cast<size_t>(y) * out.width * 4], pixels + static_cast<size_t>(y) * width * 4,
                static_cast<size_t>(out.width) * 4);
  return true;
}

}  // namespace kt::stb
