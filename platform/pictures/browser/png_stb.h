// The browser's PNG coder, built from Debian's stb headers (libstb-dev), with
// no libpng: the writer puts the chunks together itself and compresses with
// stb's deflate; the reader is stb_image. Plain code, built natively too, so
// that the tests hold it to libpng's files and pixels.
#pragma once
#include <span>
#include <string>

#include "platform/pictures/png_codec.h"

namespace kt::stb {

bool encodeIndexedPng(const IndexedRows& image, std::string& png, std::string& error);
bool decodePngPart(std::span<const uint8_t> file, int maxWidth, int maxHeight, RgbaPart& out, std::string& error);

}  // namespace kt::stb
