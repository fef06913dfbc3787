/*
 * Writes a screen of palette indices, one byte per pixel, as a colour-mapped PNG through libpng's
 * simplified API.
 */
#include "platform/png_writer.h"

#include <png.h>

#include "platform/ega_palette.h"
#include "platform/raster.h"

namespace kt {

bool writeScreenPng(const std::string& path, const uint8_t* pixels, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = raster::kWidth;
  image.height = raster::kHeight;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;
  if (!png_image_write_to_file(&image, path.c_str(), 0, pixels, raster::kWidth, kEgaPalette)) {
    // The message is an array inside image, so error takes its own copy.
    error = image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace kt
