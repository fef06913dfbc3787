// The drawing tools, each drawing its shape at the picked points in the
// chosen colour, pattern and thickness; the pen with its pen states; and
// Escape abandoning a shape.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "layout.h"
#include "paint_harness.h"

namespace painttest {
namespace {

using Points = std::set<std::pair<int, int>>;

// Gathers the white pixels in drawing-area coordinates, as a set that can be compared whole with
// an expected shape. Other colours are dropped, so callers that need an exact picture also compare
// the size of drawnPixels.
Points whitePixels(const kttest::Screen& s) {
  Points p;
  for (const AreaPixel& a : drawnPixels(s))
    if (a.color == bgi::White) p.insert({a.x, a.y});
  return p;
}

// Gives an empty string when the status line shows the text and the reason when it doesn't, so
// that comparing with "" prints the reason on failure.
std::string statusOf(const Shot& r, const std::string& text) {
  std::string why;
  return showsText(r.screen, 5, 464, text, bgi::Black, bgi::Cyan, 630, &why) ? "" : why;
}

TEST(LineTool, DrawsFromTheFirstPointToTheSecond) {
  // Drawing starts at (280, 196) in a fresh run, so the second Enter falls on (290, 201). The
  // expected coordinates in the other tests are counted from the same start.
  const Shot r = runPaint(tool(2) + "F5 Enter Right*10 Down*5 Enter Esc SNAP");
  ASSERT_TRUE(r.screen.ok()) << r.snapError << r.run.err;
  const auto drawn = drawnPixels(r.screen);
  ASSERT_EQ(drawn.size(), 11u);  // one pixel per column; the cursor sits on the end point
  std::set<int> columns;
  for (const AreaPixel& p : drawn) {
    EXPECT_EQ(p.color, bgi::White);
    columns.insert(p.x);
    EXPECT_GE(p.y, 196);
    EXPECT_LE(p.y, 201);
  }
  // Eleven pixels in eleven different columns, with 280 and 290 as the outermost, leave no gap and
  // no column with two pixels.
  EXPECT_EQ(columns.size(), 11u);
  EXPECT_EQ(*columns.begin(), 280);
  EXPECT_EQ(*columns.rbegin(), 290);
  EXPECT_EQ(areaAt(r.screen, 280, 196), bgi::White);
  EXPECT_EQ(areaAt(r.screen, 290, 201), bgi::White);
  // Back in the menu, the drawing area framed in cyan again.
  EXPECT_EQ(frameColor(r.screen, kDrawingFrame), bgi::Cyan);
  EXPECT_EQ(statusOf(r, kMenuLine), "");
}

TEST(LineTool, ThickLinesAreThreePixelsWide) {
  const Shot r = runPaint("F3 Down Esc " + tool(2) + "F5 Enter Right*10 Enter Esc SNAP");
  ASSERT_TRUE(r.screen.ok()) << r.snapError << r.run.err;
  // The extra thickness goes one row above and one below the picked row 196, and the line gets no
  // longer: its columns are still 280 to 290.
  Points want;
  for (int x = 280; x <= 290; ++x)
    for (int y = 195; y <= 197; ++y) want.insert({x, y});
  EXPECT_EQ(whitePixels(r.screen), want);
  // whitePixels leaves other colours out, so without this count a stray pixel in another colour
  // would go unnoticed.
  EXPECT_EQ(drawnPixels(r.screen).size(), want.size());
}

TEST(CircleTool, RadiusIsTheWholeDistanceToTheSecondPoint) {
  struct Case {
    const char* toCentre;
    const char* toRadius;
    int cx, cy, rx, ry, radius;
  };
  // The radius is the distance cut to a whole number: 7 across and 7 down is the root of 98, about
  // 9.9, and gives 9, while 300 across and 10 down is about 300.2 and gives 300.
  const Case cases[] = {
      {"", "Right*3 Down*4", 280, 196, 283, 200, 5},
      {"", "Left*6 Up*8", 280, 196, 274, 188, 10},
      {"", "Right*7 Down*7", 280, 196, 287, 203, 9},
      {"Left*180 Up*96", "Right*300 Down*10", 100, 100, 400, 110, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.toCentre) + " / " + c.toRadius);
    const Shot r = runPaint(tool(3) + "F5 " + c.toCentre + " Enter " + c.toRadius + " Enter Esc SNAP");
    ASSERT_TRUE(r.screen.ok()) << r.snapError << r.run.err;
    const int R = c.radius;
    // The four points on the axes that lie inside the drawing area.
    const std::pair<int, int> axes[] = {{c.cx + R, c.cy}, {c.cx - R, c.cy}, {c.cx, c.cy - R}, {c.cx, c.cy + R}};
    for (auto [x, y] : axes) {
      // The large circle leaves the area on three sides: from centre (100, 100) with radius 300
      // only (400, 100) can be looked at.
      if (x < 0 || x > 572 || y < 0 || y > 392) continue;
      EXPECT_EQ(areaAt(r.screen, x, y), bgi::White) << "(" << x << "," << y << ")";
      // The comparisons step one pixel away from the centre along the axis the point lies on, and
      // leave the other coordinate alone. For (285, 196) around (280, 196) that gives (286, 196)
      // outside, and the same sums with the signs turned give (284, 196) inside. Both must be
      // black, so the outline is one pixel thick there.
      const int ox = x + (x > c.cx) - (x < c.cx), oy = y + (y > c.cy) - (y < c.cy);
      EXPECT_EQ(areaAt(r.screen, ox, oy), bgi::Black) << "outside at (" << ox << "," << oy << ")";
      const int ix = x - (x > c.cx) + (x < c.cx), iy = y - (y > c.cy) + (y < c.cy);
      EXPECT_EQ(areaAt(r.screen, ix, iy), bgi::Black) << "inside at (" << ix << "," << iy << ")";
    }
    for (const AreaPixel& p : drawnPixels(r.screen)) {
      // The cursor stands on the second point, which truncation can leave off the circle: in the 7
      // by 7 case it is 9.9 from the centre, too far from radius 9 for the tolerance below.
      if (p.x == c.rx && p.y == c.ry) continue;  // the cursor
      const double d = std::hypot(p.x - c.cx, p.y - c.cy);
      EXPECT_NEAR(d, R, 0.75) << "(" << p.x << "," << p.y << ")";
      EXPECT_EQ(p.color, bgi::White);
    }
    EXPECT_EQ(areaAt(r.screen, c.cx, c.cy), bgi::Black) << "the centre";
  }
}

TEST(EllipseTool, RadiiFromTheXOfOnePointAndTheYOfTheOther) {
  // Centre (200,200), horizontal point (260,50), vertical point (10,230): radii 60 and 30.
  const Shot r = runPaint(tool(4) + "F5 Left*80 Down*4 Enter Right*60 Up*150 Enter Left*250 Down*180 Enter Esc SNAP");
  ASSERT_TRUE(r.screen.ok()) << r.snapError << r.run.err;
  const std::pair<int, int> on[] = {{260, 200}, {140, 200}, {200, 170}, {200, 230}};
  // The neighbours just outside all four ends, two just inside, and the centre must stay black,
  // which fixes both radii to the pixel.
  const std::pair<int, int> off[] = {{261, 200}, {139, 200}, {200, 169}, {200, 231},
                                     {259, 200}, {200, 171}, {200, 200}};
  for (auto [x, y] : on) EXPECT_EQ(areaAt(r.screen, x, y), bgi::White) << x << "," << y;
  for (auto [x, y] : off) EXPECT_EQ(areaAt(r.screen, x, y), bgi::Black) << x << "," << y;
  for (const AreaPixel& p : drawnPixels(r.screen)) {
    if (p.x == 10 && p.y == 230) continue;  // the cursor
    // Points on the ellipse give 1. The tolerance is about one pixel on the short axis, where a
    // row too far out gives 31/30 squared, or 1.068, so the exact ends are checked separately
    // above.
    const double e = std::pow((p.x - 200) / 60.0, 2) + std::pow((p.y - 200) / 30.0, 2);
    EXPECT_NEAR(e, 1.0, 0.07) << "(" << p.x << "," << p.y << ")";
  }
}

TEST(RectangleTool, OutlinesTheBoxWhicheverCornerComesFirst) {
  // The three orders start from the bottom right, the top left and the bottom left corner, and all
  // span (270, 190) to (280, 196).
  const char* picks[] = {"Enter Left*10 Up*6 Enter", "Left*10 Up*6 Enter Right*10 Down*6 Enter",
                         "Left*10 Enter Right*10 Up*6 Enter"};
  for (const char* keys : picks) {
    SCOPED_TRACE(keys);
    const Shot r = runPaint(tool(5) + "F5 " + keys + " Esc SNAP");
    ASSERT_TRUE(r.screen.ok()) << r.snapError << r.run.err;
    Points want;
    // The four corners are inserted twice, once with a row and once with a column, and the set
    // keeps one of each: 22 + 14 - 4 = 32 points.
    for (int x = 270; x <= 280; ++x) want.insert({x, 190}), want.insert({x, 196});
    for (int y = 190; y <= 196; ++y) want.insert({270, y}), want.insert({280, y});
    EXPECT_EQ(whitePixels(r.screen), want);
    EXPECT_EQ(drawnPixels(r.screen).size(), want.size());
  }
}

TEST(FilledBoxTool, FillsWithThePatternInTheDrawingColour) {
  struct Case {
    const char* choices;
    const char* corners;  // from the start (280,196); the box is (280,196)-(290,204)
    int pattern, colour;
    int cursorX, cursorY;
  };
  const Case cases[] = {
      {"F1 Up*11 Esc", "Enter Right*10 Down*8 Enter", 1, bgi::Red, 290, 204},
      {"F1 Up*11 Esc F2 Right*3 Esc", "Enter Right*10 Down*8 Enter", 4, bgi::Red, 290, 204},
      // Second corner above and left of the first.
      {"F1 Up*11 Esc F2 Right*3 Esc", "Right*10 Down*8 Enter Left*10 Up*8 Enter", 4, bgi::Red, 280, 196},
      {"F2 Left Esc", "Right*10 Enter Left*10 Down*8 Enter", 10, bgi::White, 280, 204},
      {"F1 Up*13 Esc F2 Right*6 Esc", "Right*10 Down*8 Enter Left*10 Up*8 Enter", 7, 2, 280, 196},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.choices) + " / " + c.corners);
    const Shot r = runPaint(std::string(c.choices) + " " + tool(6) + "F5 " + c.corners + " Esc SNAP");
    ASSERT_TRUE(r.screen.ok()) << r.snapError << r.run.err;
    kttest::Screen box = r.screen;
    // The cursor stands on the second corner; judge the fill without it.
    const int cx = areaX(c.cursorX), cy = areaY(c.cursorY);
    // Fill patterns repeat every 8 columns, so the pixel 8 columns along in the same row has the
    // colour the covered one should have. The step goes left from column 290 and right from 280,
    // to 282 or 288, and so stays inside the box.
    box.pixels[static_cast<size_t>(cy) * box.width + cx] = r.screen.at(cx + (c.cursorX == 290 ? -8 : 8), cy);
    EXPECT_TRUE(fillsWith(box, {areaX(280), areaY(196), areaX(290), areaY(204)}, c.pattern, c.colour));
    int outside = 0;
    // The cursor needs no exception here, since it stands on a corner of the box.
    for (const AreaPixel& p : drawnPixels(r.screen)) outside += p.x < 280 || p.x > 290 || p.y < 196 || p.y > 204;
    EXPECT_EQ(outside, 0);
  }
}

TEST(EraserTool, ClearsToSolidBlackWhateverIsChosen) {
  // A white box (270,190)-(300,210), then the eraser over (280,196)-(290,204)
  // with pattern 4 and colour button 5 chosen.
  const std::string keys =
      tool(6) + "F5 Left*10 Up*6 Enter Right*30 Down*20 Enter Esc " +
      "F4 Right Esc F2 Right*3 Esc F1 Up*11 Esc F5 Left*20 Up*14 Enter Right*10 Down*8 Enter Esc SNAP";
  // The cursor keeps its place between the two uses of F5. It is left at (300, 210), so Left*20
  // Up*14 brings it to (280, 196), the eraser's first corner. F4 Right moves on from tool 6 to
  // tool 7.
  const Shot r = runPaint(keys);
  ASSERT_TRUE(r.screen.ok()) << r.snapError << r.run.err;
  for (int y = 190; y <= 210; ++y) {
    for (int x = 270; x <= 300; ++x) {
      const bool erased = x >= 280 && x <= 290 && y >= 196 && y <= 204;
      int want = erased ? bgi::Black : bgi::White;
      if (x == 290 && y == 204) want = bgi::Red;    // the cursor, red over black
      if (x == 300 && y == 210) want = bgi::Black;  // the box's last corner, put back by the cursor
      EXPECT_EQ(areaAt(r.screen, x, y), want) << "(" << x << "," << y << ")";
    }
  }
  int outside = 0;
  for (const AreaPixel& p : drawnPixels(r.screen)) outside += p.x < 270 || p.x > 300 || p.y < 190 || p.y > 210;
  EXPECT_EQ(outside, 0);
}

TEST(Pen, DrawsWhileDownAndNotWhileUp) {
  struct Case {
    const char* keys;
    Points white;
  };
  // Builds the expected points on row 196 from inclusive column spans, so {280, 285} stands for
  // six pixels.
  auto row = [](std::initializer_list<std::pair<int, int>> spans) {
    Points p;
    for (auto [from, to] : spans)
      for (int x = from; x <= to; ++x) p.insert({x, 196});
    return p;
  };
  const Case cases[] = {
      {"Right*5 Esc", row({{280, 285}})},
      // Lifting the pen puts back the pixel under the stroke's last point.
      {"Right*5 Del Right*5 Ins Right*5 Esc", row({{280, 284}, {290, 295}})},
      // Capital R is Insert and S is Delete; lower case r does nothing.
      {"Del R Right*3 Esc", row({{280, 283}})},
      {"Del r Right*3 Esc", row({{283, 283}})},
      {"S Right*3 Esc", row({{283, 283}})},
      {"x Esc", row({{280, 280}})},
  };
  // The pen starts down, so moving alone draws. With the pen up the only white pixel is the cursor
  // where it stopped, such as (283, 196) after Right*3.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const Shot r = runPaint(std::string("F5 ") + c.keys + " SNAP");
    ASSERT_TRUE(r.screen.ok()) << r.snapError << r.run.err;
    EXPECT_EQ(whitePixels(r.screen), c.white);
    EXPECT_EQ(drawnPixels(r.screen).size(), c.white.size());
  }
}

TEST(Pen, ThickDotAndColouredStroke) {
  const Shot dot = runPaint("F3 Down Esc F5 x Esc SNAP");
  ASSERT_TRUE(dot.screen.ok());
  // A thick stroke that never moves is one column wide and three rows high, centred on the
  // starting row.
  EXPECT_EQ(whitePixels(dot.screen), (Points{{280, 195}, {280, 196}, {280, 197}}));

  const Shot red = runPaint("F1 Up*11 Esc F5 Down*4 Esc SNAP");
  ASSERT_TRUE(red.screen.ok());
  const auto drawn = drawnPixels(red.screen);
  // Four steps down from row 196 touch rows 196 to 200, five pixels, and the cursor on the last
  // one shows in the drawing colour too.
  ASSERT_EQ(drawn.size(), 5u);
  for (const AreaPixel& p : drawn) {
    EXPECT_EQ(p.x, 280);
    EXPECT_EQ(p.color, bgi::Red);
  }
}

TEST(Pen, StatusLineShowsHelpThenThePenState) {
  const std::string help = "               SUPR  Levantar Pluma              INSERT  Bajar Pluma";
  struct Case {
    const char* keys;
    std::string status;
  };
  // The help stays only until the first key. Even x, which does nothing else, replaces it with the
  // pen's state, and moving leaves that state as it was.
  const Case cases[] = {
      {"", help},
      {"Right", "Pluma bajada"},
      {"x", "Pluma bajada"},
      {"Del", "Pluma levantada"},
      {"Del Right Left", "Pluma levantada"},
      {"Del Ins", "Pluma bajada"},
      {"S R", "Pluma bajada"},
      {"Del r", "Pluma levantada"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const Shot r = runPaint(std::string("F5 ") + c.keys + " SNAP");
    ASSERT_TRUE(r.screen.ok()) << r.snapError << r.run.err;
    EXPECT_EQ(statusOf(r, c.status), "");
    // The white frame shows that drawing is still going on; after Esc the other tests find it
    // cyan.
    EXPECT_EQ(frameColor(r.screen, kDrawingFrame), bgi::White);
  }
}

TEST(ShapeTools, PromptsInOrderAndPassAfterPass) {
  struct Case {
    int tool;
    const char* keys;
    const char* prompt;
  };
  // clang-format off
  const Case cases[] = {
      {2, "", "Primer punto..."},         {2, "Enter", "Segundo punto..."},
      {2, "Enter Enter", "Primer punto..."},  // the next pass
      {3, "", "Centro..."},               {3, "Enter", "Radio..."},
      {4, "Enter", "Radio horizontal..."}, {4, "Enter Enter", "Radio vertical..."},
      {4, "Enter Enter Enter", "Centro..."},
      {5, "", "Primera esquina..."},      {5, "Enter", "Segunda esquina..."},
      {6, "Enter", "Segunda esquina..."}, {7, "Enter", "Segunda esquina..."},
      {7, "Enter Right Enter", "Primera esquina..."},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tool) + ": " + c.keys);
    // The script stops at the prompt under test, without Esc. Each Enter moves to the next prompt,
    // and the one that completes a shape returns to the first: two for a line or box, three for an
    // ellipse.
    const Shot r = runPaint(tool(c.tool) + "F5 " + c.keys + " SNAP");
    ASSERT_TRUE(r.screen.ok()) << r.snapError << r.run.err;
    EXPECT_EQ(statusOf(r, c.prompt), "");
    EXPECT_EQ(frameColor(r.screen, kDrawingFrame), bgi::White);
  }
}

TEST(ShapeTools, EscapeAbandonsTheShapeButKeepsEarlierOnes) {
  struct Case {
    int tool;
    const char* keys;
    Points white;
  };
  Points line;
  // The first line was drawn to column 290, but the cursor standing there puts the earlier black
  // pixel back when it moves on, so the row that stays ends at 289.
  for (int x = 280; x <= 289; ++x) line.insert({x, 196});
  line.insert({290, 201});  // the cursor
  const Case cases[] = {
      {2, "Esc", {{280, 196}}},
      {2, "Enter Right*10 Esc", {{290, 196}}},
      {3, "Enter Right*3 Down*4 Esc", {{283, 200}}},
      {4, "Enter Right*5 Enter Down*5 Esc", {{285, 201}}},
      {5, "Enter Right*5 Down*5 Esc", {{285, 201}}},
      {6, "Enter Right*5 Down*5 Esc", {{285, 201}}},
      {7, "Esc", {{280, 196}}},
      {2, "Enter Right*10 Enter Enter Down*5 Esc", line},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tool) + ": " + c.keys);
    const Shot r = runPaint(tool(c.tool) + "F5 " + c.keys + " SNAP");
    ASSERT_TRUE(r.screen.ok()) << r.snapError << r.run.err;
    // In the cases with no finished shape the single expected point is the cursor where Esc was
    // pressed, so points already picked must leave no mark.
    EXPECT_EQ(whitePixels(r.screen), c.white);
    EXPECT_EQ(drawnPixels(r.screen).size(), c.white.size());
    EXPECT_EQ(statusOf(r, kMenuLine), "") << "drawing ended, back in the menu";
    EXPECT_EQ(frameColor(r.screen, kDrawingFrame), bgi::Cyan);
  }
}

}  // namespace
}  // namespace painttest
