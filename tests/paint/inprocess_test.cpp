// The program run in-process on a fresh state record, the way a fuzzer
// drives it: the record afterwards holds what the keys chose.
#include <gtest/gtest.h>

#include <cstdlib>

#include "layout.h"
#include "paint/panels.h"
#include "paint/program.h"
#include "platform/bgi.h"
#include "platform/platform.h"
#include "platform/process/settings.h"
#include "platform/seam/backend.h"

namespace painttest {
namespace {

void startHeadless(const char* keys, const char* seed) {
  kt::Settings settings = kt::headlessSettings(keys);
  settings.seedGiven = true;
  settings.seed = std::stoull(seed);
  char name[] = "paint";
  char* argv[] = {name, nullptr};
  kt::startPlatform(settings, 1, argv, "paint");
}

int runInProcess(const char* keys, paint::PaintState& s) {
  startHeadless(keys, "9");
  return paint::runPaint(s);
}

TEST(InProcess, FreshRecordsRunTheWholeProgram) {
  paint::PaintState s;
  ASSERT_EQ(runInProcess("F1 Up Esc F5 Right*3 Esc F4 Left Esc", s), 0);
  EXPECT_TRUE(s.quitRequested);
  EXPECT_EQ(s.currentTool, 8);
  EXPECT_EQ(s.previousTool, 8);
  EXPECT_EQ(s.currentColor, 15);
  EXPECT_EQ(s.cursorX, 283);
  EXPECT_EQ(s.cursorY, 196);
  EXPECT_FALSE(s.cursorFirstStep);
  EXPECT_EQ(s.lastKey, kt::key::kEscape);
  EXPECT_TRUE(s.penDown);
  EXPECT_EQ(s.statusText, kMenuLine);
  // Tables numbered from 1, the pattern faces refilled in the new colour.
  EXPECT_EQ(s.colorButtons[16].fillColor, 15);
  EXPECT_EQ(s.colorButtons[16].index, 16);
  EXPECT_EQ(s.patternButtons[3].fillColor, 14);
  EXPECT_EQ(s.patternButtons[10].fillPattern, 10);
  EXPECT_EQ(s.toolButtons[8].right, 620);
  EXPECT_EQ(s.toolButtons[7].right, 555);
  EXPECT_EQ(s.thicknessButtons[2].icon, 2);
  // The pen stroke in yellow, the cursor on its end.
  for (int x = 280; x <= 283; ++x) EXPECT_EQ(kt::screen().pixels[197][66 + x], 14) << x;
  EXPECT_EQ(kt::screen().pixels[197][66 + 284], 0);

  paint::PaintState again;
  ASSERT_EQ(runInProcess("F4 Left Esc", again), 0);
  EXPECT_EQ(again.currentColor, 16);
  EXPECT_EQ(again.cursorX, 280);
  EXPECT_EQ(kt::screen().pixels[197][66 + 280], 0) << "a new run starts on a clean screen";
}

// The demonstration passes pattern k to SetFillStyle as it is; for k 12..14
// the graphics layer refuses it and the solid cyan of the panels stays.
TEST(InProcess, DemonstrationKeepsTheLastAcceptedFillStyle) {
  int refused = 0, accepted = 0;
  for (int seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    startHeadless("x", std::to_string(seed).c_str());
    paint::PaintState s;
    paint::startGraphics(s);
    paint::buildColorButtons(s);
    paint::buildPatternButtons(s, 15);
    paint::buildThicknessButtons(s);
    paint::buildToolButtons(s);
    bgi::ClearViewPort();
    paint::drawScreenLayout();
    paint::drawColorPanel(s);
    paint::drawPatternPanel(s);
    paint::drawThicknessPanel(s);
    paint::drawToolPanel(s);
    paint::showDemonstration();  // one cycle: the key is already waiting
    // The same numbers again: x, y, r, then k.
    kt::randomize();
    for (int i = 0; i < 3; ++i) kt::randomBelow(600);
    const int k = static_cast<int>(kt::randomBelow(15));
    if (k >= 12) {
      ++refused;
      EXPECT_EQ(kt::screen().fillPattern, 1);
      EXPECT_EQ(kt::screen().fillColor, 3);
    } else {
      ++accepted;
      EXPECT_EQ(kt::screen().fillPattern, k);
      EXPECT_EQ(kt::screen().fillColor, k);
    }
    bgi::RestoreCrtMode();
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace painttest
