// The start-up screen: frames, panels, icons, hatch, the empty regions and
// the menu line, and what happens when there is no screen at all.
#include <gtest/gtest.h>

#include <cstdlib>

#include "layout.h"
#include "paint_harness.h"

namespace painttest {
namespace {

// The first key stops the demonstration; F1 Esc opens and closes a selector.
class StartupScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { shot_ = new Shot(runPaint("F1 Esc SNAP")); }
  static void TearDownTestSuite() { delete shot_; }
  void SetUp() override { ASSERT_TRUE(shot_->screen.ok()) << shot_->snapError << shot_->run.err; }
  const kttest::Screen& s() const { return shot_->screen; }
  static Shot* shot_;
};
Shot* StartupScreen::shot_ = nullptr;

TEST_F(StartupScreen, ScriptEndsWhileTheMenuWaits) {
  EXPECT_EQ(shot_->run.status, 3);
  EXPECT_NE(shot_->run.err.find("key script ended"), std::string::npos);
}

TEST_F(StartupScreen, FramesAreCyanAndBoxAndDrawingAreaBlack) {
  // Frames are three pixels thick, centred on their rectangles.
  for (const Rect& r : {kColorFrame, kPatternFrame, kCoordinateFrame, kThicknessFrame, kToolFrame}) {
    const int mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
    for (int d = -1; d <= 1; ++d) {
      if (r.top + d >= 0) {
        EXPECT_EQ(s().at(mx, r.top + d), bgi::Cyan) << "top of frame at x " << mx;
      }
      EXPECT_EQ(s().at(mx, r.bottom + d), bgi::Cyan) << "bottom of frame at x " << mx;
      if (r.left + d >= 0) {
        EXPECT_EQ(s().at(r.left + d, my), bgi::Cyan) << "left of frame at y " << my;
      }
      if (r.right + d < 640) {
        EXPECT_EQ(s().at(r.right + d, my), bgi::Cyan) << "right of frame at y " << my;
      }
    }
  }
  // The drawing area's frame loses its inner pixels on three sides to the
  // viewport, which the end of the demonstration clears.
  const int mx = 352, my = 197;
  EXPECT_EQ(s().at(mx, 0), bgi::Cyan);
  EXPECT_EQ(s().at(mx, 1), bgi::Black);
  EXPECT_EQ(s().at(64, my), bgi::Cyan);
  EXPECT_EQ(s().at(65, my), bgi::Cyan);
  EXPECT_EQ(s().at(66, my), bgi::Black);
  EXPECT_EQ(s().at(638, my), bgi::Black);
  EXPECT_EQ(s().at(639, my), bgi::Cyan);
  for (int y = 394; y <= 396; ++y) EXPECT_EQ(s().at(mx, y), bgi::Cyan) << y;

  EXPECT_EQ(countOther(s(), 2, 399, 61, 457, bgi::Black), 0) << "coordinate box";
  EXPECT_EQ(countOther(s(), 66, 1, 638, 393, bgi::Black), 0) << "drawing area";
}

TEST_F(StartupScreen, ColourPanelHasWhitePressedAndSolidFaces) {
  for (int n = 1; n <= 16; ++n) {
    const Rect r = colorButton(n);
    EXPECT_TRUE(showsPattern(s(), r, 1, n - 1)) << "colour button " << n;
    if (n == 16) {
      EXPECT_TRUE(isPressed(s(), r));
    } else {
      EXPECT_TRUE(isPlain(s(), r)) << "colour button " << n;
    }
  }
  // Button 1: black face inside a cyan border.
  EXPECT_EQ(s().at(15, 15), bgi::Black);
  EXPECT_EQ(s().at(5, 15), bgi::Cyan);
  // Button 16 pressed: the white edges win at the bottom-left and top-right corners.
  EXPECT_EQ(s().at(35, 215), bgi::Black);
  EXPECT_EQ(s().at(35, 235), bgi::White);
  EXPECT_EQ(s().at(55, 215), bgi::White);
  EXPECT_EQ(s().at(45, 225), bgi::White);
}

TEST_F(StartupScreen, PatternFacesAreWhiteWithSolidPressed) {
  for (int n = 1; n <= 10; ++n) {
    const Rect r = patternButton(n);
    EXPECT_TRUE(showsPattern(s(), r, n, bgi::White)) << "pattern button " << n;
    EXPECT_TRUE(n == 1 ? isPressed(s(), r) : isPlain(s(), r)) << "pattern button " << n;
  }
}

TEST_F(StartupScreen, ThicknessAndToolButtonsWithIcons) {
  EXPECT_TRUE(isPressed(s(), thicknessButton(1)));
  EXPECT_TRUE(isPlain(s(), thicknessButton(2)));
  // Icon 1 a thin line at row 413, icon 2 a thick one around row 442.
  EXPECT_EQ(s().at(95, 412), bgi::Cyan);
  EXPECT_EQ(s().at(95, 413), bgi::Black);
  EXPECT_EQ(s().at(95, 414), bgi::Cyan);
  for (int y = 441; y <= 443; ++y) EXPECT_EQ(s().at(95, y), bgi::Black) << y;
  EXPECT_EQ(s().at(95, 440), bgi::Cyan);
  EXPECT_EQ(s().at(95, 444), bgi::Cyan);

  for (int n = 1; n <= 8; ++n)
    EXPECT_TRUE(n == 1 ? isPressed(s(), toolButton(n)) : isPlain(s(), toolButton(n))) << "tool " << n;
  // Circle icon: radius 12 around (295,430); rectangle icon corners; filled-box hatch in light blue.
  EXPECT_EQ(s().at(307, 430), bgi::Black);
  EXPECT_EQ(s().at(295, 430), bgi::Cyan);
  EXPECT_EQ(s().at(400, 420), bgi::Black);
  EXPECT_EQ(s().at(430, 440), bgi::Black);
  EXPECT_EQ(s().at(415, 430), bgi::Cyan);
  EXPECT_TRUE(fillsWith(s(), {460, 420, 490, 440}, 6, 9));
  // Eraser icon: blue front face outlined in black.
  EXPECT_EQ(s().at(525, 435), 1);
  EXPECT_EQ(s().at(520, 435), bgi::Black);
  // Exit icon: "Salir" over "al SO", black on the cyan face.
  std::string why;
  EXPECT_TRUE(showsText(s(), 578, 420, "Salir", bgi::Black, bgi::Cyan, 40, &why)) << why;
  EXPECT_TRUE(showsText(s(), 578, 430, "al SO", bgi::Black, bgi::Cyan, 40, &why)) << why;
}

TEST_F(StartupScreen, HatchInTheLeftColumnAndBelowTheDrawingArea) {
  auto hatched = [&](int l, int t, int r, int b) { return fillsWith(s(), {l, t, r, b}, 7, bgi::Cyan); };
  EXPECT_TRUE(hatched(28, 2, 32, 241)) << "between the colour button columns";
  EXPECT_TRUE(hatched(28, 248, 32, 393)) << "between the pattern button columns";
  EXPECT_TRUE(hatched(128, 399, 153, 457)) << "tool panel, left of tool 1";
  EXPECT_TRUE(hatched(67, 427, 122, 428)) << "thickness panel, between the buttons";
}

TEST_F(StartupScreen, MenuLineIsBlackTextAtFiveSixtyFour) {
  std::string why;
  EXPECT_TRUE(showsText(s(), 5, 464, kMenuLine, bgi::Black, bgi::Cyan, 630, &why)) << why;
  EXPECT_EQ(countOther(s(), 0, 460, 639, 463, bgi::Cyan), 0);
  EXPECT_EQ(countOther(s(), 0, 472, 639, 479, bgi::Cyan), 0);
  EXPECT_EQ(countOther(s(), 0, 460, 4, 479, bgi::Cyan), 0);
  // "F1 Color" begins at the 4th character.
  EXPECT_EQ(countOther(s(), 5, 464, 28, 471, bgi::Cyan), 0);
  EXPECT_GT(countOther(s(), 29, 464, 36, 471, bgi::Cyan), 0);
}

TEST_F(StartupScreen, MatchesTheGoldenPicture) {
  std::string error;
  const kttest::Screen golden = kttest::readPng(std::string(KT_SOURCE_DIR) + "/tests/paint/startup_screen.png", &error);
  ASSERT_TRUE(golden.ok()) << error;
  ASSERT_EQ(golden.width, s().width);
  ASSERT_EQ(golden.height, s().height);
  int differ = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < golden.height; ++y)
    for (int x = 0; x < golden.width; ++x)
      if (golden.at(x, y) != s().at(x, y) && differ++ == 0) firstX = x, firstY = y;
  EXPECT_EQ(differ, 0) << "first difference at (" << firstX << "," << firstY << ")";
}

TEST(WindowMode, WithoutADisplayGraphicsNeverStart) {
  // A clean environment: no display to reach, and SDL left to choose its driver.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  kttest::TempDir dir;
  kttest::RunOptions o;
  o.headless = false;
  o.cwd = dir.path();
  const kttest::RunResult r = kttest::run(kttest::programPath("paint").string(), o);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, "BGI Error: Graphics not initialized (use InitGraph)\n");
}

}  // namespace
}  // namespace painttest
