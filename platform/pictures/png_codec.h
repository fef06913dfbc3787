// The PNG coder of this build: libpng on the desktop, stb in the browser
// (platform/backends/browser/png_stb.h). Both write the same kind of file and
// read a file that checkPng accepted to the same pixels.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kt {

// Rows of 4-bit palette indices, two pixels to a byte with the left one in
// the high four bits, each row on whole bytes: bgi's bitmap rows.
struct IndexedRows {
  const uint8_t* rows = nullptr;
  int width = 0, height = 0;
};

// A PNG of those rows, 4-bit indexed with the 16 EGA colours as its palette,
// compressed. Returns false with the reason (out of memory, say).
bool encodeIndexedPng(const IndexedRows& image, std::string& png, std::string& error);

// The top-left part of a picture, at most maxWidth x maxHeight, as 8-bit
// red, green, blue and alpha (16-bit samples keep their high byte; grey
// becomes three equal samples; a transparent colour or palette entry has
// its alpha; no gamma or colour profile is applied).
struct RgbaPart {
  int width = 0, height = 0;  // the part's size
  std::vector<uint8_t> rgba;  // 4 bytes a pixel, row by row
};
bool decodePngPart(std::span<const uint8_t> file, int maxWidth, int maxHeight, RgbaPart& out, std::string& error);

}  // namespace kt
