#include "platform/png_writer.h"

#include <png.h>

#include "platform/raster.h"

namespace kt {

const uint8_t kEgaPalette[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};

bool writeScreenPng(const std::string& path, const uint8_t* pixels, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = raster::kWidth;
  image.height = raster::kHeight;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;
  if (!png_image_write_to_file(&image, path.c_str(), 0, pixels, raster::kWidth, kEgaPalette)) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace kt
