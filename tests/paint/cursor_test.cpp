// The cursor: its readout, its keys with the diagonals and the clamping at
// the edges, and the colour it shows in. The line tool takes the keys, so
// nothing but the cursor is drawn until a point is confirmed.
#include <gtest/gtest.h>

#include <string>

#include "layout.h"
#include "paint_harness.h"

namespace painttest {
namespace {

const std::string kLineTool = "F4 Right Esc F5 ";

// The readout of the coordinate box: arrow labels and the two numbers.
void expectReadout(const kttest::Screen& s, int x, int y) {
  std::string why;
  EXPECT_TRUE(showsText(s, 13, 412, "\x1a", bgi::White, bgi::Black, 8, &why)) << why;
  EXPECT_TRUE(showsText(s, 13, 435, "\x19", bgi::White, bgi::Black, 8, &why)) << why;
  EXPECT_TRUE(showsText(s, 31, 412, std::to_string(x), bgi::White, bgi::Black, 31, &why)) << "column: " << why;
  EXPECT_TRUE(showsText(s, 31, 435, std::to_string(y), bgi::White, bgi::Black, 31, &why)) << "row: " << why;
}

TEST(Cursor, FirstStepShowsTheStartBeforeAnyKey) {
  const Shot r = runPaint(kLineTool + "SNAP");
  ASSERT_TRUE(r.screen.ok()) << r.snapError << r.run.err;
  expectReadout(r.screen, 280, 196);
  EXPECT_TRUE(drawnPixels(r.screen).empty()) << "no cursor before the first key";
  EXPECT_EQ(frameColor(r.screen, kDrawingFrame), bgi::White);
  std::string why;
  EXPECT_TRUE(showsText(r.screen, 5, 464, "Primer punto...", bgi::Black, bgi::Cyan, 630, &why)) << why;
  // "?" shares F5's byte and starts the tools too.
  const Shot question = runPaint("F4 Right Esc ? SNAP");
  ASSERT_TRUE(question.screen.ok());
  EXPECT_EQ(question.screen.pixels, r.screen.pixels);
}

TEST(Cursor, KeysMoveOnePixelAndStopAtTheEdges) {
  struct Case {
    const char* keys;
    int x, y;
  };
  const Case cases[] = {
      {"Right", 281, 196},
      {"Left*280", 1, 196},
      {"Left*300 Home", 1, 195},
      {"Left*279 Up*4 Home", 1, 191},
      {"Down*200", 280, 391},
      {"Up*200", 280, 1},
      {"Right*300", 571, 196},
      {"Right*300 Down*200 PgDn", 571, 391},
      {"Up*200 PgUp*3", 283, 1},
      {"Left*300 Down*200 End", 1, 391},
      {"Home", 279, 195},
      {"PgUp", 281, 195},
      {"End", 279, 197},
      {"PgDn", 281, 197},
      {"Home*2 PgDn", 279, 195},
      // Capital letters share the scan codes' bytes; lower case does nothing.
      {"G", 279, 195},
      {"H", 280, 195},
      {"I", 281, 195},
      {"K", 279, 196},
      {"M", 281, 196},
      {"O", 279, 197},
      {"P", 280, 197},
      {"Q", 281, 197},
      {"h k m p", 280, 196},
      {"Ins Del R S", 280, 196},
      {"Left*180", 100, 196},
      {"Left*181", 99, 196},  // the readout loses its third digit cleanly
      {"Up*187", 280, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const Shot r = runPaint(kLineTool + c.keys + " SNAP");
    ASSERT_TRUE(r.screen.ok()) << r.snapError << r.run.err;
    expectReadout(r.screen, c.x, c.y);
    // Only the cursor is in the picture: every pixel it left was put back.
    const auto drawn = drawnPixels(r.screen);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].x, c.x);
    EXPECT_EQ(drawn[0].y, c.y);
    EXPECT_EQ(drawn[0].color, bgi::White);
  }
}

TEST(Cursor, ShowsInTheDrawingColourUnlessThePixelHasIt) {
  struct Case {
    const char* keys;
    int x, y, colour;
  };
  const Case cases[] = {
      // White over a white line: yellow.
      {"F4 Right Esc F5 Enter Right*10 Enter Left", 289, 196, bgi::Yellow},
      // Black over black: white.
      {"F1 Down Esc F4 Right Esc F5 Right", 281, 196, bgi::White},
      // Red over the white line: red.
      {"F4 Right Esc F5 Enter Right*10 Enter Esc F1 Up*11 Esc F5 Left", 289, 196, bgi::Red},
      // Red over a red line: one colour lower, cyan.
      {"F1 Up*11 Esc F4 Right Esc F5 Enter Right*10 Enter Left", 289, 196, bgi::Cyan},
      // White over black: white.
      {"F4 Right Esc F5 Right", 281, 196, bgi::White},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const Shot r = runPaint(std::string(c.keys) + " SNAP");
    ASSERT_TRUE(r.screen.ok()) << r.snapError << r.run.err;
    EXPECT_EQ(areaAt(r.screen, c.x, c.y), c.colour);
  }
}

TEST(Cursor, PixelUnderTheCursorComesBackWhenItMovesOn) {
  // The line ends where the cursor stood; the cursor saved black there before
  // the line was drawn, and puts black back when it leaves.
  const Shot r = runPaint(kLineTool + "Enter Right*10 Enter Left*2 SNAP");
  ASSERT_TRUE(r.screen.ok()) << r.snapError << r.run.err;
  for (int x = 280; x <= 287; ++x) EXPECT_EQ(areaAt(r.screen, x, 196), bgi::White) << x;
  EXPECT_EQ(areaAt(r.screen, 288, 196), bgi::Yellow) << "the cursor";
  EXPECT_EQ(areaAt(r.screen, 289, 196), bgi::White) << "the line again";
  EXPECT_EQ(areaAt(r.screen, 290, 196), bgi::Black) << "the last point, put back";
}

TEST(Cursor, TheCursorStaysInThePictureBetweenRuns) {
  const Shot r = runPaint(kLineTool + "Right*5 Esc F1 Up Esc SNAP");
  ASSERT_TRUE(r.screen.ok());
  const auto drawn = drawnPixels(r.screen);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].x, 285);
  EXPECT_EQ(drawn[0].color, bgi::White);
  expectReadout(r.screen, 285, 196);
  // The next run starts from there and puts the old pixel back.
  const Shot again = runPaint(kLineTool + "Right*5 Esc F5 Down SNAP");
  ASSERT_TRUE(again.screen.ok());
  const auto moved = drawnPixels(again.screen);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].x, 285);
  EXPECT_EQ(moved[0].y, 197);
}

}  // namespace
}  // namespace painttest
