#include "platform/pictures/png_check.h"

#include <algorithm>
#include <array>
#include <string>

namespace kt {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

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

}  // namespace

uint32_t pngBig32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         p[3];
}

uint32_t pngCrc(std::span<const uint8_t> bytes, uint32_t crc) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = crc ^ 0xFFFFFFFFu;
  for (uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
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
  if (file.size() < 8 || !std::equal(kSignature, kSignature + 8, file.begin()))
    return {PngVerdict::kNotPng, "not a PNG file", {}};
  Chunks s;
  size_t at = 8;
  while (!s.sawEnd) {
    Chunk c;
    std::string why = nextChunk(file, at, c);
    if (why.empty()) why = checkChunk(c, s);
    if (!why.empty()) return damaged(why);
    // Refused before anything more is read of it.
    if (c.name == "IHDR" && s.h.width * s.h.height > kMaxPicturePixels)
      return {PngVerdict::kTooLarge,
              "it is " + std::to_string(s.h.width) + " x " + std::to_string(s.h.height) + " pixels", s.h};
  }
  if (s.zlibHeadBytes < 2) return damaged("its pixels are cut short");
  const unsigned cmf = s.zlibHead[0], flg = s.zlibHead[1];
  if ((cmf & 15) != 8 || (cmf >> 4) > 7 || (cmf * 256 + flg) % 31 != 0 || (flg & 0x20) != 0)
    return damaged("its pixels are not compressed as PNG sets");
  return {PngVerdict::kGood, "", s.h};
}

}  // namespace kt
