// The window's size rules and its remembered state, as plain numbers and files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "platform/backends/sdl/window_scale.h"
#include "platform/backends/sdl/window_state.h"
#include "platform/backends/sdl/window_title.h"
#include "platform/backends/shared/dirty_band.h"
#include "support/run_program.h"

namespace {

// One desktop and the scale expected on it. The first two numbers are the room a window may take
// up with its frame, not the size of the picture.
struct FitCase {
  int usableW, usableH, scale;
};

// The title: the program alone until it names a document (tuneplay never
// does), then the document, marked while it holds unsaved changes.
TEST(WindowRules, TheTitleNamesTheDocumentAndMarksUnsavedChanges) {
  // One title object goes through every step, so each setDocument call must replace both the name
  // and the mark left by the call before. An empty name brings back the program's name alone, with
  // no dash left behind.
  kt::WindowTitle title("paint");
  EXPECT_EQ(title.plain(), "paint");
  title.setDocument(nullptr, "DIBUJO01.PNG", false);
  EXPECT_EQ(title.plain(), "paint \u2014 DIBUJO01.PNG");
  title.setDocument(nullptr, "DIBUJO01.PNG", true);
  EXPECT_EQ(title.plain(), "paint \u2014 *DIBUJO01.PNG");
  title.setDocument(nullptr, "", false);
  EXPECT_EQ(title.plain(), "paint");
}

// The pointer's point in the window to the screen pixel under it: through
// the whole-number scale and its centring, sharp scaling's 4:3 rectangle,
// an output of more pixels than the window has points, and at the screen's
// edge beyond it.
TEST(WindowRules, APointOfTheWindowIsTheScreenPixelUnderIt) {
  // The window's size (winW, winH) and the pointer (wx, wy) are in window points, while the
  // placement is in output pixels. The two units differ only in the last case; x and y are the
  // screen pixel expected.
  struct Case {
    const char* name;
    kt::ScreenPlacement placed;
    int winW, winH, wx, wy, x, y;
  };
  const kt::ScreenPlacement atTwo{{0, 0, 1280, 960}, 1280, 960};
  const kt::ScreenPlacement centred{kt::integerRect(1500, 1100), 1500, 1100};  // scale 2 from (110, 70)
  const kt::ScreenPlacement sharp{kt::aspectRect(1600, 1000), 1600, 1000};     // 1333x1000 from (133, 0)
  // The same placement as atTwo, but used with a window of half its size: point (100, 50) is
  // output pixel (200, 100), which scale 2 brings back to screen pixel (100, 50).
  const kt::ScreenPlacement dense{{0, 0, 1280, 960}, 1280, 960};               // a window of 640x480 points
  // Points off the picture are held to its nearest edge, each axis on its own. On the left border
  // x = 20 lies before 110 and gives 0, while y still counts: (600 - 70) / 2 = 265. On the right
  // border 1450 is past 110 + 1280 = 1390 and gives 639.
  const Case cases[] = {
      {"the first pixel", atTwo, 1280, 960, 0, 0, 0, 0},
      {"inside a pixel", atTwo, 1280, 960, 3, 5, 1, 2},
      {"the last pixel", atTwo, 1280, 960, 1279, 959, 639, 479},
      {"centred", centred, 1500, 1100, 110 + 2 * 300 + 1, 70 + 2 * 200, 300, 200},
      {"on the left border", centred, 1500, 1100, 20, 600, 0, 265},
      {"on the right border", centred, 1500, 1100, 1450, 10, 639, 0},
      {"beyond the window", atTwo, 1280, 960, 5000, -40, 639, 0},
      {"sharp", sharp, 1600, 1000, 133 + 667, 500, 320, 240},  // 667 * 640 / 1333 = 320.2
      {"sharp's last", sharp, 1600, 1000, 133 + 1332, 999, 639, 479},
      {"more pixels than points", dense, 640, 480, 100, 50, 100, 50},
  };
  for (const Case& c : cases) {
    const kt::ScreenPoint p = kt::screenPointAt(c.placed, c.winW, c.winH, c.wx, c.wy);
    EXPECT_EQ(p.x, c.x) << c.name;
    EXPECT_EQ(p.y, c.y) << c.name;
  }
}

TEST(WindowRules, OpensAtTheLargestScaleThatFitsWithItsFrame) {
  // The frame needs room too: 1280x1024 would hold 1280x960 exactly in width, yet the answer is 1.
  // The scale never drops below 1, even at 320x200, where the picture itself does not fit.
  const FitCase cases[] = {
      {1366, 768, 1},  {1920, 1080, 2}, {2560, 1600, 3}, {3840, 2160, 4},
      {1280, 1024, 1}, {2560, 1440, 2},  // three times 480 leaves no room for a title bar
      {640, 480, 1},   {320, 200, 1},   {1600, 1200, 2}, {7680, 4320, 8},
  };
  for (const FitCase& c : cases)
    EXPECT_EQ(kt::largestFittingScale(c.usableW, c.usableH), c.scale) << c.usableW << "x" << c.usableH;
}

// The rectangle expected in an output of w by h, and the whole-number enlargement that goes before
// the final fit.
struct RectCase {
  int w, h;
  kt::ScaleRect rect;
  int prescale;
};

TEST(WindowRules, SharpScalingFillsTheLargestFourByThreeRectangle) {
  // The tighter side decides. In 1000x700 the height does: 700 * 4 / 3 gives 933, and (1000 - 933)
  // / 2 = 33 on the left. In 800x1000 the width does: 800 * 3 / 4 = 600, with 200 above. The
  // prescale is the width over 640, rounded up: 933 / 640 = 1.46 gives 2, and an exact 1280 / 640
  // stays 2.
  const RectCase cases[] = {
      {1000, 700, {33, 0, 933, 700}, 2},     {1600, 1200, {0, 0, 1600, 1200}, 3}, {1280, 960, {0, 0, 1280, 960}, 2},
      {3840, 2160, {480, 0, 2880, 2160}, 5}, {800, 1000, {0, 200, 800, 600}, 2},  {640, 480, {0, 0, 640, 480}, 1},
  };
  for (const RectCase& c : cases) {
    const kt::ScaleRect r = kt::aspectRect(c.w, c.h);
    EXPECT_EQ(r.x, c.rect.x) << c.w << "x" << c.h;
    EXPECT_EQ(r.y, c.rect.y) << c.w << "x" << c.h;
    EXPECT_EQ(r.w, c.rect.w) << c.w << "x" << c.h;
    EXPECT_EQ(r.h, c.rect.h) << c.w << "x" << c.h;
    EXPECT_EQ(kt::sharpPrescale(r), c.prescale) << c.w << "x" << c.h;
  }
}

TEST(WindowRules, SharpScalingBlendsOnlyWhereTwoScreenPixelsMeet) {
  // A whole-number size is the plain enlargement: no blending at all.
  for (const int scale : {1, 2, 3}) {
    const auto taps = kt::sharpTaps(640 * scale, 640, scale);
    // An assertion that stops the test, since the loop below indexes one tap for each output pixel
    // and would run past the end of a shorter table.
    ASSERT_EQ(taps.size(), 640u * scale);
    for (int i = 0; i < 640 * scale; ++i) {
      EXPECT_EQ(taps[i].first, i / scale) << scale << ": " << i;
      EXPECT_EQ(taps[i].weight, 0) << scale << ": " << i;
    }
  }
  struct Size {
    int out, screen, prescale;
  };
  // Widths and heights of rectangles whose ratio to the screen is not whole, each with its ratio
  // rounded up as prescale: 2160 / 480 = 4.5 gives 5.
  for (const Size& c : {Size{933, 640, 2}, Size{700, 480, 2}, Size{1600, 640, 3}, Size{2160, 480, 5}}) {
    const auto taps = kt::sharpTaps(c.out, c.screen, c.prescale);
    int blended = 0, previous = 0;
    for (const kt::SharpTap& t : taps) {
      // A tap reads one screen pixel or two neighbours. With the checks below, the taps never step
      // backwards and never read past the last screen pixel.
      EXPECT_TRUE(t.second == t.first || t.second == t.first + 1);
      EXPECT_GE(t.first, previous);
      EXPECT_LT(t.second, c.screen);
      EXPECT_LT(t.weight, 256);
      if (t.weight) ++blended;
      previous = t.first;
    }
    EXPECT_EQ(taps.front().first, 0);
    EXPECT_EQ(taps.back().second, c.screen - 1);
    // Sharp, not blurred: one output pixel in each screen pixel's width at most is blended.
    EXPECT_LE(blended, c.screen) << c.out;
    // Without this, a table that never blends would pass every check above.
    EXPECT_GT(blended, 0) << c.out;
  }
}

TEST(WindowRules, TheDirtyBandSpansTheChangedRowsAndColumns) {
  static kt::ScreenPixels shown = {}, now = {};
  EXPECT_TRUE(kt::dirtyBand(now, shown).empty());
  // Each pixel settles different sides of the band: the first the top, the second the bottom and
  // the left, the third the right. All four bounds are inclusive.
  now[10][300] = 4;
  now[200][5] = 1;
  now[120][639] = 15;
  const kt::DirtyBand band = kt::dirtyBand(now, shown);
  EXPECT_EQ(band.top, 10);
  EXPECT_EQ(band.bottom, 200);
  EXPECT_EQ(band.left, 5);
  EXPECT_EQ(band.right, 639);
}

struct RegionCase {
  const char* what;
  std::vector<std::pair<int, int>> changed;  // (row, column)
  // In the order top, bottom, left, right, all inclusive, and listed in the order dirtyRegion must
  // give them.
  std::vector<kt::DirtyBand> region;
};

TEST(WindowRules, TheDirtyRegionHoldsEachStripsStretchesOfChangedRuns) {
  // Columns widen to runs of 8: 300 / 8 = 37, so 296 to 303. Columns 0 and 32 are runs 0 and 4
  // with three between, and join; column 40 is run 5, and the gap of four splits them. Rows 15 and
  // 16 touch but lie in different strips, so they stay apart.
  const RegionCase cases[] = {
      {"nothing changed", {}, {}},
      {"one pixel: its run of 8", {{10, 300}}, {{10, 10, 296, 303}}},
      {"three strips, one rectangle each, in row order",
       {{200, 5}, {10, 300}, {120, 639}},
       {{10, 10, 296, 303}, {120, 120, 632, 639}, {200, 200, 0, 7}}},
      {"one strip, far apart: two rectangles over the strip's changed rows",
       {{20, 0}, {25, 600}},
       {{20, 25, 0, 7}, {20, 25, 600, 607}}},
      {"a gap of three runs is taken in", {{40, 0}, {40, 32}}, {{40, 40, 0, 39}}},
      {"a gap of four runs is not", {{40, 0}, {40, 40}}, {{40, 40, 0, 7}, {40, 40, 40, 47}}},
      {"strips are 16 rows", {{15, 8}, {16, 8}}, {{15, 15, 8, 15}, {16, 16, 8, 15}}},
      {"the last strip", {{479, 639}}, {{479, 479, 632, 639}}},
  };
  // Shared by all the cases, so dirtyRegion must replace what the vector held and not append to
  // it.
  std::vector<kt::DirtyBand> got;
  for (const RegionCase& c : cases) {
    static kt::ScreenPixels shown, now;
    // The arrays are static and keep the last case's pixels, so both are filled afresh. Any colour
    // but 12 would do, since 12 marks the changes.
    std::memset(shown, 3, sizeof shown);
    std::memcpy(now, shown, sizeof now);
    for (const auto& [y, x] : c.changed) now[y][x] = 12;
    kt::dirtyRegion(now, shown, got);
    ASSERT_EQ(got.size(), c.region.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].top, c.region[i].top) << c.what << ", rectangle " << i;
      EXPECT_EQ(got[i].bottom, c.region[i].bottom) << c.what << ", rectangle " << i;
      EXPECT_EQ(got[i].left, c.region[i].left) << c.what << ", rectangle " << i;
      EXPECT_EQ(got[i].right, c.region[i].right) << c.what << ", rectangle " << i;
    }
  }
}

TEST(WindowRules, TheDirtyRegionCoversEveryChangedPixelOnce) {
  static kt::ScreenPixels shown = {}, now = {};
  // A fixed seed gives the same pictures on every run, so a failing round can be repeated.
  std::mt19937 random(20);
  std::vector<kt::DirtyBand> region;
  for (int round = 0; round < 20; ++round) {
    std::memcpy(now, shown, sizeof now);
    // Few scattered changes, or many.
    const int changes = 1 + static_cast<int>(random() % (round % 2 ? 40 : 3000));
    // The same pixel may be hit twice, or be given the colour it already had, so fewer pixels than
    // this may really change. That is why the check below compares the two pictures and keeps no
    // list of hits.
    for (int i = 0; i < changes; ++i) now[random() % 480][random() % 640] = static_cast<uint8_t>(1 + random() % 15);
    kt::dirtyRegion(now, shown, region);
    // Counts the rectangles over each pixel. It is static for its size, and so must be cleared
    // every round.
    static int covered[480][640];
    std::memset(covered, 0, sizeof covered);
    long area = 0;
    for (const kt::DirtyBand& r : region) {
      ASSERT_FALSE(r.empty());
      for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x) ++covered[y][x];
      area += static_cast<long>(r.bottom - r.top + 1) * (r.right - r.left + 1);
    }
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        // Asked of unchanged pixels too: rectangles may take them in, but may not overlap
        // anywhere.
        ASSERT_LE(covered[y][x], 1) << "round " << round << ": (" << x << "," << y << ") in two rectangles";
        if (now[y][x] != shown[y][x]) {
          ASSERT_EQ(covered[y][x], 1) << "round " << round << ": (" << x << "," << y << ")";
        }
      }
    // Scattered changes cost much less than their band.
    const kt::DirtyBand band = kt::dirtyBand(now, shown);
    // Only the odd rounds, with at most 40 changes, are sparse enough for this bound; up to 3000
    // changes can touch most runs of the screen.
    if (round % 2) {
      EXPECT_LT(area * 4, static_cast<long>(band.bottom - band.top + 1) * (band.right - band.left + 1)) << round;
    }
    // The next round starts from this picture, so later rounds compare against mixed colours and
    // not a blank screen.
    std::memcpy(shown, now, sizeof shown);
  }
}

TEST(WindowState, ReadsWhatItWroteAndIgnoresDamage) {
  kttest::TempDir dir;
  // Neither directory above the file exists yet, so the first write has to create them.
  const std::string path = (dir / "deep" / "ktsuite" / "window").string();
  EXPECT_EQ(kt::readWindowState(path), kt::WindowState{}) << "a missing file";
  std::string error;
  ASSERT_TRUE(kt::writeWindowState(path, {3, true}, error)) << error;
  EXPECT_EQ(kt::readWindowState(path), (kt::WindowState{3, true}));
  ASSERT_TRUE(kt::writeWindowState(path, {1, false}, error)) << error;
  EXPECT_EQ(kt::readWindowState(path), (kt::WindowState{1, false}));

  // Each text must give the whole default state, with no sound line kept from a damaged file.
  // Scales 0 and 17 are out of range, and the order and number of lines count as well.
  const char* damaged[] = {
      "",
      "scale 2\n",
      "scale two\nfullscreen 0\n",
      "scale 0\nfullscreen 0\n",
      "scale 17\nfullscreen 0\n",
      "scale 2\nfullscreen 2\n",
      "fullscreen 0\nscale 2\n",
      "scale 2\nfullscreen 0\nscale 3\n",
      "\x7f"
      "ELF\x02\x01\x01",
  };
  for (const char* text : damaged) {
    kttest::writeFile(path, text);
    EXPECT_EQ(kt::readWindowState(path), kt::WindowState{}) << text;
  }
  // The two lines at the end are well formed; it is the 1000 spaces before them that must get the
  // file refused.
  kttest::writeFile(path, std::string(1000, ' ') + "scale 2\nfullscreen 0\n");
  EXPECT_EQ(kt::readWindowState(path), kt::WindowState{}) << "an overlong file";
}

TEST(WindowState, LivesUnderTheStateDirectory) {
  const char* oldState = std::getenv("XDG_STATE_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied before the first setenv, which may invalidate the pointers getenv returned.
  const std::string savedState = oldState ? oldState : "", savedHome = oldHome ? oldHome : "";
  setenv("HOME", "/home/someone", 1);
  setenv("XDG_STATE_HOME", "/var/state", 1);
  EXPECT_EQ(kt::windowStatePath(), "/var/state/ktsuite/window");
  // A relative path does not count as a state directory, so the one under HOME is used, just as
  // when the variable is unset.
  setenv("XDG_STATE_HOME", "relative/state", 1);
  EXPECT_EQ(kt::windowStatePath(), "/home/someone/.local/state/ktsuite/window");
  unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(kt::windowStatePath(), "/home/someone/.local/state/ktsuite/window");
  unsetenv("HOME");
  EXPECT_EQ(kt::windowStatePath(), "");
  // Both variables are unset by now, so one that was missing at the start needs nothing. The
  // checks above are EXPECTs, so a failure still reaches these lines and later tests get their
  // environment back.
  if (oldState) setenv("XDG_STATE_HOME", savedState.c_str(), 1);
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
