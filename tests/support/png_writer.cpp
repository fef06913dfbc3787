/*
 * Encodes a described picture as the bytes of a PNG file in memory with libpng, and builds single
 * chunks by hand without it. pngBytes writes the header, then the optional palette, transparency
 * and gamma, packs the samples into rows at the picture's bit depth, and lets libpng pass its
 * output to a callback that grows a string. A libpng error ends the process, so a caller that gets
 * a string back has the whole file. pngChunk shares no state with that path and computes its own
 * checksum.
 */
#include "support/png_writer.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>

namespace kttest {

namespace {

// libpng requires that an error handler not return. Aborting meets that, so pngBytes needs no
// setjmp and no cleanup path.
[[noreturn]] void onError(png_structp, png_const_charp message) {
  std::fprintf(stderr, "pngBytes: libpng refused the picture: %s\n", message);
  std::abort();
}

void append(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// The bytes are already in the string. With a null flush function libpng would fall back on its
// default, which takes the io pointer for a FILE*.
void noFlush(png_structp) {}

}  // namespace

PngPicture greyPicture(int width, int height, uint16_t value) {
  PngPicture pic;
  pic.width = width;
  pic.height = height;
  pic.samples.assign(static_cast<size_t>(width) * height * 3, value);
  return pic;
}

int channelsOf(int colourType) {
  switch (colourType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
  }
}

std::string pngBytes(const PngPicture& pic) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, [](png_structp, png_const_charp) {});
  png_infop info = png_create_info_struct(png);
  std::string out;
  png_set_write_fn(png, &out, append, noFlush);
  png_set_benign_errors(png, 1);  // palette indices past the palette, which readers must take
  png_set_IHDR(png, info, pic.width, pic.height, pic.bitDepth, pic.colourType,
               pic.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  for (const auto& c : pic.palette) palette.push_back({c[0], c[1], c[2]});
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (!pic.paletteAlpha.empty())
    png_set_tRNS(png, info, pic.paletteAlpha.data(), static_cast<int>(pic.paletteAlpha.size()), nullptr);
  if (!pic.transparent.empty()) {
    png_color_16 t{};
    if (pic.transparent.size() == 1) t.gray = pic.transparent[0];
    else {
      t.red = pic.transparent[0];
      t.green = pic.transparent[1];
      t.blue = pic.transparent[2];
    }
    png_set_tRNS(png, info, nullptr, 0, &t);
  }
  if (pic.gamma != 0) png_set_gAMA(png, info, pic.gamma);
  png_write_info(png, info);
  const int channels = channelsOf(pic.colourType);
  const size_t rowBits = static_cast<size_t>(pic.width) * channels * pic.bitDepth;
  // Rows round up to whole bytes: 5 grey pixels at 1 bit take (5 + 7) / 8 = 1 byte. They must
  // start at zero, because shallow samples are ORed in.
  std::vector<std::vector<png_byte>> rows(pic.height, std::vector<png_byte>((rowBits + 7) / 8, 0));
  for (int y = 0; y < pic.height; ++y) {
    for (int i = 0; i < pic.width * channels; ++i) {
      const unsigned v = pic.samples[static_cast<size_t>(y) * pic.width * channels + i];
      png_byte* row = rows[y].data();
      if (pic.bitDepth == 16) {
        row[2 * i] = static_cast<png_byte>(v >> 8);
        row[2 * i + 1] = static_cast<png_byte>(v & 0xFF);
      } else if (pic.bitDepth == 8) {
        row[i] = static_cast<png_byte>(v);
      } else {
        // The leftmost sample goes in the highest bits. At depth 2, sample 1 starts at bit 2 and
        // shifts by 8 - 2 - 2 = 4, so a value of 3 becomes 0x30.
        const size_t bit = static_cast<size_t>(i) * pic.bitDepth;
        row[bit / 8] |= static_cast<png_byte>(v << (8 - pic.bitDepth - bit % 8));
      }
    }
  }
  std::vector<png_bytep> pointers;
  for (auto& r : rows) pointers.push_back(r.data());
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string pngChunk(const std::string& type, const std::string& data) {
  auto big32 = [](uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  // The checksum covers the type and the data, while the length counts the data alone: an empty
  // chunk has length 0 but still a checksum over its type.
  const std::string body = type + data;
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : body) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return big32(static_cast<uint32_t>(data.size())) + body + big32(c ^ 0xFFFFFFFFu);
}

}  // namespace kttest
