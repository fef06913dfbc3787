// The picture file: paint FILE.png opens it in place of the demonstration,
// F6 saves the drawing area as a 4-bit PNG of the 16 colours, a PNG from
// elsewhere maps to the nearest colours, and a file that can't be opened
// stops paint before its screen opens.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "layout.h"
#include "paint_harness.h"
#include "support/png_writer.h"

namespace painttest {
namespace {

namespace fs = std::filesystem;

// A few shapes in several colours and a pattern, ending in the menu with the
// cursor at (330, 206).
const std::string kDrawing =
    "F1 Right*4 Esc F2 Right*3 Esc F4 Right*5 Esc F5 Enter Right*50 Down*50 Enter Esc "
    "F1 Right*6 Esc F4 Left*3 Esc F5 Enter Up*40 Enter Esc ";

std::string statusWhy(const kttest::Screen& s, const std::string& text) {
  std::string why;
  return showsText(s, 5, 464, text, bgi::Black, bgi::Cyan, 630, &why) ? "" : why;
}

// paint given the picture file name, of these bytes, in dir, on the keys.
Shot openedWith(const kttest::TempDir& dir, const std::string& name, const std::string& bytes,
                const std::string& keys) {
  kttest::writeFile(dir / name, bytes);
  PaintRun how;
  how.dir = dir.path();
  how.args = {name};
  return runPaint(keys, how);
}

int differences(const kttest::Screen& a, const kttest::Screen& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int n = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
  return n;
}

TEST(PictureFile, ASavedPictureIsTheDrawingAreaAndOpensToTheSamePixels) {
  kttest::TempDir dir;
  PaintRun how;
  how.dir = dir.path();
  const Shot drawn = runPaint(kDrawing + "SNAP F6 SNAP x SNAP F4 Left*3 Esc", how);
  ASSERT_EQ(drawn.run.status, 0) << drawn.run.err;
  ASSERT_EQ(drawn.screens.size(), 3u) << drawn.snapError;
  EXPECT_EQ(drawn.run.err, "");
  EXPECT_EQ(statusWhy(drawn.screens[1], "Dibujo grabado: DIBUJO01.PNG"), "");
  EXPECT_EQ(statusWhy(drawn.screens[2], kMenuLine), "") << "the message stays only until the next key";

  const std::string bytes = kttest::readFile(dir / "DIBUJO01.PNG");
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  EXPECT_EQ(bytes.substr(16, 8), std::string("\0\0\x02\x3d\0\0\x01\x89", 8));  // 573 x 393
  EXPECT_EQ(bytes[24], 4);                                                     // bits a pixel
  EXPECT_EQ(bytes[25], 3);                                                     // indexed
  EXPECT_LT(bytes.size(), 4000u) << "compressed";
  const kttest::Screen saved = kttest::readPng(dir / "DIBUJO01.PNG");
  ASSERT_TRUE(saved.ok());
  // The screen's area with the picture's colour where the cursor stood, and
  // the picture's own black under the frame.
  kttest::Screen want = areaOf(drawn.screens[0]);
  ASSERT_NE(want.at(330, 206), 0) << "the cursor shows on the screen";
  want.pixels[206 * 573 + 330] = 0;
  ASSERT_EQ(want.at(0, 100), bgi::Cyan) << "the frame shows on the screen";
  for (int x = 0; x < 573; ++x) want.pixels[x] = 0;
  for (int y = 0; y < 393; ++y) want.pixels[y * 573] = want.pixels[y * 573 + 572] = 0;
  EXPECT_EQ(differences(saved, want), 0);

  // Opened again: no demonstration, the same area and the menu at once.
  how.args = {"DIBUJO01.PNG"};
  const Shot opened = runPaint("SNAP F6" + kLeave, how);
  ASSERT_EQ(opened.run.status, 0) << opened.run.err;
  ASSERT_TRUE(opened.screen.ok()) << opened.snapError;
  EXPECT_EQ(differences(areaOf(opened.screen), saved), 0);
  EXPECT_EQ(statusWhy(opened.screen, kMenuLine), "");
  // Saved again unchanged, it is the same file.
  EXPECT_EQ(kttest::readFile(dir / "DIBUJO01.PNG"), bytes);
  EXPECT_FALSE(fs::exists(dir / "DIBUJO02.PNG"));
}

// The picture fills the drawing-area viewport, whose outer pixels lie on the
// frame's inner line, as the demonstration's clearing leaves them.
TEST(PictureFile, ThePictureFillsTheViewportAndTheRestIsTheStartScreen) {
  kttest::TempDir dir;
  kttest::writeFile(dir / "WHITE.PNG", kttest::pngBytes(kttest::greyPicture(600, 400, 255)));
  PaintRun how;
  how.dir = dir.path();
  const Shot plain = runPaint("x SNAP" + kLeave, how);
  how.args = {"WHITE.PNG"};
  const Shot opened = runPaint("SNAP" + kLeave, how);
  ASSERT_TRUE(plain.screen.ok() && opened.screen.ok()) << plain.snapError << opened.snapError;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool inside = x >= 66 && x <= 638 && y >= 1 && y <= 393;
      ASSERT_EQ(opened.screen.at(x, y), inside ? bgi::White : plain.screen.at(x, y))
          << x << "," << y << " " << plain.screen.at(x, y);
    }
}

TEST(PictureFile, AMissingFileStartsAsTodayAndTheFirstSaveMakesIt) {
  kttest::TempDir dir;
  PaintRun how;
  how.dir = dir.path();
  const Shot plain = runPaint("x SNAP" + kLeave, how);
  how.args = {"NEW.png"};
  const Shot named = runPaint("x SNAP F5 Right*5 Esc F6" + kLeave, how);
  ASSERT_EQ(named.run.status, 0) << named.run.err;
  EXPECT_EQ(differences(named.screen, plain.screen), 0) << "the demonstration, then the empty area";
  EXPECT_TRUE(fs::exists(dir / "NEW.png"));
  EXPECT_FALSE(fs::exists(dir / "DIBUJO01.PNG"));
}

TEST(PictureFile, NewNamesAreNumberedAndTheAtSignSavesAsF6Does) {
  kttest::TempDir dir;
  kttest::writeFile(dir / "DIBUJO01.PNG", "not mine");
  PaintRun how;
  how.dir = dir.path();
  const Shot r = runPaint("x F5 Right*5 Esc @ SNAP F5 Down*5 Esc F6" + kLeave, how);
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  EXPECT_EQ(statusWhy(r.screen, "Dibujo grabado: DIBUJO02.PNG"), "");
  EXPECT_EQ(kttest::readFile(dir / "DIBUJO01.PNG"), "not mine");
  const kttest::Screen saved = kttest::readPng(dir / "DIBUJO02.PNG");
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved.at(285, 197), bgi::White) << "the second save went to the same file";
  EXPECT_FALSE(fs::exists(dir / "DIBUJO03.PNG"));
}

TEST(PictureFile, AFailedSaveSaysSoBeepsAndLeavesTheEarlierFileWhole) {
  for (const char* fault : {"create", "record:1", "commit"}) {
    SCOPED_TRACE(fault);
    kttest::TempDir dir;
    PaintRun how;
    how.dir = dir.path();
    how.args = {"MINE.PNG"};
    ASSERT_EQ(runPaint("x F5 Right*5 Esc F6" + kLeave, how).run.status, 0);
    const std::string earlier = kttest::readFile(dir / "MINE.PNG");
    how.env["KT_FAULT"] = fault;
    how.env["KT_SOUND_LOG"] = (dir / "sound.log").string();
    const Shot r = runPaint("F5 Down*5 Esc F6 SNAP x SNAP" + kLeave, how);
    ASSERT_EQ(r.run.status, 0) << r.run.err;
    ASSERT_EQ(r.screens.size(), 2u) << r.snapError;
    EXPECT_EQ(statusWhy(r.screens[0], "No se pudo grabar MINE.PNG"), "");
    EXPECT_EQ(statusWhy(r.screens[1], kMenuLine), "");
    EXPECT_EQ(kttest::readFile(dir / "sound.log"), "sound 500\ndelay 80\nnosound\n");
    EXPECT_NE(r.run.err.find("MINE.PNG"), std::string::npos) << r.run.err;
    EXPECT_NE(r.run.err.find("injected fault"), std::string::npos) << r.run.err;
    EXPECT_EQ(kttest::readFile(dir / "MINE.PNG"), earlier);
    for (const auto& e : fs::directory_iterator(dir.path()))
      EXPECT_TRUE(e.path().filename() == "MINE.PNG" || e.path().filename() == "sound.log") << e.path();
  }
}

// A picture paint can keep exactly, whatever wrote it, saves back under its
// own name; one it can't (another size, a colour not of the 16, transparency,
// 16-bit samples) is imported: F6 saves it to the next free DIBUJOnn.PNG
// beside it, never over it, and from then on there.
struct ImportCase {
  const char* label;
  kttest::PngPicture pic;
  bool imported;
};

kttest::PngPicture areaPicture(int colourType, int bitDepth, int width = 573, int height = 393) {
  kttest::PngPicture pic;
  pic.width = width;
  pic.height = height;
  pic.colourType = colourType;
  pic.bitDepth = bitDepth;
  const int channels = kttest::channelsOf(colourType);
  const uint16_t top = static_cast<uint16_t>((1u << bitDepth) - 1);
  // Colour 5 (0xAA, 0, 0xAA) on colour 11 (0x55, 0xFF, 0xFF) in rows of stripes, opaque.
  for (int i = 0; i < width * height; ++i) {
    const bool five = (i / width) % 2 == 0;
    const uint16_t rgb[3] = {static_cast<uint16_t>(five ? 0xAA : 0x55), static_cast<uint16_t>(five ? 0 : 0xFF),
                             static_cast<uint16_t>(five ? 0xAA : 0xFF)};
    if (colourType == 0) {
      pic.samples.push_back(five ? 0 : top);  // black and white
      continue;
    }
    for (int c = 0; c < 3; ++c) pic.samples.push_back(static_cast<uint16_t>(rgb[c] * (bitDepth == 16 ? 257 : 1)));
    if (channels == 4) pic.samples.push_back(top);
  }
  return pic;
}

std::vector<ImportCase> importCases() {
  kttest::PngPicture indexed;
  indexed.width = 573;
  indexed.height = 393;
  indexed.colourType = 3;
  indexed.bitDepth = 8;
  indexed.palette = {{0, 0, 0}, {0xAA, 0, 0xAA}, {255, 255, 85}};
  for (int i = 0; i < 573 * 393; ++i) indexed.samples.push_back(static_cast<uint16_t>(i % 3));
  kttest::PngPicture offColour = areaPicture(2, 8);
  offColour.samples[3 * 1000] = 0xAB;
  kttest::PngPicture seeThrough = areaPicture(6, 8);
  seeThrough.samples[4 * 2000 + 3] = 254;
  kttest::PngPicture indexedSeeThrough = indexed;
  indexedSeeThrough.paletteAlpha = {255, 255, 0};
  return {
      {"RgbInTheSixteenColours", areaPicture(2, 8), false},
      {"RgbaOpaque", areaPicture(6, 8), false},
      {"IndexedEightBits", indexed, false},
      {"GreyBlackAndWhite", areaPicture(0, 1), false},
      {"AnotherSize", areaPicture(2, 8, 600, 400), true},
      {"Smaller", areaPicture(2, 8, 100, 50), true},
      {"AColourNotOfTheSixteen", offColour, true},
      {"APixelNotQuiteOpaque", seeThrough, true},
      {"ATransparentPaletteEntry", indexedSeeThrough, true},
      {"SixteenBitSamples", areaPicture(2, 16), true},
  };
}

TEST(ImportedPicture, SavesBesideTheFileItCameFromUnlessPaintKeepsItExactly) {
  for (const ImportCase& c : importCases()) {
    SCOPED_TRACE(c.label);
    kttest::TempDir dir;
    fs::create_directory(dir / "sub");
    const std::string bytes = kttest::pngBytes(c.pic);
    const Shot r = openedWith(dir, "sub/photo.png", bytes, "F5 Right*5 Esc F6 SNAP F5 Down*5 Esc F6 SNAP" + kLeave);
    ASSERT_EQ(r.run.status, 0) << r.run.err;
    ASSERT_EQ(r.screens.size(), 2u) << r.snapError;
    const std::string savedTo = c.imported ? "sub/DIBUJO01.PNG" : "sub/photo.png";
    EXPECT_EQ(statusWhy(r.screens[0], "Dibujo grabado: " + savedTo), "");
    EXPECT_EQ(statusWhy(r.screens[1], "Dibujo grabado: " + savedTo), "") << "the second save goes there too";
    const kttest::Screen saved = kttest::readPng(dir / savedTo);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.width, 573);
    EXPECT_EQ(saved.at(285, 200), bgi::White) << "both strokes are in it";
    EXPECT_EQ(saved.at(285, 196), bgi::White);
    EXPECT_EQ(kttest::filesIn(dir / "sub").size(), c.imported ? 2u : 1u);
    if (c.imported) EXPECT_EQ(kttest::readFile(dir / "sub/photo.png"), bytes) << "the file it came from is untouched";
    else EXPECT_NE(kttest::readFile(dir / "sub/photo.png"), bytes);
  }
}

TEST(ImportedPicture, TakesTheNextFreeName) {
  kttest::TempDir dir;
  kttest::writeFile(dir / "DIBUJO01.PNG", "someone's");
  kttest::writeFile(dir / "DIBUJO02.PNG", "someone else's");
  const Shot r = openedWith(dir, "big.png", kttest::pngBytes(areaPicture(2, 8, 600, 400)), "F6 SNAP" + kLeave);
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  EXPECT_EQ(statusWhy(r.screen, "Dibujo grabado: DIBUJO03.PNG"), "");
  EXPECT_EQ(kttest::readFile(dir / "DIBUJO01.PNG"), "someone's");
  EXPECT_EQ(kttest::readFile(dir / "DIBUJO02.PNG"), "someone else's");
  EXPECT_TRUE(kttest::readPng(dir / "DIBUJO03.PNG").ok());
}

// Colours from elsewhere: the nearest of the 16 by plain RGB distance, the
// lower number on a tie, transparency over black.
TEST(ForeignPicture, EachPixelBecomesTheNearestOfTheSixteenColours) {
  struct Case {
    uint16_t r, g, b, a;
    int want;
  };
  const Case cases[] = {
      {0, 0, 0, 255, 0},           {255, 255, 255, 255, 15},
      {0xAA, 0x55, 0x00, 255, 6},  {0x55, 0x55, 0x00, 255, 6},  // as near brown (6) as dark grey (8): the lower number
      {200, 10, 0, 255, 4},        {0x60, 0x60, 0x60, 255, 8},
      {0x70, 0xF0, 0x70, 255, 10}, {255, 255, 255, 0, 0},  // transparent is black
      {255, 255, 255, 128, 7},                             // half seen over black: (128, 128, 128)
      {0, 0, 255, 64, 0},                                  // (0, 0, 64) is nearest black
  };
  const int n = static_cast<int>(std::size(cases));
  kttest::PngPicture pic;
  pic.colourType = 6;
  pic.width = n + 1;
  pic.height = 2;
  pic.samples.assign(static_cast<size_t>(4 * (n + 1)), 255);  // row 0 white
  pic.samples.insert(pic.samples.end(), {90, 90, 90, 255});
  for (const Case& c : cases) pic.samples.insert(pic.samples.end(), {c.r, c.g, c.b, c.a});
  kttest::TempDir dir;
  const Shot r = openedWith(dir, "RGBA.PNG", kttest::pngBytes(pic), "F6 SNAP" + kLeave);
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  const kttest::Screen saved = kttest::readPng(dir / "DIBUJO01.PNG");  // imported: saved beside it
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved.width, 573);
  EXPECT_EQ(saved.height, 393);
  for (int i = 0; i < n; ++i) EXPECT_EQ(saved.at(i + 1, 1), cases[i].want) << "case " << i;
  EXPECT_EQ(saved.at(0, 1), 8) << "the (90, 90, 90) of column 0";
  EXPECT_EQ(saved.at(3, 0), bgi::White) << "row 0";
  EXPECT_EQ(countOther(saved, n + 1, 1, 571, 392, bgi::Black), 0) << "a small picture lies on black";
  EXPECT_EQ(countOther(saved, 1, 2, n, 392, bgi::Black), 0);
}

TEST(ForeignPicture, ALargerOneIsCutAtTheRightAndTheBottom) {
  kttest::PngPicture pic;
  pic.colourType = 3;
  pic.bitDepth = 2;
  pic.width = 700;
  pic.height = 500;
  pic.palette = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}, {255, 255, 85}};
  pic.samples.assign(700 * 500, 0);
  auto at = [&](int x, int y) -> uint16_t& { return pic.samples[static_cast<size_t>(y) * 700 + x]; };
  at(571, 391) = 3;  // the last pixel the cursor reaches: yellow
  at(572, 200) = 1;  // under the frame
  at(573, 200) = 2;  // cut off
  at(100, 393) = 2;  // cut off
  kttest::TempDir dir;
  const Shot r = openedWith(dir, "BIG.PNG", kttest::pngBytes(pic), "SNAP" + kLeave);
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  ASSERT_TRUE(r.screen.ok()) << r.snapError;
  EXPECT_EQ(areaAt(r.screen, 571, 391), bgi::Yellow);
  EXPECT_EQ(drawnPixels(r.screen).size(), 1u);
  EXPECT_EQ(frameColor(r.screen, kDrawingFrame), bgi::Cyan);
  EXPECT_EQ(r.screen.at(kAreaLeft + 572, kAreaTop + 200), bgi::Red);
}

// A PNG of a header alone, its pixels' stream given (a zlib stream of
// nothing when empty).
std::string headerOnly(uint32_t width, uint32_t height, int depth, int colourType,
                       const std::string& stream = std::string("\x78\x9c\x03\0\0\0\0\x01", 8)) {
  std::string ihdr;
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) ihdr += static_cast<char>(v >> shift & 0xFF);
  ihdr += {static_cast<char>(depth), static_cast<char>(colourType), 0, 0, 0};
  return kttest::kPngSignature + kttest::pngChunk("IHDR", ihdr) + kttest::pngChunk("IDAT", stream) +
         kttest::pngChunk("IEND", "");
}

// A zlib stream of a 1 x 1 RGB picture's row and then bytes of zeros more.
std::string rowAndMore(size_t more) {
  std::vector<uint8_t> raw(4 + more, 0);
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
  out.resize(size);
  return out;
}

// A file that is there and can't be opened: one line, status 2, no screen,
// nothing written.
TEST(ForeignPicture, AFileThatCantBeOpenedStopsPaintBeforeItsScreen) {
  kttest::PngPicture pic;
  pic.width = 20;
  pic.height = 10;
  pic.samples.assign(20 * 10 * 3, 7);
  const std::string good = kttest::pngBytes(pic);
  struct Case {
    const char* label;
    std::string bytes;
    const char* says;
    bool folder = false;  // a folder of that name in place of the file
    size_t grownTo = 0;   // the file made this long, with holes, after its bytes
  };
  const Case cases[] = {
      {"NotAPng", "GIF89a and more", "NAME: not a PNG picture"},
      {"Empty", std::string("\0", 0), "NAME: not a PNG picture"},
      {"CutShort", good.substr(0, good.size() - 20), "NAME: a damaged PNG picture: chunk IDAT runs past the end"},
      {"BadChecksum", good.substr(0, 45) + "X" + good.substr(46),
       "NAME: a damaged PNG picture: chunk IDAT fails its checksum"},
      {"Folder", "", "NAME: not a file", true},
      // Its first bytes are looked at before its size, and its size before it is read.
      {"AQuarterGigabyteThatIsNoPng", "GIF89a", "NAME: not a PNG picture", false, size_t{256} << 20},
      {"APngLargerThanAnyPicture", good.substr(0, 33),
       "NAME: too large to open: a picture file may have at most 52428800 bytes (50 MiB)", false, size_t{51} << 20},
      {"TooManyPixels", headerOnly(20000, 20000, 8, 2),
       "NAME: too large to open: it is 20000 x 20000 pixels, and a picture may have at most 16777216 (4096 x 4096)"},
      {"ARowTooLong", headerOnly(16777216, 1, 16, 6),
       "NAME: too large to open: it is 16777216 pixels wide, and a picture may be at most 65536"},
      {"PixelsOfTooManyBytes", headerOnly(4096, 4096, 16, 6),
       "NAME: too large to open: its pixels take 134221824 bytes, and a picture's may take at most 50335744 (4096 x "
       "4096 in 8-bit RGB)"},
      // One pixel whose stream inflates to 8 MB: stopped past its row.
      {"PixelsRunOnPastTheRows", headerOnly(1, 1, 8, 2, rowAndMore(8 << 20)),
       "NAME: a damaged PNG picture: its pixels run on past its rows"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    kttest::TempDir dir;
    if (c.folder) fs::create_directory(dir / "P.PNG");
    else kttest::writeFile(dir / "P.PNG", c.bytes);
    if (c.grownTo) fs::resize_file(dir / "P.PNG", c.grownTo);
    PaintRun how;
    how.dir = dir.path();
    how.args = {"P.PNG"};
    const Shot r = runPaint("SNAP x", how);
    EXPECT_EQ(r.run.status, 2);
    EXPECT_EQ(r.run.out, "");
    std::string says = c.says;
    says.replace(says.find("NAME"), 4, "P.PNG");
    EXPECT_EQ(r.run.err, "paint: " + says + "\n");
    EXPECT_FALSE(r.screen.ok()) << "a screen was shown";
    EXPECT_EQ(kttest::filesIn(dir.path()).size(), 1u);
  }
}

}  // namespace
}  // namespace painttest
