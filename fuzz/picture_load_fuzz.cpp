// The picture loader on arbitrary file contents, as paint FILE.png meets
// them: the file is opened into the drawing area's bitmap or refused with a
// reason; an opened one saves and opens again to the same bitmap; and where
// the shared check lets a file through, the browser's decoder (stb) reads
// what libpng reads, to the same pixels. (stb passes over some faults of a
// zlib stream that zlib refuses, such as distance codes 30 and 31, which no
// encoder writes: there the page may open a file the desktop refuses.) The
// first byte chooses
// whether the chunks' checksums are put right first, so that the search
// gets past them to the decoders.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/scratch_dir.h"
#include "platform/bgi.h"
#include "platform/pictures/browser/png_stb.h"
#include "platform/pictures/png_check.h"
#include "platform/pictures/png_codec.h"
#include "platform/platform.h"

namespace {

constexpr int kWidth = 573, kHeight = 393;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "picture loader: %s\n", what.c_str());
  std::abort();
}

uint32_t big32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         p[3];
}

// Every whole chunk's checksum made right.
void repairChecksums(std::vector<uint8_t>& f) {
  for (size_t at = 8; at + 12 <= f.size();) {
    const uint32_t length = big32(&f[at]);
    if (length > f.size() - at - 12) break;
    const uint32_t crc = kt::pngCrc({&f[at + 4], length + 4});
    for (int k = 0; k < 4; ++k) f[at + 8 + length + k] = static_cast<uint8_t>(crc >> (24 - 8 * k));
    at += 12 + length;
  }
}

void writeFile(const char* name, const std::vector<uint8_t>& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) fail("can't write the input file");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::enterScratchDirectory();
  std::vector<uint8_t> bitmap;
  if (!kt::openPicture("NONE.PNG", kWidth, kHeight, bitmap).missing) fail("a missing file is not missing");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzzing::emptyScratchDirectory();
  std::vector<uint8_t> file(data + 1, data + size);
  if (data[0] & 1) repairChecksums(file);
  writeFile("P.PNG", file);

  std::vector<uint8_t> bitmap;
  const kt::PictureRead read = kt::openPicture("P.PNG", kWidth, kHeight, bitmap);
  if (read.missing) fail("the file is missing");
  const kt::PngCheck check = kt::checkPng(file);
  if (read.error) {
    if (read.error.text.rfind("P.PNG: ", 0) != 0) fail("a refusal without the name: " + read.error.text);
  } else {
    if (check.verdict != kt::PngVerdict::kGood) fail("opened a file the check refuses: " + check.why);
    if (bitmap.size() != bgi::ImageSize(0, 0, kWidth - 1, kHeight - 1)) fail("a bitmap of the wrong size");
    if (bitmap[0] != (kWidth & 0xFF) || bitmap[1] != (kWidth >> 8) || bitmap[2] != (kHeight & 0xFF) ||
        bitmap[3] != (kHeight >> 8))
      fail("a bitmap with the wrong header");
    // The padding half byte of each row stays 0.
    const size_t stride = (kWidth + 1) / 2;
    for (int y = 0; y < kHeight; ++y)
      if (bitmap[4 + stride * y + stride - 1] & 15) fail("padding set in row " + std::to_string(y));
    if (kt::IoError e = kt::savePicture("S.PNG", bitmap)) fail("save: " + e.text);
    std::vector<uint8_t> again;
    const kt::PictureRead reread = kt::openPicture("S.PNG", kWidth, kHeight, again);
    if (reread.error || again != bitmap) fail("a saved picture does not open to its pixels");
  }

  // Both decoders on what the check lets through.
  if (check.verdict == kt::PngVerdict::kGood) {
    kt::RgbaPart a, b;
    std::string whyA, whyB;
    const bool okA = kt::decodePngPart(file, kWidth, kHeight, a, whyA);
    const bool okB = kt::stb::decodePngPart(file, kWidth, kHeight, b, whyB);
    if (okA && !okB) fail("libpng reads it, stb: " + whyB);
    if (okA && (a.width != b.width || a.height != b.height || a.rgba != b.rgba)) fail("libpng and stb differ");
  }
  return 0;
}
