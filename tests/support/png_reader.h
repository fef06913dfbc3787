// Reads a screen picture written by snap: (or any 640x480 PNG) back into
// palette indices 0..15, so that tests can check pixels by colour number.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kttest {

struct Screen {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // palette indices, row by row; 255 where an RGB matches no EGA colour
  int at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool ok() const { return width > 0; }
};

// Returns an empty Screen (ok() false) and sets error when the file can't be read.
Screen readPng(const std::filesystem::path& path, std::string* error = nullptr);

// The EGA palette index of an RGB colour, or 255.
int egaIndex(uint8_t r, uint8_t g, uint8_t b);

}  // namespace kttest
