// Pixel facts of the rasteriser, checked on a bare framebuffer record.
#include "platform/raster/raster.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using raster::kHeight;
using raster::kWidth;

// All four edges belong to the box, so it covers (right - left + 1) * (bottom - top + 1) pixels.
// The pixel counts expected in the tests use the same rule.
struct Box {
  int left, top, right, bottom;
  bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

constexpr Box kWholeScreen{0, 0, kWidth - 1, kHeight - 1};

// An 8x8 glyph as text, one line per row, '#' for a set pixel.
std::string art(const uint8_t* rows) {
  std::string out;
  for (int r = 0; r < 8; ++r) {
    // The top bit is the leftmost pixel: 0xE0 gives "###.....".
    for (int c = 0; c < 8; ++c) out += (rows[r] & (0x80 >> c)) ? '#' : '.';
    out += '\n';
  }
  return out;
}

class Raster : public ::testing::Test {
 protected:
  // Must stay declared before s, because members are initialised in declaration order and s is
  // bound to the object this pointer owns.
  std::unique_ptr<raster::State> state = std::make_unique<raster::State>();
  raster::State& s = *state;

  // Each test starts from a black screen, a full-screen viewport with clipping on, colour 15,
  // thickness 1 and solid fill in colour 15. The many checks against 15 rely on these defaults.
  void SetUp() override { raster::reset(s); }

  // Takes screen coordinates, not viewport ones, and does no bounds check, so callers must stay on
  // the screen. The array is indexed by row first.
  int at(int x, int y) const { return s.pixels[y][x]; }

  // Screen pixels that are not black, in the box or outside it.
  int litIn(Box b) const {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) n += b.contains(x, y) && s.pixels[y][x] != 0;
    return n;
  }
  // The lit pixels of the whole screen less those in the box; a pixel drawn in colour 0 counts as
  // unlit in both.
  int litOutside(Box b) const { return litIn(kWholeScreen) - litIn(b); }

  // The 8x8 block of the screen at (x, y) as glyph rows: pixels of colour c set.
  std::string block(int x, int y, int c) const {
    // Starts with all bits clear and sets those whose pixel is exactly colour c, so text can be
    // read back even from a coloured background.
    uint8_t rows[8] = {};
    for (int r = 0; r < 8; ++r)
      for (int k = 0; k < 8; ++k)
        if (at(x + k, y + r) == c) rows[r] |= static_cast<uint8_t>(0x80 >> k);
    return art(rows);
  }
};

// --- lines -----------------------------------------------------------------

struct LineCase {
  int x1, y1, x2, y2;
};

TEST_F(Raster, LineCoversBothEndPointsWithOnePixelPerMajorStep) {
  // clang-format off
  const LineCase cases[] = {
      {10, 20, 100, 20}, {100, 20, 10, 20},    {50, 5, 50, 300}, {3, 3, 203, 203},
      {200, 10, 20, 70}, {20, 400, 60, 10},    {7, 7, 7, 7},     {0, 0, 639, 479},
      {639, 0, 0, 479},  {300, 300, 301, 100},
  };
  // clang-format on
  for (const LineCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "line " << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    raster::reset(s);
    raster::setColor(s, 12);
    raster::line(s, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(at(c.x1, c.y1), 12);
    EXPECT_EQ(at(c.x2, c.y2), 12);
    // The longer axis sets the count: from (200, 10) to (20, 70) it is 180 steps and so 181
    // pixels. The single point (7, 7) gives 0 steps and 1 pixel.
    const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
    EXPECT_EQ(litIn(kWholeScreen), steps + 1);
    // Every pixel lies within half a pixel (measured across) of the true line.
    const double dx = c.x2 - c.x1, dy = c.y2 - c.y1, len = std::hypot(dx, dy);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (at(x, y) != 0 && len > 0) {
          // The cross product divided by the length is the distance at right angles to the line.
          // The limit is just over half a pixel's diagonal, and the len > 0 test above keeps the
          // one-point line from dividing by zero.
          const double across = std::abs((x - c.x1) * dy - (y - c.y1) * dx) / len;
          EXPECT_LE(across, 0.71) << "pixel " << x << "," << y;
        }
  }
}

TEST_F(Raster, LineAndItsReverseCoverTheSamePixels) {
  raster::line(s, 13, 17, 250, 92);
  // A copy of the record, since the reset that follows wipes the first drawing.
  auto first = std::make_unique<raster::State>(s);
  raster::reset(s);
  raster::line(s, 250, 92, 13, 17);
  // Compares the pixel array alone, so the counters kept in the same record have no say.
  EXPECT_EQ(std::memcmp(first->pixels, s.pixels, sizeof s.pixels), 0);
}

TEST_F(Raster, ThickLineIsThreePixelsAcrossItsDirection) {
  raster::setLineStyle(s, 0, 1, 3);
  raster::line(s, 100, 50, 160, 62);  // mostly horizontal: widened up and down
  for (int x = 100; x <= 160; ++x) {
    // n counts the lit pixels of the column and top is the first one. Three lit pixels, with the
    // two below the top among them, means the band has no gap.
    int n = 0, top = -1;
    for (int y = 0; y < kHeight; ++y)
      if (at(x, y)) {
        if (top < 0) top = y;
        ++n;
      }
    EXPECT_EQ(n, 3) << "column " << x;
    EXPECT_EQ(at(x, top + 1), 15) << "column " << x;
    EXPECT_EQ(at(x, top + 2), 15) << "column " << x;
  }
  // Widening must not lengthen the line: the columns just before and just after its ends stay
  // black.
  EXPECT_EQ(at(99, 50) + at(161, 62), 0);
  // ANDing pixels gives 15 only when each of them is 15, so one check covers several. Here the
  // band is the end point's row and one row on either side.
  EXPECT_EQ(at(100, 49) & at(100, 50) & at(100, 51), 15);

  raster::reset(s);
  raster::setLineStyle(s, 0, 1, 3);
  raster::line(s, 300, 100, 290, 140);  // mostly vertical: widened left and right
  for (int y = 100; y <= 140; ++y) {
    int n = 0;
    for (int x = 0; x < kWidth; ++x) n += at(x, y) != 0;
    EXPECT_EQ(n, 3) << "row " << y;
  }
  // The same check turned on its side: at each end the band is the point's own column and one on
  // either side.
  EXPECT_EQ(at(299, 100) & at(300, 100) & at(301, 100), 15);
  EXPECT_EQ(at(289, 140) & at(290, 140) & at(291, 140), 15);
}

TEST_F(Raster, LineStyleRefusesOtherThicknesses) {
  raster::setLineStyle(s, 0, 1, 3);
  // A thickness of 2 is refused: the 3 set before stays in force and the error code is recorded.
  raster::setLineStyle(s, 0, 1, 2);
  EXPECT_EQ(s.thickness, 3);
  EXPECT_EQ(s.result, -11);
}

TEST_F(Raster, RectangleIsFourLinesWithCornersInAnyOrder) {
  const LineCase orders[] = {{20, 30, 80, 60}, {80, 60, 20, 30}, {80, 30, 20, 60}, {20, 60, 80, 30}};
  for (const LineCase& c : orders) {
    SCOPED_TRACE(::testing::Message() << "corners " << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    raster::reset(s);
    raster::rectangle(s, c.x1, c.y1, c.x2, c.y2);
    // The sides are 61 and 31 pixels long. The vertical ones add just 29 each because the corners
    // already belong to the horizontal ones, which makes 180.
    EXPECT_EQ(litIn(kWholeScreen), 2 * 61 + 2 * 29);
    EXPECT_EQ(litOutside({20, 30, 80, 60}), 0);
    EXPECT_EQ(litIn({21, 31, 79, 59}), 0);
    EXPECT_EQ(at(20, 30) & at(80, 30) & at(20, 60) & at(80, 60), 15);
  }
}

// --- clipping --------------------------------------------------------------

TEST_F(Raster, ShapesStayInTheViewportWithClippingOnAndReachTheScreenWithItOff) {
  // The shapes below are given relative to this viewport's corner, so x = -50 means screen column
  // 50 and y = 20 means row 120.
  const Box view{100, 100, 199, 149};
  struct Shape {
    const char* name;
    void (*draw)(raster::State&);
  };
  const Shape shapes[] = {
      {"line", [](raster::State& st) { raster::line(st, -50, 20, 300, 20); }},
      {"thick line",
       [](raster::State& st) {
         raster::setLineStyle(st, 0, 1, 3);
         raster::line(st, 20, -60, 20, 200);
       }},
      {"rectangle", [](raster::State& st) { raster::rectangle(st, -10, -10, 120, 60); }},
      {"circle", [](raster::State& st) { raster::circle(st, 50, 25, 70); }},
      {"ellipse", [](raster::State& st) { raster::ellipse(st, 50, 25, 0, 360, 80, 20); }},
      {"bar", [](raster::State& st) { raster::bar(st, -20, -20, 30, 30); }},
      {"bar3D", [](raster::State& st) { raster::bar3D(st, 60, 10, 90, 40, 40, true); }},
      {"text", [](raster::State& st) { raster::outTextXY(st, 90, 45, "ABCD"); }},
      {"pixel", [](raster::State& st) { raster::putPixel(st, -1, 10, 15); }},
  };
  for (const Shape& sh : shapes) {
    SCOPED_TRACE(sh.name);
    for (bool clip : {true, false}) {
      SCOPED_TRACE(clip ? "clipping on" : "clipping off");
      // Needed before each run, since the thick line leaves its thickness set and the previous
      // drawing would be counted again.
      raster::reset(s);
      raster::setViewPort(s, view.left, view.top, view.right, view.bottom, clip);
      sh.draw(s);
      // The run with clipping off also proves that the shape does cross the edge; without that,
      // finding nothing outside with clipping on would say little.
      if (clip) EXPECT_EQ(litOutside(view), 0);
      else EXPECT_GT(litOutside(view), 0);
    }
  }
}

TEST_F(Raster, ClippedLineKeepsThePixelsOfTheWholeLine) {
  // The part inside the viewport is exactly the unclipped line's part there.
  raster::line(s, 7, 3, 600, 411);
  auto whole = std::make_unique<raster::State>(s);
  raster::reset(s);
  raster::setViewPort(s, 200, 150, 420, 300, true);
  // Subtracting the viewport's corner puts the line on the same screen path as before. Cutting it
  // at the viewport's edge and stepping afresh from there could round some pixels differently,
  // which the comparison would catch.
  raster::line(s, 7 - 200, 3 - 150, 600 - 200, 411 - 150);
  for (int y = 150; y <= 300; ++y)
    for (int x = 200; x <= 420; ++x) ASSERT_EQ(at(x, y), whole->pixels[y][x]) << x << "," << y;
  // The line enters through the top near column 221 and leaves at column 420, about 200 pixels, so
  // the comparison was not between two black areas.
  EXPECT_GT(litIn({200, 150, 420, 300}), 100);
}

TEST_F(Raster, ViewportEdgesAreInsideAndOneBeyondIsOut) {
  // The viewport is 573 columns by 393 rows, so its last column is 572 and its last row is 392 in
  // its own coordinates.
  raster::setViewPort(s, 66, 1, 638, 393, true);
  raster::line(s, -5, 0, 700, 0);      // the top row of the viewport
  raster::line(s, -5, 392, 700, 392);  // its bottom row
  raster::line(s, 0, -1, 0, 500);      // its left column
  raster::line(s, 572, -1, 572, 500);  // its right column
  raster::line(s, -1, -1, -1, 500);    // one left of it
  raster::line(s, 573, -1, 573, 500);  // one right of it
  // The corners are lit only if the first and last rows and columns count as inside: 66 + 572 is
  // 638 and 1 + 392 is 393.
  EXPECT_EQ(at(66, 1) & at(638, 1) & at(66, 393) & at(638, 393), 15);
  EXPECT_EQ(at(65, 100) + at(639, 100) + at(100, 0) + at(100, 394), 0);
  EXPECT_EQ(litOutside({66, 1, 638, 393}), 0);
}

TEST_F(Raster, ViewportRefusesARectangleOffTheScreen) {
  raster::setViewPort(s, 10, 10, 100, 100, false);
  // Column 640 is one past the screen. The call is refused as a whole, so the earlier right edge
  // and the earlier clip setting both stay.
  raster::setViewPort(s, 10, 10, 640, 100, true);
  EXPECT_EQ(s.result, -11);
  EXPECT_EQ(s.view.right, 100);
  EXPECT_FALSE(s.view.clip);
}

TEST_F(Raster, ClearViewPortBlackensOnlyTheViewport) {
  for (bool clip : {true, false}) {
    raster::reset(s);
    raster::bar(s, 0, 0, 639, 479);
    raster::setViewPort(s, 50, 60, 70, 90, clip);
    raster::clearViewPort(s);
    EXPECT_EQ(litIn({50, 60, 70, 90}), 0);
    // The viewport is 21 by 31 pixels with its edges included, and all the rest of the white
    // screen must survive, whether clipping is on or off.
    EXPECT_EQ(litIn(kWholeScreen), kWidth * kHeight - 21 * 31);
  }
}

// --- fill styles and bars --------------------------------------------------

TEST_F(Raster, FillPatternsAreAnchoredToTheScreen) {
  raster::setViewPort(s, 13, 5, 300, 200, true);  // an origin off the 8x8 grid
  for (int p = 0; p <= 11; ++p) {
    SCOPED_TRACE(::testing::Message() << "pattern " << p);
    raster::setFillStyle(s, p, 6);
    // With the origin at (13, 5) this covers columns 16 to 53 and rows 7 to 35. The bar writes
    // clear pattern bits as black too, so each pattern fully replaces the last one and no reset is
    // needed.
    raster::bar(s, 3, 2, 40, 30);
    const uint8_t* bits = raster::fillPatternBits(p);
    for (int y = 7; y <= 35; ++y)
      for (int x = 16; x <= 53; ++x) {
        // The bit is picked by screen position. Counting from the viewport's corner instead would
        // shift the pattern by 13 % 8 = 5 columns and 5 rows.
        const bool set = bits[y % 8] & (0x80 >> (x % 8));
        ASSERT_EQ(at(x, y), set ? 6 : 0) << "pixel " << x << "," << y;
      }
  }
}

TEST_F(Raster, FillPatternsHaveTheirShapes) {
  struct Shape {
    int pattern;
    bool (*set)(int x, int y);
  };
  // Each rule says which bits of the 8x8 tile are set, with x = 0 at the left. For pattern 9, row
  // 0 has x = 0, 1, 4 and 5 set, which is 0xCC, and row 1 is the opposite, 0x33.
  const Shape shapes[] = {
      {0, [](int, int) { return false; }},
      {1, [](int, int) { return true; }},
      {2, [](int, int y) { return y % 4 < 2; }},
      {3, [](int x, int y) { return (x + y) % 8 == 7; }},
      {9, [](int x, int y) { return ((x / 2) + (y % 2)) % 2 == 0; }},
      {10, [](int x, int y) { return (x == 0 && y % 4 == 0) || (x == 4 && y % 4 == 2); }},
  };
  for (const Shape& sh : shapes) {
    SCOPED_TRACE(::testing::Message() << "pattern " << sh.pattern);
    const uint8_t* bits = raster::fillPatternBits(sh.pattern);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) EXPECT_EQ(bool(bits[y] & (0x80 >> x)), sh.set(x, y)) << x << "," << y;
  }
  // Slash rises to the right, back-slash falls: row y+1 is row y moved one
  // pixel left (slash) or right (back-slash).
  for (int p : {3, 4}) {
    const uint8_t* b = raster::fillPatternBits(p);
    // Rotates the row left by one, with the cast dropping the ninth bit: 0xE0 becomes 0xC0 from
    // the shift and gains 1 from the wrapped top bit, giving 0xC1.
    for (int y = 0; y < 7; ++y) EXPECT_EQ(uint8_t(b[y] << 1 | b[y] >> 7), b[y + 1]) << p;
  }
  for (int p : {5, 6}) {
    const uint8_t* b = raster::fillPatternBits(p);
    // The opposite rotation: the lowest bit wraps round to the top, so 0x01 would become 0x80.
    for (int y = 0; y < 7; ++y) EXPECT_EQ(uint8_t(b[y] >> 1 | b[y] << 7), b[y + 1]) << p;
  }
}

TEST_F(Raster, RefusedPatternKeepsTheFillStyleAndRecordsAnError) {
  raster::setFillStyle(s, 4, 2);
  // The first two lie just past 11, the last pattern; the others are below the range and far above
  // it.
  for (int bad : {12, 13, -1, 1000}) {
    SCOPED_TRACE(bad);
    // Cleared each time round so that every refusal has to record its own error.
    s.result = 0;
    raster::setFillStyle(s, bad, 9);
    EXPECT_EQ(s.result, -11);
    EXPECT_EQ(s.fillPattern, 4);
    EXPECT_EQ(s.fillColor, 2);
  }
  // Draws with the style that was kept, to show that the refused calls changed neither the
  // settings nor what a bar looks like.
  raster::bar(s, 0, 0, 15, 15);
  EXPECT_EQ(at(0, 0), 2);  // slash row 0 is 0xE0
  EXPECT_EQ(at(3, 0), 0);
}

TEST_F(Raster, BarTakesItsCornersInEitherOrderAndIsOpaqueWithoutOutline) {
  const LineCase orders[] = {{30, 40, 90, 70}, {90, 70, 30, 40}, {90, 40, 30, 70}, {30, 70, 90, 40}};
  for (const LineCase& c : orders) {
    SCOPED_TRACE(::testing::Message() << "corners " << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    raster::reset(s);
    raster::setColor(s, 14);
    raster::setFillStyle(s, 1, 4);
    raster::bar(s, c.x1, c.y1, c.x2, c.y2);
    // Both edges count, so the bar is 61 by 31. The fill colour 4 differs from the drawing colour
    // 14, so an outline would show at the corners checked below.
    EXPECT_EQ(litIn({30, 40, 90, 70}), 61 * 31);
    EXPECT_EQ(litOutside({30, 40, 90, 70}), 0);
    EXPECT_EQ(at(30, 40), 4);  // no outline in the drawing colour
    EXPECT_EQ(at(90, 70), 4);
  }
  // Pattern 0 is all background: the bar wipes what stood there.
  raster::setFillStyle(s, 0, 4);
  raster::bar(s, 40, 50, 60, 60);
  EXPECT_EQ(litIn({40, 50, 60, 60}), 0);
  // One column left of the wiped area, so the first bar must still be there.
  EXPECT_EQ(at(39, 50), 4);
}

TEST_F(Raster, Bar3DOutlinesTheFrontAndDrawsTheDepthEdgesUpRight) {
  struct Case {
    int l, t, r, b;
    bool top;
  };
  // The same front face given with its corners in different orders. The depth edges must start
  // from the sorted corners, not from the ones passed in.
  const Case cases[] = {{100, 100, 150, 160, true}, {150, 160, 100, 100, true}, {100, 160, 150, 100, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "corners " << c.l << "," << c.t << " " << c.r << "," << c.b
                                      << (c.top ? " top" : " no top"));
    raster::reset(s);
    raster::setColor(s, 14);
    raster::setFillStyle(s, 1, 1);
    raster::bar3D(s, c.l, c.t, c.r, c.b, 20, c.top);
    // The front face: filled, outlined in the drawing colour.
    EXPECT_EQ(at(125, 130), 1);
    EXPECT_EQ(at(100, 100) & at(150, 100) & at(100, 160) & at(150, 160), 14);
    EXPECT_EQ(at(100, 130) & at(150, 130) & at(125, 100) & at(125, 160), 14);
    // Depth 20 across, 15 up: the back right edge and its ends.
    EXPECT_EQ(at(170, 85) & at(170, 145) & at(170, 115), 14);
    // From the front corner (150, 160) the edge rises three rows for every four columns, so 4
    // across and 3 up is (154, 157).
    EXPECT_EQ(at(154, 157), 14);  // on the lower depth edge
    // One pixel beyond the back edge to the right, above and below, to show that it ends where it
    // should.
    EXPECT_EQ(at(171, 85) + at(170, 84) + at(170, 146), 0);
    // The top face's back edge, only with the top on.
    EXPECT_EQ(at(120, 85), c.top ? 14 : 0);
    EXPECT_EQ(at(145, 85), c.top ? 14 : 0);
    // Starting at (100, 100), 8 across and 6 up is (108, 94).
    EXPECT_EQ(at(108, 94) != 0, c.top);  // on the upper-left depth edge
    // The outline reaches 20 columns right of the front face and 15 rows above it, and no further.
    EXPECT_EQ(litOutside({100, 85, 170, 160}), 0);
  }
}

// --- circles and ellipses --------------------------------------------------

TEST_F(Raster, CircleOfRadiusZeroIsTheCentrePixel) {
  raster::setViewPort(s, 66, 1, 638, 393, true);
  raster::setColor(s, 5);
  raster::circle(s, 280, 196, 0);
  EXPECT_EQ(litIn(kWholeScreen), 1);
  // The viewport's corner (66, 1) plus the centre (280, 196).
  EXPECT_EQ(at(346, 197), 5);
  raster::reset(s);
  raster::ellipse(s, 10, 10, 0, 360, 0, 0);
  EXPECT_EQ(litIn(kWholeScreen), 1);
  EXPECT_EQ(at(10, 10), 15);
}

TEST_F(Raster, LargeCircleIsSymmetricAndOnItsRadius) {
  // The circle fits the screen's width, from column 20 to 620, but its top and bottom lie off the
  // screen, so the checks below also cover a partly visible curve.
  constexpr int cx = 320, cy = 240, r = 300;
  raster::circle(s, cx, cy, r);
  EXPECT_EQ(at(cx + r, cy), 15);
  EXPECT_EQ(at(cx - r, cy), 15);
  int lit = 0;
  // Offsets up to 239 keep all the mirrored points on the screen, since the centre row is 240. The
  // square still holds the arcs around the diagonals, where both offsets are about 212.
  for (int dy = -239; dy <= 239; ++dy)
    for (int dx = -239; dx <= 239; ++dx) {
      const int p = at(cx + dx, cy + dy);
      ASSERT_EQ(p, at(cx - dx, cy + dy)) << dx << "," << dy;
      ASSERT_EQ(p, at(cx + dx, cy - dy)) << dx << "," << dy;
      ASSERT_EQ(p, at(cx + dy, cy + dx)) << dx << "," << dy;  // across the diagonal
    }
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (at(x, y)) {
        ++lit;
        EXPECT_NEAR(std::hypot(x - cx, y - cy), r, 0.75) << x << "," << y;
      }
  // The checks above would also pass if most of the curve were missing, so a minimum number of lit
  // pixels is required.
  EXPECT_GT(lit, 500);
  // Midpoint rasterisation puts each pixel nearest the true circle: along the
  // right side, row cy + dy is lit at column cx + round(sqrt(r^2 - dy^2)).
  for (int dy = 0; dy <= 200; ++dy) {
    // Up to 200 rows from the centre the side is steeper than 45 degrees, so it moves at most one
    // column per row and the next column out is black. For dy = 200, the root of 50000 is 223.6,
    // which rounds to 224 and gives column 544.
    const int dx = static_cast<int>(std::lround(std::sqrt(double(r * r - dy * dy))));
    EXPECT_EQ(at(cx + dx, cy + dy), 15) << "row " << dy;
    EXPECT_EQ(at(cx + dx + 1, cy + dy), 0) << "row " << dy;
  }
  // An ellipse with equal radii is the same circle.
  auto circle = std::make_unique<raster::State>(s);
  raster::reset(s);
  raster::ellipse(s, cx, cy, 0, 360, r, r);
  EXPECT_EQ(std::memcmp(circle->pixels, s.pixels, sizeof s.pixels), 0);
  // Closed: every row the circle crosses has a pixel on each side.
  for (int y = 0; y < kHeight; ++y) {
    // No screen row is more than 240 from the centre, which is less than the radius, so the curve
    // must cross each of them.
    bool left = false;
    for (int x = 0; x <= cx; ++x) left |= at(x, y) != 0;
    EXPECT_TRUE(left) << "row " << y;
  }
}

TEST_F(Raster, EllipseReachesItsRadiiAndNoFurther) {
  raster::ellipse(s, 200, 200, 0, 360, 60, 30);
  // The rightmost, leftmost, top and bottom points, at 60 columns and 30 rows from the centre.
  EXPECT_EQ(at(260, 200) & at(140, 200) & at(200, 170) & at(200, 230), 15);
  EXPECT_EQ(litOutside({140, 170, 260, 230}), 0);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (at(x, y)) {
        // Scaling by the radii turns the ellipse into a circle of radius 1. The tolerance of 0.035
        // is about one pixel on the shorter radius, as 1 / 30 is 0.033.
        const double u = (x - 200) / 60.0, v = (y - 200) / 30.0;
        EXPECT_NEAR(std::sqrt(u * u + v * v), 1.0, 0.035) << x << "," << y;
      }
  // Mirror images left-right and up-down.
  for (int dy = 0; dy <= 30; ++dy)
    for (int dx = 0; dx <= 60; ++dx) {
      EXPECT_EQ(at(200 + dx, 200 + dy), at(200 - dx, 200 + dy));
      EXPECT_EQ(at(200 + dx, 200 + dy), at(200 + dx, 200 - dy));
    }
  // A flat ellipse is a line.
  raster::reset(s);
  // With no width, the curve becomes the column from row 80 to row 120, which is 41 pixels.
  raster::ellipse(s, 100, 100, 0, 360, 0, 20);
  EXPECT_EQ(litIn({100, 80, 100, 120}), 41);
  EXPECT_EQ(litOutside({100, 80, 100, 120}), 0);
}

TEST_F(Raster, ThickCurvesAreWidenedAcrossTheirDirection) {
  raster::setLineStyle(s, 0, 1, 3);
  raster::circle(s, 320, 240, 100);
  EXPECT_EQ(at(419, 240) & at(420, 240) & at(421, 240), 15);  // side: left/right
  EXPECT_EQ(at(320, 139) & at(320, 140) & at(320, 141), 15);  // top: up/down
  // Two pixels from the curve on either side it is black again, so the band is exactly three wide
  // at these points.
  EXPECT_EQ(at(418, 240) + at(422, 240) + at(320, 138) + at(320, 142), 0);
  raster::reset(s);
  raster::setLineStyle(s, 0, 1, 3);
  raster::ellipse(s, 320, 240, 0, 360, 150, 40);
  // The ends of the axes are at column 320 + 150 and row 240 - 40, each widened by one pixel on
  // both sides.
  EXPECT_EQ(at(469, 240) & at(470, 240) & at(471, 240), 15);
  EXPECT_EQ(at(320, 199) & at(320, 200) & at(320, 201), 15);
}

// --- pixels and colours ----------------------------------------------------

TEST_F(Raster, ColoursAreTheLowFourBits) {
  struct Case {
    int given, drawn;
  };
  // Negative numbers keep their low bits in two's complement: -3 ends in 1101, which is 13. From
  // 0x1F3 just the 3 remains.
  const Case cases[] = {{-1, 15}, {-3, 13}, {16, 0}, {0x1F3, 3}, {7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    raster::setColor(s, c.given);
    EXPECT_EQ(s.color, c.drawn);
    // The screen is not reset between cases, so colour 0 has to paint black over the 13 left by
    // the case before it.
    raster::line(s, 0, 10, 5, 10);
    EXPECT_EQ(at(3, 10), c.drawn);
    raster::putPixel(s, 20, 20, c.given);
    EXPECT_EQ(at(20, 20), c.drawn);
    EXPECT_EQ(raster::getPixel(s, 20, 20), c.drawn);
  }
}

TEST_F(Raster, PixelsAreViewportRelativeAndClipped) {
  raster::setViewPort(s, 600, 400, 639, 479, true);
  raster::putPixel(s, 5, 6, 9);
  EXPECT_EQ(at(605, 406), 9);
  EXPECT_EQ(raster::getPixel(s, 5, 6), 9);
  raster::putPixel(s, -1, 0, 9);  // outside the viewport, clipping on
  EXPECT_EQ(at(599, 400), 0);
  // Column 600 + 50 is 650, which is off the screen and reads as black.
  EXPECT_EQ(raster::getPixel(s, 50, 0), 0);  // beyond the right edge of the screen
  EXPECT_EQ(raster::getPixel(s, 0, 80), 0);  // beyond the bottom
  EXPECT_EQ(raster::getPixel(s, -700, -500), 0);
  // Adding the viewport's corner to INT_MAX would overflow an int, so such coordinates must be
  // dealt with before or without that sum.
  EXPECT_EQ(raster::getPixel(s, INT_MAX, INT_MIN), 0);
  raster::setViewPort(s, 0, 0, 639, 479, false);
  // Clipping is off, but the screen's edge still holds. In an array stored row after row, column
  // 640 of row 0 would be the first pixel of row 1, and column -1 would be the end of the row
  // above.
  raster::putPixel(s, 640, 0, 9);
  raster::putPixel(s, -1, 479, 9);
  // The one lit pixel is the 9 put at (605, 406) at the start.
  EXPECT_EQ(litIn(kWholeScreen), 1);
}

// --- text ------------------------------------------------------------------

TEST_F(Raster, TextSetsOnlyTheGlyphPixels) {
  raster::setFillStyle(s, 1, 4);
  raster::bar(s, 0, 0, 100, 20);
  raster::setColor(s, 14);
  raster::outTextXY(s, 10, 5, "Ab\x1a");
  for (int i = 0; i < 3; ++i) {
    // Through uint8_t because char may be signed, and a code above 127 would then turn negative.
    const uint8_t code = static_cast<uint8_t>("Ab\x1a"[i]);
    EXPECT_EQ(block(10 + 8 * i, 5, 14), art(raster::glyph(code))) << "character " << i;
    // Everything else in the cell keeps the background.
    for (int r = 0; r < 8; ++r)
      for (int k = 0; k < 8; ++k)
        if (at(10 + 8 * i + k, 5 + r) != 14) {
          // The bar below the text is colour 4, so any other value would mean that the text
          // painted its background.
          EXPECT_EQ(at(10 + 8 * i + k, 5 + r), 4);
        }
  }
  EXPECT_EQ(at(9, 5), 4);
  // The three cells cover columns 10 to 33, so this is the first column after the text.
  EXPECT_EQ(at(34, 5), 4);
}

TEST_F(Raster, TextPartlyOutsideIsDrawnPartly) {
  raster::setViewPort(s, 100, 100, 200, 200, true);
  raster::outTextXY(s, -4, -4, "\xdb\xdb");  // full blocks over the corner
  // Two solid blocks make 16 by 8 pixels, of which 4 columns and 4 rows fall outside the viewport,
  // leaving 48.
  EXPECT_EQ(litIn(kWholeScreen), (16 - 4) * (8 - 4));
  EXPECT_EQ(at(100, 100) & at(111, 103), 15);
  raster::reset(s);
  raster::outTextXY(s, 636, 476, "\xdb");
  // The screen's corner cuts the block down to its first 4 columns and 4 rows.
  EXPECT_EQ(litIn(kWholeScreen), 16);
}

// The rows are 64 characters with no separators, as the adjacent literals join into one string.
// Each literal must therefore be exactly 8 characters long.
struct GlyphCase {
  int code;
  const char* rows;
};

// The glyphs the programs show, as they must look.
const GlyphCase kGlyphs[] = {
    {8,
     "########"
     "########"
     "###..###"
     "##....##"
     "##....##"
     "###..###"
     "########"
     "########"},
    {14,
     ".#######"
     ".##...##"
     ".#######"
     ".##...##"
     ".##...##"
     ".##..###"
     "###..##."
     "##......"},
    {24,
     "...##..."
     "..####.."
     ".######."
     "...##..."
     "...##..."
     "...##..."
     "...##..."
     "........"},
    {25,
     "...##..."
     "...##..."
     "...##..."
     "...##..."
     ".######."
     "..####.."
     "...##..."
     "........"},
    {26,
     "........"
     "...##..."
     "....##.."
     "#######."
     "....##.."
     "...##..."
     "........"
     "........"},
    {27,
     "........"
     "..##...."
     ".##....."
     "#######."
     ".##....."
     "..##...."
     "........"
     "........"},
    {179,
     "...##..."
     "...##..."
     "...##..."
     "...##..."
     "...##..."
     "...##..."
     "...##..."
     "...##..."},
    {160,
     "...##..."
     "..##...."
     ".####..."
     "....##.."
     ".#####.."
     "##..##.."
     ".###.##."
     "........"},
    {161,
     "....##.."
     "...##..."
     "........"
     "..###..."
     "...##..."
     "...##..."
     "..####.."
     "........"},
    {162,
     "....##.."
     "...##..."
     ".#####.."
     "##...##."
     "##...##."
     "##...##."
     ".#####.."
     "........"},
    {164,
     ".###.##."
     "##.###.."
     "........"
     "##.###.."
     ".##..##."
     ".##..##."
     ".##..##."
     "........"},
    {'A',
     "..###..."
     ".##.##.."
     "##...##."
     "#######."
     "##...##."
     "##...##."
     "##...##."
     "........"},
    {'g',
     "........"
     "........"
     ".###.##."
     "##..##.."
     "##..##.."
     ".#####.."
     "....##.."
     "#####..."},
    {'0',
     "..###..."
     ".##.##.."
     "##...##."
     "##.#.##."
     "##...##."
     ".##.##.."
     "..###..."
     "........"},
};

TEST_F(Raster, GlyphsLookAsTheyMust) {
  for (const GlyphCase& g : kGlyphs) {
    std::string want;
    // Cuts the string into rows of 8 and adds the line ends that art() puts in.
    for (int r = 0; r < 8; ++r) want += std::string(g.rows + 8 * r, 8) + "\n";
    EXPECT_EQ(art(raster::glyph(static_cast<uint8_t>(g.code))), want) << "glyph " << g.code;
    // And drawn on the screen the same way.
    raster::reset(s);
    // A string of one given character, which also carries codes above 127 as a single byte.
    raster::outTextXY(s, 300, 200, std::string(1, static_cast<char>(g.code)));
    EXPECT_EQ(block(300, 200, 15), want) << "glyph " << g.code << " on the screen";
  }
}

TEST_F(Raster, PrintableAsciiGlyphsAreAllDistinct) {
  for (int r = 0; r < 8; ++r) EXPECT_EQ(raster::glyph(' ')[r], 0) << "row " << r << " of the blank";
  for (int a = 33; a < 127; ++a) {
    EXPECT_NE(art(raster::glyph(a)), art(raster::glyph(' '))) << "glyph " << a << " is blank";
    // Starting at a + 1 compares each pair once and never a glyph with itself.
    for (int b = a + 1; b < 127; ++b)
      EXPECT_NE(art(raster::glyph(a)), art(raster::glyph(b))) << "glyphs " << a << " and " << b;
  }
}

// --- bookkeeping -----------------------------------------------------------

TEST_F(Raster, CountersFollowTheWrites) {
  // The counters are compared by difference, so whatever they hold after the reset does not
  // matter.
  const uint64_t writes = s.pixelWrites, changes = s.changes;
  raster::bar(s, 0, 0, 9, 9);
  EXPECT_EQ(s.pixelWrites - writes, 100u);
  raster::line(s, 0, 20, 10, 20);
  EXPECT_EQ(s.pixelWrites - writes, 111u);
  raster::putPixel(s, 1, 1, 3);
  raster::outTextXY(s, 0, 30, "\xdb");
  // One more for the single pixel and 64 for the solid block: 111 + 1 + 64 = 176.
  EXPECT_EQ(s.pixelWrites - writes, 176u);
  // This counter goes up once per drawing call, however many pixels it writes: bar, line, pixel
  // and text.
  EXPECT_EQ(s.changes - changes, 4u);
  raster::setColor(s, 3);  // no pixels can change
  EXPECT_EQ(s.changes - changes, 4u);
}

TEST_F(Raster, ResetGivesTheStartingState) {
  raster::setViewPort(s, 5, 5, 50, 50, false);
  raster::setColor(s, 2);
  raster::setLineStyle(s, 0, 1, 3);
  // Pattern 12 is refused, which records an error before the reset. The valid pattern after it
  // moves the fill style away from its default.
  raster::setFillStyle(s, 12, 3);
  raster::setFillStyle(s, 7, 3);
  raster::bar(s, 0, 0, 10, 10);
  raster::reset(s);
  EXPECT_EQ(litIn(kWholeScreen), 0);
  EXPECT_EQ(s.view.left, 0);
  EXPECT_EQ(s.view.top, 0);
  EXPECT_EQ(s.view.right, 639);
  EXPECT_EQ(s.view.bottom, 479);
  EXPECT_TRUE(s.view.clip);
  EXPECT_EQ(s.color, 15);
  EXPECT_EQ(s.thickness, 1);
  EXPECT_EQ(s.fillPattern, 1);
  EXPECT_EQ(s.fillColor, 15);
  EXPECT_EQ(s.result, 0);
}

// --- nothing outside the screen --------------------------------------------

// The record sits between two guard areas; every huge shape must leave them,
// the settings and the rest of the record alone.
struct Guarded {
  uint8_t before[4096];
  raster::State s;
  uint8_t after[4096];
};

TEST(RasterBounds, HugeCoordinatesNeverWriteOutsideTheScreen) {
  struct Case {
    const char* name;
    void (*draw)(raster::State&);
  };
  const Case cases[] = {
      {"circle r 30000", [](raster::State& st) { raster::circle(st, 320, 240, 30000); }},
      {"circle r 30000 touching the top", [](raster::State& st) { raster::circle(st, 320, 30010, 30000); }},
      {"circle r INT_MAX", [](raster::State& st) { raster::circle(st, 0, 0, INT_MAX); }},
      {"circle r INT_MIN", [](raster::State& st) { raster::circle(st, 0, 0, INT_MIN); }},
      {"ellipse 30000 x 200", [](raster::State& st) { raster::ellipse(st, 300, 200, 0, 360, 30000, 200); }},
      {"ellipse 32767 x 32766", [](raster::State& st) { raster::ellipse(st, -32000, 200, 0, 360, 32767, 32766); }},
      {"lines to 32767",
       [](raster::State& st) {
         raster::line(st, -32767, -32767, 32767, 32767);
         raster::line(st, 32767, -32767, -32767, 32767);
         raster::line(st, -32767, 0, 32767, 1);
         raster::line(st, 0, -32767, 1, 32767);
       }},
      {"lines to INT_MAX",
       [](raster::State& st) {
         // The distance between these ends is 2^32 - 1, too large for a 32-bit int, so the line's
         // arithmetic needs a wider type or an earlier cut.
         raster::line(st, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
         raster::line(st, INT_MIN, 3, INT_MAX, 400);
         raster::line(st, 5, INT_MAX, 7, INT_MIN);
       }},
      {"rectangle", [](raster::State& st) { raster::rectangle(st, -32767, -32767, 32767, 32767); }},
      {"bar", [](raster::State& st) { raster::bar(st, INT_MIN, INT_MIN, INT_MAX, INT_MAX); }},
      {"bar3D", [](raster::State& st) { raster::bar3D(st, -32767, 100, 32767, 300, 32767, true); }},
      {"bar3D INT_MAX depth", [](raster::State& st) { raster::bar3D(st, 10, 20, 30, 40, INT_MAX, true); }},
      {"text",
       [](raster::State& st) {
         raster::outTextXY(st, 636, 476, "\xdb\xdb\xdb");
         // The 300 characters span 2400 columns and so end far left of the screen, with none of
         // them visible.
         raster::outTextXY(st, -32767, -3, std::string(300, '\xdb'));
         // The cells run past INT_MAX within the first character, so working out a pixel's column
         // can overflow.
         raster::outTextXY(st, INT_MAX - 3, 0, "\xdb\xdb");
       }},
      {"pixels",
       [](raster::State& st) {
         raster::putPixel(st, 640, 0, 15);
         raster::putPixel(st, 0, 480, 15);
         raster::putPixel(st, -1, -1, 15);
       }},
  };
  auto g = std::make_unique<Guarded>();
  for (const Case& c : cases) {
    for (bool clip : {true, false}) {
      for (int thickness : {1, 3}) {
        SCOPED_TRACE(::testing::Message()
                     << c.name << (clip ? ", clipping on" : ", clipping off") << ", thickness " << thickness);
        // The guards are filled afresh for each run, so a damaged byte is reported under the shape
        // and settings that caused it.
        std::memset(g->before, 0xA5, sizeof g->before);
        std::memset(g->after, 0x5A, sizeof g->after);
        raster::reset(g->s);
        raster::setViewPort(g->s, 0, 0, 639, 479, clip);
        raster::setLineStyle(g->s, 0, 1, thickness);
        raster::setColor(g->s, 9);
        raster::setFillStyle(g->s, 1, 9);
        c.draw(g->s);
        for (uint8_t b : g->before) ASSERT_EQ(b, 0xA5);
        for (uint8_t b : g->after) ASSERT_EQ(b, 0x5A);
        // The settings share the record with the pixels, so a stray write could miss both guards
        // and still show up here.
        EXPECT_EQ(g->s.view.right, 639);
        EXPECT_EQ(g->s.color, 9);
        EXPECT_EQ(g->s.thickness, thickness);
        // Colours have four bits, so a value of 16 or more would mean that something other than a
        // colour was stored.
        for (int y = 0; y < kHeight; ++y)
          for (int x = 0; x < kWidth; ++x) ASSERT_LT(g->s.pixels[y][x], 16);
      }
    }
  }
}

TEST(RasterBounds, HugeShapesStillShowTheirVisiblePart) {
  auto s = std::make_unique<raster::State>();
  raster::reset(*s);
  raster::line(*s, -32767, -32767, 32767, 32767);
  // Both ends have equal coordinates, so the line passes exactly through every pixel where x
  // equals y.
  EXPECT_EQ(s->pixels[0][0], 15);
  EXPECT_EQ(s->pixels[479][479], 15);
  raster::reset(*s);
  raster::circle(*s, 320, 30010, 30000);  // its top is at row 10
  EXPECT_EQ(s->pixels[10][320], 15);
  // The rows just above and below the top stay black, so the curve is one pixel thick there even
  // at this radius.
  EXPECT_EQ(s->pixels[9][320], 0);
  EXPECT_EQ(s->pixels[11][320], 0);
}

}  // namespace
