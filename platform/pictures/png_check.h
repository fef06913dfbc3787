// What a PNG file must be before a decoder sees it: its chunks whole, with
// good checksums and in the order the format sets, of kinds that both builds'
// decoders read alike, and of a size worth decoding. Both builds check alike,
// so a file is refused (or opened) in the window and in the page the same way.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace kt {

// The largest picture opened: 4096 x 4096 pixels, or any other shape of as many.
constexpr int64_t kMaxPicturePixels = int64_t{4096} * 4096;

struct PngHeader {
  int64_t width = 0, height = 0;
  int bitDepth = 0, colourType = 0;
  bool interlaced = false;
  int paletteEntries = 0;  // in PLTE, 0 without one
};

enum class PngVerdict : uint8_t { kGood, kNotPng, kDamaged, kTooLarge };

struct PngCheck {
  PngVerdict verdict = PngVerdict::kGood;
  std::string why;  // for every verdict but kGood: what is wrong, in a few words
  PngHeader header;
};

PngCheck checkPng(std::span<const uint8_t> file);

// CRC-32 of the PNG format (and zlib's).
uint32_t pngCrc(std::span<const uint8_t> bytes, uint32_t crc = 0);

// A PNG file's 32-bit number (a chunk's length, a size), high byte first.
uint32_t pngBig32(const uint8_t* p);

}  // namespace kt
