// The browser's PNG encoder gives the pixels that libpng reads back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/backends/browser/png_stored.h"
#include "support/png_reader.h"

// Takes 640x480 pixels, one byte each with values 0 to 15, through the encoder, a temporary file
// and readPng, and expects the same bytes back. The process number in the file name keeps tests
// running side by side apart.
TEST(PngStored, LibpngReadsBackEveryPixel) {
  std::vector<uint8_t> pixels(640 * 480);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i * 7 + i / 640 * 3) % 16);
  const std::string png = kt::encodeScreenPngStored(pixels.data());
  const auto path = std::filesystem::temp_directory_path() / ("png_stored_" + std::to_string(::getpid()) + ".png");
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(png.data(), 1, png.size(), f), png.size());
  std::fclose(f);
  std::string error;
  const kttest::Screen s = kttest::readPng(path, &error);
  // Removed before the checks, as a failing ASSERT would return and leave the file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(s.ok()) << error;
  ASSERT_EQ(s.width, 640);
  ASSERT_EQ(s.height, 480);
  EXPECT_EQ(s.pixels, pixels);
}
