// The two PNG coders, libpng's (the desktop's) and stb's (the browser's),
// write files that read back to every pixel and read every kind of PNG to
// the same pixels; what the shared check refuses neither has to read, and
// what it lets through both read alike, or both refuse.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/pictures/browser/png_stb.h"
#include "platform/pictures/png_check.h"
#include "platform/pictures/png_codec.h"
#include "platform/raster/ega_palette.h"
#include "support/png_writer.h"

namespace {

// The span only points into the string and copies nothing, so the string must outlive it. A
// temporary passed in lasts until the end of the full expression, which is enough for a direct
// call.
std::span<const uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// 4-bit rows of a picture with every colour at odd and even columns.
std::vector<uint8_t> someRows(int width, int height) {
  // Two pixels share a byte and an odd width is rounded up: 573 pixels take 287 bytes.
  const size_t stride = (static_cast<size_t>(width) + 1) / 2;
  std::vector<uint8_t> rows(stride * height, 0);
  // The even column goes to the high half of the byte and the odd one to the low half. At y 0,
  // columns 0 and 1 hold colours 0 and 7, so the first byte is 0x07. The halves are joined with
  // |=, which relies on the rows starting at zero.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      rows[stride * y + x / 2] |= static_cast<uint8_t>(((x * 7 + y * 3) % 16) << (x % 2 ? 0 : 4));
  return rows;
}

TEST(PngCoders, EachWriterGivesA4BitFileThatReadsBackToEveryPixel) {
  using Encoder = bool (*)(const kt::IndexedRows&, std::string&, std::string&);
  // Both encoders share one signature, so the same checks run over each.
  const struct {
    const char* name;
    Encoder encode;
  } writers[] = {{"libpng", kt::encodeIndexedPng}, {"stb", kt::stb::encodeIndexedPng}};
  for (const auto& w : writers) {
    // 573 is odd and leaves half a byte unused at the end of each row, 640 fills its bytes, and
    // 1x1 is the smallest picture.
    for (const auto& [width, height] : {std::pair{573, 393}, std::pair{640, 480}, std::pair{1, 1}}) {
      SCOPED_TRACE(std::string(w.name) + " " + std::to_string(width) + "x" + std::to_string(height));
      const std::vector<uint8_t> rows = someRows(width, height);
      std::string png, error;
      ASSERT_TRUE(w.encode({rows.data(), width, height}, png, error)) << error;
      EXPECT_EQ(kt::checkPng(bytesOf(png)).verdict, kt::PngVerdict::kGood) << kt::checkPng(bytesOf(png)).why;
      // The signature (8), the length and type of IHDR (4 + 4) and the width and height (4 + 4)
      // come first. So byte 24 is the bit depth and byte 25 the colour type, where 3 means a
      // palette.
      EXPECT_EQ(png[24], 4);
      EXPECT_EQ(png[25], 3);
      kt::RgbaPart part;
      ASSERT_TRUE(kt::decodePngPart(bytesOf(png), width, height, part, error)) << error;  // libpng reads it
      const size_t stride = (static_cast<size_t>(width) + 1) / 2;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          // This undoes the packing of someRows: even columns are shifted down from the high half,
          // then masked to 4 bits. The index is looked up in the palette because the decoder
          // returns colours, four bytes to a pixel.
          const int index = (rows[stride * y + x / 2] >> (x % 2 ? 0 : 4)) & 15;
          const uint8_t* p = &part.rgba[(static_cast<size_t>(y) * width + x) * 4];
          ASSERT_EQ(p[0], kt::kEgaPalette[index][0]) << x << "," << y;
          ASSERT_EQ(p[1], kt::kEgaPalette[index][1]);
          ASSERT_EQ(p[2], kt::kEgaPalette[index][2]);
          ASSERT_EQ(p[3], 255);
        }
    }
  }
  // Compressed: a screen of one colour is a few hundred bytes, not 154 KB.
  const std::vector<uint8_t> black((640 / 2) * 480, 0);
  std::string libpngFile, stbFile, error;
  ASSERT_TRUE(kt::encodeIndexedPng({black.data(), 640, 480}, libpngFile, error));
  ASSERT_TRUE(kt::stb::encodeIndexedPng({black.data(), 640, 480}, stbFile, error));
  // The rows are 320 * 480 = 153600 bytes before compression. Each writer has its own limit, well
  // below that.
  EXPECT_LT(libpngFile.size(), 1000u);
  EXPECT_LT(stbFile.size(), 2000u);
}

// Pictures of every colour type and bit depth, interlaced or not, with
// transparency, gamma, palettes shorter than their indices, odd sizes.
std::vector<std::pair<std::string, kttest::PngPicture>> everyKind() {
  std::vector<std::pair<std::string, kttest::PngPicture>> out;
  // 600x400 is larger than the 573x393 that the tests ask for, so part of it has to be left out.
  // The tiny sizes leave some passes of an interlaced picture without pixels.
  const int sizes[][2] = {{1, 1}, {7, 5}, {33, 17}, {600, 400}};
  for (int type : {0, 2, 3, 4, 6}) {
    // PNG allows only these depths for each colour type. The 15 pairs, interlaced or not, in four
    // sizes, make 120 pictures.
    std::vector<int> depths = type == 0   ? std::vector<int>{1, 2, 4, 8, 16}
                              : type == 3 ? std::vector<int>{1, 2, 4, 8}
                                          : std::vector<int>{8, 16};
    for (int depth : depths)
      for (bool interlaced : {false, true})
        for (const auto& size : sizes) {
          kttest::PngPicture s;
          s.colourType = type;
          s.bitDepth = depth;
          s.interlaced = interlaced;
          s.width = size[0];
          s.height = size[1];
          const int channels = kttest::channelsOf(type);
          const unsigned top = (1u << depth) - 1;
          // The product wraps around in unsigned arithmetic, which is well defined, so the samples
          // look scattered but are the same in every run. The remainder keeps them within the bit
          // depth, 0 to top.
          for (int i = 0; i < s.width * s.height * channels; ++i)
            s.samples.push_back(static_cast<uint16_t>((i * 2654435761u >> 7) % (top + 1)));
          if (type == 3) {
            // Fewer entries than the indices reach, where the depth allows.
            const int entries = depth == 1 ? 2 : (1 << depth) - 1;
            // At depth 4 there are 15 entries for indices 0 to 15, so index 15 has no colour and
            // both coders must treat it alike. At depth 1 both entries are present.
            for (int e = 0; e < entries; ++e)
              s.palette.push_back(
                  {static_cast<uint8_t>(e * 37), static_cast<uint8_t>(e * 91), static_cast<uint8_t>(255 - e * 13)});
            s.paletteAlpha = {0, 128, 255};
            // The transparency may not be longer than the palette, or checkPng refuses the file.
            // At depth 1 the three alphas are therefore cut to two.
            if (entries < 3) s.paletteAlpha.resize(static_cast<size_t>(entries));
          } else if (type == 0) {
            s.transparent = {static_cast<uint16_t>(top / 2)};
          } else if (type == 2) {
            // Taking the first pixel's own colour makes sure that at least one pixel is
            // transparent. Even a 1x1 picture has these three samples.
            s.transparent = {static_cast<uint16_t>(s.samples[0]), static_cast<uint16_t>(s.samples[1]),
                             static_cast<uint16_t>(s.samples[2])};
          }
          if (size[0] == 7) s.gamma = 0.3;  // which neither coder applies
          out.push_back({"type " + std::to_string(type) + " depth " + std::to_string(depth) +
                             (interlaced ? " interlaced " : " ") + std::to_string(s.width) + "x" +
                             std::to_string(s.height),
                         s});
        }
  }
  return out;
}

void expectSameReading(const std::string& file, int maxWidth, int maxHeight) {
  kt::RgbaPart a, b;
  std::string whyA, whyB;
  const bool okA = kt::decodePngPart(bytesOf(file), maxWidth, maxHeight, a, whyA);
  const bool okB = kt::stb::decodePngPart(bytesOf(file), maxWidth, maxHeight, b, whyB);
  // Only the outcome has to agree here, not the reasons. If both refuse the file, that counts as
  // reading it alike and there are no pixels to compare.
  ASSERT_EQ(okA, okB) << "libpng: " << (okA ? "read it" : whyA) << "; stb: " << (okB ? "read it" : whyB);
  if (!okA) return;
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  if (a.rgba != b.rgba) {
    size_t i = 0;
    while (a.rgba[i] == b.rgba[i]) ++i;
    // The byte offset is turned back into a place: with width 5, offset 46 lies in pixel 11, which
    // is column 1 of row 2, channel 2.
    ADD_FAILURE() << "pixel " << i / 4 % a.width << "," << i / 4 / a.width << " channel " << i % 4 << ": libpng "
                  << int(a.rgba[i]) << ", stb " << int(b.rgba[i]);
  }
}

TEST(PngCoders, BothReadEveryKindOfPictureToTheSamePixels) {
  for (const auto& [label, pic] : everyKind()) {
    SCOPED_TRACE(label);
    const std::string file = kttest::pngBytes(pic);
    ASSERT_EQ(kt::checkPng(bytesOf(file)).verdict, kt::PngVerdict::kGood) << kt::checkPng(bytesOf(file)).why;
    expectSameReading(file, 573, 393);
    // With limits this small, every picture except the 1x1 is larger than what is asked for, so
    // both coders must also agree on the part they return.
    expectSameReading(file, 5, 3);
  }
}

// Damage of every kind: the check refuses it, or both coders read the file
// alike.
void damageEveryByte(const std::string& good);
// Between them the three pictures cover plain RGB, an interlaced palette picture and 16-bit
// samples with alpha. The palette has 12 entries for indices up to 15. They are kept small because
// every byte of each file leads to two damaged copies.
std::vector<kttest::PngPicture> damageTargets() {
  kttest::PngPicture rgb;
  rgb.width = 40;
  rgb.height = 30;
  for (int i = 0; i < 40 * 30 * 3; ++i) rgb.samples.push_back(static_cast<uint16_t>(i * 31 % 256));
  kttest::PngPicture palette;
  palette.colourType = 3;
  palette.bitDepth = 4;
  palette.interlaced = true;
  palette.width = 23;
  palette.height = 11;
  for (int i = 0; i < 23 * 11; ++i) palette.samples.push_back(static_cast<uint16_t>(i * 7 % 16));
  for (int e = 0; e < 12; ++e) palette.palette.push_back({static_cast<uint8_t>(e * 20), 9, static_cast<uint8_t>(e)});
  palette.paletteAlpha = {10, 200};
  kttest::PngPicture deep;
  deep.colourType = 6;
  deep.bitDepth = 16;
  deep.width = 9;
  deep.height = 6;
  // The shift leaves 21 bits and the cast keeps the lower 16, so the samples range over the full
  // depth.
  for (int i = 0; i < 9 * 6 * 4; ++i) deep.samples.push_back(static_cast<uint16_t>(i * 2654435761u >> 11));
  return {rgb, palette, deep};
}

TEST(PngCoders, DamagedFilesAreRefusedByTheCheckOrReadAlike) {
  for (const kttest::PngPicture& pic : damageTargets()) damageEveryByte(kttest::pngBytes(pic));
}

void damageEveryByte(const std::string& good) {
  int refused = 0, checked = 0;
  // Every byte changed in turn (checksums put right again, or not), and the
  // file cut at every length.
  for (size_t at = 0; at < good.size(); ++at) {
    // With a stale checksum the damage can be noticed by the checksum alone. Putting it right lets
    // the damage through to the later checks and to the coders.
    for (int fix : {0, 1}) {
      std::string bad = good;
      // XOR with a value other than zero changes the byte whatever it was.
      bad[at] = static_cast<char>(bad[at] ^ 0x5A);
      if (fix) {
        // Put the checksum of the chunk that holds the byte right again.
        size_t chunk = 8;
        // A chunk is 4 bytes of length, 4 of type, the data and 4 of checksum, so 12 bytes plus
        // its length lead to the next one.
        while (chunk + 12 <= bad.size()) {
          const uint32_t length = static_cast<uint8_t>(bad[chunk]) << 24 | static_cast<uint8_t>(bad[chunk + 1]) << 16 |
                                  static_cast<uint8_t>(bad[chunk + 2]) << 8 | static_cast<uint8_t>(bad[chunk + 3]);
          // The length may itself be the damaged field. Comparing it with the file size first
          // keeps the sum from wrapping where size_t has 32 bits, and the break prevents writing
          // outside the string.
          if (length > bad.size() || chunk + 12 + length > bad.size()) break;
          if (at >= chunk + 4 && at < chunk + 8 + length) {  // the checksum covers the type and the data
            const uint32_t crc = kt::pngCrc(bytesOf(bad.substr(chunk + 4, length + 4)));
            // The checksum is stored with its highest byte first: k 0 takes bits 24 to 31 and k 3
            // the lowest eight.
            for (int k = 0; k < 4; ++k) bad[chunk + 8 + length + k] = static_cast<char>(crc >> (24 - 8 * k));
          }
          chunk += 12 + length;
        }
      }
      SCOPED_TRACE("byte " + std::to_string(at) + (fix ? " with its checksum" : ""));
      ++checked;
      // A file refused here is never given to the coders; they need to agree only on what the
      // check lets through.
      if (kt::checkPng(bytesOf(bad)).verdict != kt::PngVerdict::kGood) {
        ++refused;
        continue;
      }
      expectSameReading(bad, 573, 393);
    }
  }
  for (size_t length = 0; length < good.size(); ++length) {
    SCOPED_TRACE("cut at " + std::to_string(length));
    // Every shorter length counts, from the empty file to one that lacks just its last byte.
    EXPECT_NE(kt::checkPng(bytesOf(good.substr(0, length))).verdict, kt::PngVerdict::kGood);
  }
  // `checked` is twice the file's size. This guards against a check that lets most damage through
  // while the coders happen to agree on it.
  EXPECT_GT(refused, checked / 2);
}

// The pixels' stream split oddly, or running on: both coders read each file
// alike, and a stream that inflates past the picture's rows is refused by
// both in the same words, whether it ends after them or not at all.
TEST(PngCoders, StreamsSplitOrRunningOnReadAlike) {
  kttest::PngPicture pic;
  pic.width = 3;
  pic.height = 2;
  pic.samples = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9, 200, 100, 50, 1, 2, 3};
  const std::string good = kttest::pngBytes(pic);
  // find gives the place of the chunk's type, and its length field starts 4 bytes earlier. `head`
  // is thus everything before the pixels.
  const size_t idatAt = good.find("IDAT") - 4;
  const std::string head = good.substr(0, idatAt);
  // The 24 bytes taken off are the length and type of IDAT (8), its checksum (4) and the whole
  // IEND chunk (12). This relies on the writer giving one IDAT with IEND right behind it.
  const std::string stream = good.substr(idatAt + 8, good.size() - idatAt - 24);
  const std::string iend = kttest::pngChunk("IEND", "");
  // The rows (3 pixels of RGB and a filter byte, twice) and then more.
  const auto deflated = [](size_t extra, int flush) {
    // Zeros make valid rows: filter byte 0 means no filter, and the pixels are black. Without
    // extra bytes this is 20 bytes.
    std::string raw(2 * (1 + 9) + extra, '\0');
    z_stream z{};
    deflateInit(&z, 9);
    // There is a single deflate call, so the buffer must hold all of its output. deflateBound is
    // meant for a finishing call, and the 16 bytes more leave room for a sync flush.
    std::string out(deflateBound(&z, static_cast<uLong>(raw.size())) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(raw.data());
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    // Z_FINISH closes the stream with its checksum. Z_SYNC_FLUSH puts out all the data but no
    // final block, so a reader gets every byte and never meets the end.
    deflate(&z, flush);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
  };
  const struct {
    const char* label;
    std::string file;
    bool reads;
  } cases[] = {
      {"AnEmptyFirstChunk", head + kttest::pngChunk("IDAT", "") + kttest::pngChunk("IDAT", stream) + iend, true},
      {"AnEmptyChunkBetween",
       head + kttest::pngChunk("IDAT", stream.substr(0, 5)) + kttest::pngChunk("IDAT", "") +
           kttest::pngChunk("IDAT", stream.substr(5)) + iend,
       true},
      {"ChunksOfOneByte",
       [&] {
         std::string f = head;
         for (char c : stream) f += kttest::pngChunk("IDAT", std::string(1, c));
         return f + iend;
       }(),
       true},
      {"ExactlyTheRows", head + kttest::pngChunk("IDAT", deflated(0, Z_FINISH)) + iend, true},
      {"OneByteMore", head + kttest::pngChunk("IDAT", deflated(1, Z_FINISH)) + iend, false},
      {"AMegabyteMore", head + kttest::pngChunk("IDAT", deflated(1 << 20, Z_FINISH)) + iend, false},
      {"AMegabyteMoreAndNoEnd", head + kttest::pngChunk("IDAT", deflated(1 << 20, Z_SYNC_FLUSH)) + iend, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The check passes even the streams that run on, so it is left to the decoders to notice the
    // surplus.
    ASSERT_EQ(kt::checkPng(bytesOf(c.file)).verdict, kt::PngVerdict::kGood) << kt::checkPng(bytesOf(c.file)).why;
    expectSameReading(c.file, 573, 393);
    kt::RgbaPart part;
    std::string why, stbWhy;
    EXPECT_EQ(kt::decodePngPart(bytesOf(c.file), 573, 393, part, why), c.reads) << why;
    EXPECT_EQ(kt::stb::decodePngPart(bytesOf(c.file), 573, 393, part, stbWhy), c.reads) << stbWhy;
    // A successful read must leave the reason empty. The other cases must give the shared text, so
    // that a user sees the same message from either coder.
    EXPECT_EQ(why, c.reads ? "" : kt::kPixelsRunOn);
    EXPECT_EQ(stbWhy, c.reads ? "" : kt::kPixelsRunOn);
  }
}

TEST(PngCheck, RefusesWhatEitherCoderWouldReadItsOwnWay) {
  kttest::PngPicture pic;
  pic.colourType = 3;
  pic.bitDepth = 8;
  pic.width = 4;
  pic.height = 1;
  pic.samples = {0, 1, 2, 3};
  pic.palette = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
  const std::string good = kttest::pngBytes(pic);
  ASSERT_EQ(kt::checkPng(bytesOf(good)).verdict, kt::PngVerdict::kGood);
  // IHDR is 4 + 4 + 13 + 4 = 25 bytes behind the 8-byte signature, so the next chunk starts at 33.
  const std::string ihdr = good.substr(8, 25);
  size_t idatAt = good.find("IDAT") - 4;
  const std::string rest = good.substr(33, idatAt - 33);  // PLTE
  // Unlike the bare stream in the test above, this is the whole chunk with length, type and
  // checksum; only the 12 bytes of IEND are cut off. It can be put into a new file as it is.
  const std::string idat = good.substr(idatAt, good.size() - idatAt - 12);
  const std::string iend = kttest::pngChunk("IEND", "");
  const std::string sig = kttest::kPngSignature;
  // Each file is put together from whole chunks with fitting checksums, so it is refused for its
  // structure. The first has five alphas for four palette entries. The last swaps the first two
  // bytes of the stream: 10 skips length, type and those two, and 14 also leaves out the old
  // checksum, which pngChunk makes anew.
  const struct {
    const char* label;
    std::string file;
    const char* why;
  } cases[] = {
      {"TransparencyLongerThanThePalette",
       sig + ihdr + rest + kttest::pngChunk("tRNS", "\x01\x02\x03\x04\x05") + idat + iend,
       "its transparency does not fit its palette"},
      {"PaletteAfterThePixels", sig + ihdr + idat + rest + iend, "it has no palette"},
      {"AnUnknownCriticalChunk", sig + ihdr + rest + kttest::pngChunk("CgBI", "\0\0\0\0") + idat + iend,
       "it has a chunk CgBI that paint does not know"},
      {"PixelsInTwoRuns", sig + ihdr + rest + idat + kttest::pngChunk("tEXt", "a\0b") + idat + iend,
       "its pixels are not in one run of chunks"},
      {"NoEnd", sig + ihdr + rest + idat, "it ends before its last chunk"},
      {"AWindowTooLarge",
       sig + ihdr + rest + kttest::pngChunk("IDAT", std::string("\x88\x1b", 2) + idat.substr(10, idat.size() - 14)) +
           iend,
       "its pixels are not compressed as PNG sets"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const kt::PngCheck check = kt::checkPng(bytesOf(c.file));
    EXPECT_EQ(check.verdict, kt::PngVerdict::kDamaged);
    // The reason is compared word for word, which also shows that the file was refused for the
    // fault intended and not for another one.
    EXPECT_EQ(check.why, c.why);
  }
}

}  // namespace
