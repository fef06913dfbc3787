#include "platform/pictures/png_check.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace kt {

namespace {

unsigned big16(const uint8_t* p) { return static_cast<unsigned>(p[0]) << 8 | p[1]; }

bool isLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool depthFits(int colourType, int depth) {
  switch (colourType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
    default: return false;
  }
}

PngCheck damaged(const std::string& why) { return {PngVerdict::kDamaged, why, {}}; }

// Samples a pixel of each colour type (0 grey, 2 RGB, 3 palette, 4 grey and
// alpha, 6 RGBA) has; the header's check lets no other type through.
constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};

// Adam7's passes: the first column and row of each, and the steps between.
constexpr int kPassX[7] = {0, 4, 0, 2, 0, 1, 0}, kPassDx[7] = {8, 8, 4, 4, 2, 2, 1};
constexpr int kPassY[7] = {0, 0, 4, 0, 2, 0, 1}, kPassDy[7] = {8, 8, 8, 4, 4, 2, 2};

// Bytes of rows of width pixels, height of them, each with its filter byte.
int64_t rowsBytes(const PngHeader& h, int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) return 0;
  const int64_t bits = width * kChannels[h.colourType] * h.bitDepth;
  return height * (1 + (bits + 7) / 8);
}

std::string sizeText(int64_t width, int64_t height) { return std::to_string(width) + " x " + std::to_string(height); }

// The header's limits: the picture's pixels, its row, the bytes of its pixels.
PngCheck tooLarge(const PngHeader& h) {
  std::string why;
  if (h.width * h.height > kMaxPicturePixels)
    why = "it is " + sizeText(h.width, h.height) + " pixels, and a picture may have at most " +
          std::to_string(kMaxPicturePixels) + " (4096 x 4096)";
  else if (h.width > kMaxPictureWidth)
    why = "it is " + std::to_string(h.width) + " pixels wide, and a picture may be at most " +
          std::to_string(kMaxPictureWidth);
  else if (pngPixelBytes(h) > kMaxPixelBytes)
    why = "its pixels take " + std::to_string(pngPixelBytes(h)) + " bytes, and a picture's may take at most " +
          std::to_string(kMaxPixelBytes) + " (4096 x 4096 in 8-bit RGB)";
  return {why.empty() ? PngVerdict::kGood : PngVerdict::kTooLarge, why, h};
}

}  // namespace

uint32_t pngBig32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         p[3];
}

uint32_t pngCrc(std::span<const uint8_t> bytes, uint32_t crc) {
  // Eight tables, so that eight bytes are taken a step (a picture of tens
  // of MB is checked in milliseconds): table k holds the remainder of a byte
  // followed by k zero bytes.
  // They are made at the first call: the polynomial is read as a volatile,
  // so that no compiler works them out into 8 KB of the download.
  using Tables = std::array<std::array<uint32_t, 256>, 8>;
  static const Tables table = [] {
    static volatile uint32_t polynomial = 0xEDB88320u;
    const uint32_t p = polynomial;
    Tables t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? p ^ (c >> 1) : c >> 1;
      t[0][n] = c;
    }
    for (uint32_t n = 0; n < 256; ++n)
      for (int k = 1; k < 8; ++k) t[k][n] = t[0][t[k - 1][n] & 0xFF] ^ (t[k - 1][n] >> 8);
    return t;
  }();
  uint32_t c = crc ^ 0xFFFFFFFFu;
  const uint8_t* p = bytes.data();
  size_t n = bytes.size();
  for (; n >= 8; n -= 8, p += 8) {
    const uint32_t lo = c ^ (static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                             static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
    c = table[7][lo & 0xFF] ^ table[6][(lo >> 8) & 0xFF] ^ table[5][(lo >> 16) & 0xFF] ^ table[4][lo >> 24] ^
        table[3][p[4]] ^ table[2][p[5]] ^ table[1][p[6]] ^ table[0][p[7]];
  }
  for (; n > 0; --n, ++p) c = table[0][(c ^ *p) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

namespace {

// What the chunks read so far have said.
struct Chunks {
  PngHeader h;
  bool sawHeader = false, sawTransparency = false, sawEnd = false;
  int idat = 0;  // 0 none yet, 1 in the run of IDAT chunks, 2 after it
  uint8_t zlibHead[2] = {};
  size_t zlibHeadBytes = 0;
};

struct Chunk {
  std::string name;
  std::span<const uint8_t> data;
};

// The chunk at `at`, whole (its name four letters, its data and checksum
// within the file and right); "" and `at` past it, or what is wrong.
std::string nextChunk(std::span<const uint8_t> file, size_t& at, Chunk& c) {
  if (file.size() - at < 12) return "it ends before its last chunk";
  const uint32_t length = pngBig32(&file[at]);
  const uint8_t* type = &file[at + 4];
  c.name.assign(reinterpret_cast<const char*>(type), 4);
  if (!isLetter(type[0]) || !isLetter(type[1]) || !isLetter(type[2]) || !isLetter(type[3]))
    return "a chunk's name is not four letters";
  if (length > 0x7FFFFFFFu || file.size() - at - 12 < length) return "chunk " + c.name + " runs past the end";
  c.data = file.subspan(at + 8, length);
  if (pngCrc(file.subspan(at + 4, length + 4)) != pngBig32(&file[at + 8 + length]))
    return "chunk " + c.name + " fails its checksum";
  at += 12 + length;
  return "";
}

std::string checkHeader(std::span<const uint8_t> data, Chunks& s) {
  if (s.sawHeader) return "it has two headers";
  s.sawHeader = true;
  if (data.size() != 13) return "its header is not 13 bytes";
  PngHeader& h = s.h;
  h.width = pngBig32(&data[0]);
  h.height = pngBig32(&data[4]);
  h.bitDepth = data[8];
  h.colourType = data[9];
  if (h.width == 0 || h.height == 0 || h.width > 0x7FFFFFFF || h.height > 0x7FFFFFFF)
    return "its size is " + std::to_string(h.width) + " x " + std::to_string(h.height);
  if (!depthFits(h.colourType, h.bitDepth)) return "its colour type and bit depth don't go together";
  if (data[10] != 0 || data[11] != 0 || data[12] > 1) return "its header names an unknown method";
  h.interlaced = data[12] == 1;
  return "";
}

std::string checkPalette(std::span<const uint8_t> data, Chunks& s) {
  PngHeader& h = s.h;
  if (h.paletteEntries > 0) return "it has two palettes";
  if (s.idat != 0) return "its palette comes after the pixels";
  if (data.empty() || data.size() % 3 != 0 || data.size() > 256 * 3) return "its palette is not 1 to 256 colours";
  h.paletteEntries = static_cast<int>(data.size() / 3);
  if (h.colourType == 3 && h.paletteEntries > (1 << h.bitDepth)) return "its palette has too many colours";
  return "";
}

std::string checkTransparency(std::span<const uint8_t> data, Chunks& s) {
  const PngHeader& h = s.h;
  if (s.sawTransparency) return "it has two transparency chunks";
  s.sawTransparency = true;
  if (s.idat != 0) return "its transparency comes after the pixels";
  const unsigned top = 1u << h.bitDepth;
  if (h.colourType == 3) {
    if (h.paletteEntries == 0) return "its transparency comes before its palette";
    if (data.empty() || data.size() > static_cast<size_t>(h.paletteEntries))
      return "its transparency does not fit its palette";
  } else if (h.colourType == 0) {
    if (data.size() != 2 || big16(&data[0]) >= top) return "its transparent grey is not one grey";
  } else if (h.colourType == 2) {
    if (data.size() != 6 || big16(&data[0]) >= top || big16(&data[2]) >= top || big16(&data[4]) >= top)
      return "its transparent colour is not one colour";
  } else {
    return "it has transparency and an alpha channel both";
  }
  return "";
}

std::string checkPixels(std::span<const uint8_t> data, Chunks& s) {
  if (s.idat == 2) return "its pixels are not in one run of chunks";
  if (s.h.colourType == 3 && s.h.paletteEntries == 0) return "it has no palette";
  s.idat = 1;
  for (size_t i = 0; i < data.size() && s.zlibHeadBytes < 2; ++i) s.zlibHead[s.zlibHeadBytes++] = data[i];
  return "";
}

// One chunk in its place among the others, by the rules of its kind.
std::string checkChunk(const Chunk& c, Chunks& s) {
  if (!s.sawHeader && c.name != "IHDR") return "it does not begin with its header";
  if (s.idat == 1 && c.name != "IDAT") s.idat = 2;
  if (c.name == "IHDR") return checkHeader(c.data, s);
  if (c.name == "PLTE") return checkPalette(c.data, s);
  if (c.name == "tRNS") return checkTransparency(c.data, s);
  if (c.name == "IDAT") return checkPixels(c.data, s);
  if (c.name == "IEND") {
    if (s.idat == 0) return "it has no pixels";
    s.sawEnd = true;
    return "";
  }
  // A chunk that a decoder must understand, of a kind neither knows.
  if (c.name[0] >= 'A' && c.name[0] <= 'Z') return "it has a chunk " + c.name + " that paint does not know";
  return "";
}

}  // namespace

PngCheck checkPng(std::span<const uint8_t> file) {
  if (file.size() < 8 || !std::equal(kPngSignature, kPngSignature + 8, file.begin()))
    return {PngVerdict::kNotPng, "not a PNG file", {}};
  Chunks s;
  size_t at = 8;
  while (!s.sawEnd) {
    Chunk c;
    std::string why = nextChunk(file, at, c);
    if (why.empty()) why = checkChunk(c, s);
    if (!why.empty()) return damaged(why);
    // Refused before anything more is read of it.
    if (c.name == "IHDR")
      if (PngCheck big = tooLarge(s.h); big.verdict != PngVerdict::kGood) return big;
  }
  if (s.zlibHeadBytes < 2) return damaged("its pixels are cut short");
  const unsigned cmf = s.zlibHead[0], flg = s.zlibHead[1];
  if ((cmf & 15) != 8 || (cmf >> 4) > 7 || (cmf * 256 + flg) % 31 != 0 || (flg & 0x20) != 0)
    return damaged("its pixels are not compressed as PNG sets");
  return {PngVerdict::kGood, "", s.h};
}

int64_t pngPixelBytes(const PngHeader& h) {
  if (!h.interlaced) return rowsBytes(h, h.width, h.height);
  int64_t bytes = 0;
  for (int p = 0; p < 7; ++p) {
    const int64_t columns = (h.width - kPassX[p] + kPassDx[p] - 1) / kPassDx[p];
    const int64_t rows = (h.height - kPassY[p] + kPassDy[p] - 1) / kPassDy[p];
    bytes += rowsBytes(h, columns, rows);
  }
  return bytes;
}

PngHeader pngHeaderOf(std::span<const uint8_t> checkedFile) {
  const uint8_t* ihdr = &checkedFile[16];
  PngHeader h;
  h.width = pngBig32(&ihdr[0]);
  h.height = pngBig32(&ihdr[4]);
  h.bitDepth = ihdr[8];
  h.colourType = ihdr[9];
  h.interlaced = ihdr[12] == 1;
  return h;
}

std::vector<std::span<const uint8_t>> pngPixelChunks(std::span<const uint8_t> checkedFile) {
  std::vector<std::span<const uint8_t>> chunks;
  for (size_t at = 8; std::memcmp(&checkedFile[at + 4], "IEND", 4) != 0; at += 12 + pngBig32(&checkedFile[at]))
    if (std::memcmp(&checkedFile[at + 4], "IDAT", 4) == 0)
      chunks.push_back(checkedFile.subspan(at + 8, pngBig32(&checkedFile[at])));
  return chunks;
}

}  // namespace kt
