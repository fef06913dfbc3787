// What a PNG file must be before a decoder sees it: its chunks whole, with
// good checksums and in the order the format sets, of kinds that both builds'
// decoders read alike, and of a size worth decoding. Both builds check alike,
// so a file is refused (or opened) in the window and in the page the same way.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kt {

// The largest picture opened: 4096 x 4096 pixels, or any other shape of as
// many, at most kMaxPictureWidth of them in a row, whose pixels take at most
// kMaxPixelBytes as the file stores them (its rows inflated, each with its
// filter byte: those of a 4096 x 4096 picture of 8-bit RGB). A decoder holds a
// few rows at a time, the browser's all of them.
constexpr int64_t kMaxPicturePixels = int64_t{4096} * 4096;
constexpr int64_t kMaxPictureWidth = 65536;
constexpr int64_t kMaxPixelBytes = int64_t{4096} * (1 + 4096 * 3);
// The largest picture file read: such pixels stored without compression,
// with room for the chunks around them. A larger file is refused from its
// size, before it is read.
constexpr int64_t kMaxPictureFileBytes = int64_t{50} << 20;

// The eight bytes every PNG file begins with.
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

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

// The bytes of a picture's pixels as its file stores them: its rows (each
// interlacing pass's, for an interlaced picture) inflated, each with its
// filter byte. A stream that inflates to more is damaged.
int64_t pngPixelBytes(const PngHeader& h);

// The header of a file that checkPng accepted.
PngHeader pngHeaderOf(std::span<const uint8_t> checkedFile);

// The data of each IDAT chunk of a file that checkPng accepted, in order:
// together, the pixels' zlib stream.
std::vector<std::span<const uint8_t>> pngPixelChunks(std::span<const uint8_t> checkedFile);

// The words of a decoder's refusal of a stream that inflates to more than
// the picture's rows.
constexpr const char* kPixelsRunOn = "its pixels run on past its rows";

// CRC-32 of the PNG format (and zlib's).
uint32_t pngCrc(std::span<const uint8_t> bytes, uint32_t crc = 0);

// A PNG file's 32-bit number (a chunk's length, a size), high byte first.
uint32_t pngBig32(const uint8_t* p);

}  // namespace kt
