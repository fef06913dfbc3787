// Screen pictures in the browser build, which has no libpng.
#include <cstdio>

#include "platform/backends/browser/png_stored.h"
#include "platform/png_writer.h"

namespace kt {

bool writeScreenPng(const std::string& path, const uint8_t* pixels, std::string& error) {
  const std::string png = encodeScreenPngStored(pixels);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "can't create the file";
    return false;
  }
  const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  if (std::fclose(f) != 0 || !ok) {
    error = "can't write the file";
    return false;
  }
  return true;
}

}  // namespace kt
