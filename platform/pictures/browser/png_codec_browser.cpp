// The browser build's PNG coder is stb's.
#include "platform/pictures/browser/png_stb.h"
#include "platform/pictures/png_codec.h"

namespace kt {

bool encodeIndexedPng(const IndexedRows& image, std::string& png, std::string& error) {
  return stb::encodeIndexedPng(image, png, error);
}

bool decodePngPart(std::span<const uint8_t> file, int maxWidth, int maxHeight, RgbaPart& out, std::string& error) {
  return stb::decodePngPart(file, maxWidth, maxHeight, out, error);
}

}  // namespace kt
