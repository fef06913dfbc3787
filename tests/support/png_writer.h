// PNG files of every kind, written with libpng's own writer, for the tests of
// what the programs read.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kttest {

struct PngPicture {
  int width = 1, height = 1;
  int colourType = 2;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
  int bitDepth = 8;
  bool interlaced = false;
  // Every sample, row by row, each pixel's channels in order, at the bit
  // depth's range (a palette index for type 3).
  std::vector<uint16_t> samples;
  std::vector<std::array<uint8_t, 3>> palette;  // PLTE
  std::vector<uint8_t> paletteAlpha;            // tRNS of a palette picture
  std::vector<uint16_t> transparent;            // tRNS of a grey (1 value) or RGB (3) picture
  double gamma = 0;                             // gAMA when not 0
};

int channelsOf(int colourType);
// An 8-bit RGB picture of one grey value.
PngPicture greyPicture(int width, int height, uint16_t value);
// The file's bytes; a picture libpng refuses ends the test program.
std::string pngBytes(const PngPicture& pic);

// One chunk of a PNG file, its length and checksum around it, for files
// made by hand.
std::string pngChunk(const std::string& type, const std::string& data);
inline const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);

}  // namespace kttest
