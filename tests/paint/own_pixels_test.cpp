// The picture's own pixels: the drawing mode's frame lies over the area's
// outer pixels on the screen but never changes the picture, so what F6
// saves after F5 and Esc is what was opened, undoing every action brings the
// opened picture back to the pixel, and a shape drawn over the frame's
// pixels is the picture's there.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "layout.h"
#include "paint_harness.h"
#include "platform/raster/ega_palette.h"
#include "platform/raster/raster.h"
#include "support/png_writer.h"

namespace painttest {
namespace {

namespace fs = std::filesystem;

constexpr int kW = 573, kH = 393;

// A picture paint keeps exactly: 573 x 393, 4-bit indexed in the 16 colours,
// each pixel drawn at random.
kttest::PngPicture randomExactPicture(unsigned seed) {
  std::mt19937 random(seed);
  kttest::PngPicture pic;
  pic.width = kW;
  pic.height = kH;
  pic.colourType = 3;
  pic.bitDepth = 4;
  for (const auto& c : kt::kEgaPalette) pic.palette.push_back({c[0], c[1], c[2]});
  for (int i = 0; i < kW * kH; ++i) pic.samples.push_back(static_cast<uint16_t>(random() % 16));
  return pic;
}

// Pictures paint imports: another size, any colour, some transparent.
kttest::PngPicture randomForeignPicture(unsigned seed, int width, int height, int colourType) {
  std::mt19937 random(seed);
  kttest::PngPicture pic;
  pic.width = width;
  pic.height = height;
  pic.colourType = colourType;
  const int n = width * height * kttest::channelsOf(colourType);
  for (int i = 0; i < n; ++i) pic.samples.push_back(static_cast<uint16_t>(random() % 256));
  return pic;
}

// Runs paint on name in dir (written with bytes first, unless empty).
Shot paintOn(const fs::path& dir, const std::string& name, const std::string& bytes, const std::string& keys) {
  if (!bytes.empty()) kttest::writeFile(dir / name, bytes);
  PaintRun how;
  how.dir = dir;
  how.args = {name};
  return runPaint(keys + kLeave, how);
}

int differences(const kttest::Screen& a, const kttest::Screen& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int n = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
  return n;
}

kttest::Screen indicesOf(const kttest::PngPicture& pic) {
  kttest::Screen s;
  s.width = pic.width;
  s.height = pic.height;
  s.pixels.assign(pic.samples.begin(), pic.samples.end());
  return s;
}

TEST(OwnPixels, F5EscF6SavesThePixelsItOpened) {
  for (unsigned seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE(seed);
    const kttest::PngPicture exact = randomExactPicture(seed);
    kttest::TempDir dir;
    const Shot r = paintOn(dir.path(), "P.PNG", kttest::pngBytes(exact), "F5 Esc F6 F5 Esc F1 Esc F6");
    ASSERT_EQ(r.run.status, 0) << r.run.err;
    EXPECT_EQ(differences(kttest::readPng(dir / "P.PNG"), indicesOf(exact)), 0);
    EXPECT_FALSE(fs::exists(dir / "DIBUJO01.PNG"));
  }
  // Imported pictures: F5 and Esc change nothing of what the first F6 saves.
  struct Foreign {
    int width, height, colourType;
  };
  for (const Foreign& f : {Foreign{600, 420, 2}, Foreign{300, 200, 6}, Foreign{1, 1, 2}}) {
    SCOPED_TRACE(std::to_string(f.width) + "x" + std::to_string(f.height));
    const std::string bytes = kttest::pngBytes(randomForeignPicture(7, f.width, f.height, f.colourType));
    kttest::TempDir plain, framed;
    ASSERT_EQ(paintOn(plain.path(), "F.PNG", bytes, "F6").run.status, 0);
    ASSERT_EQ(paintOn(framed.path(), "F.PNG", bytes, "F5 Esc F6").run.status, 0);
    const kttest::Screen want = kttest::readPng(plain / "DIBUJO01.PNG");
    ASSERT_TRUE(want.ok());
    EXPECT_EQ(differences(kttest::readPng(framed / "DIBUJO01.PNG"), want), 0);
    EXPECT_EQ(kttest::readFile(framed / "F.PNG"), bytes) << "the file it came from is left as it was";
  }
}

TEST(OwnPixels, AOnePixelPictureKeepsItsPixel) {
  kttest::PngPicture red;
  red.samples = {170, 0, 0};  // the red of colour 4
  for (const char* keys : {"F6", "F5 Esc F6", "F5 Esc F6 F5 Right Esc Ctrl+Z F6"}) {
    SCOPED_TRACE(keys);
    kttest::TempDir dir;
    ASSERT_EQ(paintOn(dir.path(), "ONE.PNG", kttest::pngBytes(red), keys).run.status, 0);
    const kttest::Screen saved = kttest::readPng(dir / "DIBUJO01.PNG");
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.at(0, 0), bgi::Red);
    EXPECT_EQ(countOther(saved, 1, 0, kW - 1, 0, bgi::Black) + countOther(saved, 0, 1, kW - 1, kH - 1, bgi::Black), 0);
  }
}

// Actions that reach the pixels under the frame: a thick stroke along the
// left edge to the top, a circle past every edge, a thick rectangle from
// corner to corner, and a box; then tool 1 again.
const std::string kEdgeActions =
    "F3 Down Esc F5 Left*279 Up*195 Right*10 Del Esc " + tool(3) + "F5 Enter Right*250 Enter Esc F4 Right*2 Esc " +
    "F5 Home*300 Enter PgDn*390 Right*180 Enter Esc F4 Right Esc F5 Enter Up*50 Left*60 Enter Esc F4 Left*5 Esc ";
constexpr int kEdgeActionCount = 4;

TEST(OwnPixels, UndoingEveryActionBringsBackTheOpenedPicture) {
  const std::string undoAll = "Ctrl+Z*" + std::to_string(kEdgeActionCount) + " ";
  // Opened: saved back to its own name, pixel for pixel what it was.
  const kttest::PngPicture exact = randomExactPicture(11);
  kttest::TempDir dir;
  const Shot r = paintOn(dir.path(), "P.PNG", kttest::pngBytes(exact), kEdgeActions + "SNAP " + undoAll + "F6");
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  ASSERT_TRUE(r.screens.size() == 1 && r.screens[0].ok()) << r.snapError;
  EXPECT_GT(differences(areaOf(r.screens[0]), indicesOf(exact)), 5000) << "the actions drew";
  EXPECT_EQ(differences(kttest::readPng(dir / "P.PNG"), indicesOf(exact)), 0);
  // New: black to its edges again.
  kttest::TempDir fresh;
  const Shot n = paintOn(fresh.path(), "NEW.PNG", "", "x " + kEdgeActions + undoAll + "F6");
  ASSERT_EQ(n.run.status, 0) << n.run.err;
  const kttest::Screen saved = kttest::readPng(fresh / "NEW.PNG");
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(countOther(saved, 0, 0, kW - 1, kH - 1, bgi::Black), 0);
}

// Under the frame the saved picture holds what the shapes drew there, as
// the rasteriser alone draws them into a black area (the pen's steps along
// the left edge and the top, the circle, the rectangle), while the screen
// shows the frame whole; elsewhere it is what the screen shows.
TEST(OwnPixels, ShapesOverTheFramesPixelsAreThePictures) {
  kttest::TempDir dir;
  const Shot r = paintOn(dir.path(), "NEW.PNG", "", "x " + kEdgeActions + "SNAP F6");
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  ASSERT_TRUE(r.screen.ok()) << r.snapError;
  auto want = std::make_unique<raster::State>();
  raster::reset(*want);
  raster::setViewPort(*want, 66, 1, 638, 393, true);
  raster::setLineStyle(*want, 0, 1, 3);
  for (int y = 1; y <= 195; ++y) raster::line(*want, 1, y, 1, y + 1);
  for (int x = 2; x <= 11; ++x) raster::line(*want, x, 1, x - 1, 1);
  raster::circle(*want, 11, 1, 250);
  raster::rectangle(*want, 1, 1, 571, 391);
  const kttest::Screen saved = kttest::readPng(dir / "NEW.PNG");
  ASSERT_TRUE(saved.ok());
  const kttest::Screen shown = areaOf(r.screen);
  int drawnUnder = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool underFrame = x == 0 || y == 0 || x == kW - 1;
      if (underFrame) {
        const int w = want->pixels[1 + y][66 + x];
        drawnUnder += w != 0;
        ASSERT_EQ(saved.at(x, y), w) << x << "," << y;
        ASSERT_EQ(shown.at(x, y), bgi::Cyan) << x << "," << y;
      } else if (x != 511 || y != 341) {  // where the cursor stands
        ASSERT_EQ(saved.at(x, y), shown.at(x, y)) << x << "," << y;
      }
    }
  EXPECT_GT(drawnUnder, 1000) << "the shapes reach the pixels under the frame";
}

}  // namespace
}  // namespace painttest
