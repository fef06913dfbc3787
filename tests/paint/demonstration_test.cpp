// The demonstration of random shapes before the menu: the same for the same
// seed, only inside the drawing area, and gone once a key stops it.
#include <gtest/gtest.h>

#include "layout.h"
#include "paint_harness.h"

namespace painttest {
namespace {

// Pixels outside the drawing-area viewport and above the status line that differ.
int differencesOutsideTheArea(const kttest::Screen& a, const kttest::Screen& b) {
  int n = 0;
  for (int y = 0; y < 460; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool inside = x >= 66 && x <= 638 && y >= 1 && y <= 393;
      n += !inside && a.at(x, y) != b.at(x, y);
    }
  return n;
}

TEST(Demonstration, AtLeastOneCycleEvenWithAKeyWaiting) {
  // The picture is taken at the first key test, after the first cycle.
  const Shot r = runPaint("SNAP x SNAP", "5");
  ASSERT_EQ(r.screens.size(), 2u);
  ASSERT_TRUE(r.screens[0].ok() && r.screens[1].ok()) << r.snapError << r.run.err;
  EXPECT_FALSE(drawnPixels(r.screens[0]).empty());
  // While it runs, the status line is an empty cyan band.
  EXPECT_EQ(countOther(r.screens[0], 0, 460, 639, 479, bgi::Cyan), 0);
  // The key stops it, the drawing area is cleared, the menu waits.
  EXPECT_TRUE(drawnPixels(r.screens[1]).empty());
  std::string why;
  EXPECT_TRUE(showsText(r.screens[1], 5, 464, kMenuLine, bgi::Black, bgi::Cyan, 630, &why)) << why;
}

TEST(Demonstration, ManyCyclesStayInsideTheDrawingArea) {
  for (const char* seed : {"1", "2", "3", "12345"}) {
    SCOPED_TRACE(seed);
    const Shot r = runPaint("pause:400 SNAP x SNAP", seed);
    ASSERT_EQ(r.screens.size(), 2u);
    ASSERT_TRUE(r.screens[0].ok() && r.screens[1].ok()) << r.snapError << r.run.err;
    EXPECT_GT(drawnPixels(r.screens[0]).size(), 1000u);
    EXPECT_EQ(differencesOutsideTheArea(r.screens[0], r.screens[1]), 0);
    EXPECT_EQ(countOther(r.screens[0], 0, 460, 639, 479, bgi::Cyan), 0);
    EXPECT_TRUE(drawnPixels(r.screens[1]).empty());
  }
}

TEST(Demonstration, SameSeedSamePictures) {
  const Shot a = runPaint("pause:50 SNAP x", "42");
  const Shot b = runPaint("pause:50 SNAP x", "42");
  const Shot c = runPaint("pause:50 SNAP x", "43");
  ASSERT_TRUE(a.screen.ok() && b.screen.ok() && c.screen.ok()) << a.snapError << a.run.err;
  EXPECT_EQ(a.screen.pixels, b.screen.pixels);
  EXPECT_NE(a.screen.pixels, c.screen.pixels);
}

}  // namespace
}  // namespace painttest
