/*
 * Decodes a PNG through libpng's simplified API into plain RGB, then turns each pixel into a
 * palette index by exact match. A failed read gives a Screen whose width is still 0.
 */
#include "support/png_reader.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace kttest {

// clang-format off
static const uint8_t kEga[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};

int egaIndex(uint8_t r, uint8_t g, uint8_t b) {
  for (int i = 0; i < 16; ++i)
    if (kEga[i][0] == r && kEga[i][1] == g && kEga[i][2] == b) return i;
  return 255;
}
// clang-format on

Screen readPng(const std::filesystem::path& path, std::string* error) {
  Screen s;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    if (error) *error = image.message;
    return s;
  }
  // The format must be set before PNG_IMAGE_SIZE, which works out the buffer size from it. RGB
  // means three bytes a pixel, whatever the file itself stores.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    if (error) *error = image.message;
    png_image_free(&image);
    return s;
  }
  s.width = static_cast<int>(image.width);
  s.height = static_cast<int>(image.height);
  s.pixels.resize(static_cast<size_t>(s.width) * s.height);
  // Pixel i starts at byte 3 * i, so pixel 2 is read from bytes 6, 7 and 8.
  for (size_t i = 0; i < s.pixels.size(); ++i)
    s.pixels[i] = static_cast<uint8_t>(egaIndex(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]));
  return s;
}

}  // namespace kttest
