// The four selectors: arrow keys with wrap-around, the white frame while one
// runs, the pattern faces in the drawing colour, and leaving through tool 8.
#include <gtest/gtest.h>

#include "layout.h"
#include "paint_harness.h"

namespace painttest {
namespace {

// Describes one selector for the shared checks: button turns a number from 1 to count into that
// button's rectangle, and frame is the outline whose colour tells whether the selector is running.
struct Panel {
  const char* name;
  int count;
  Rect (*button)(int);
  Rect frame;
};
const Panel kColours{"colour", 16, colorButton, kColorFrame};
const Panel kPatterns{"pattern", 10, patternButton, kPatternFrame};
const Panel kThickness{"thickness", 2, thicknessButton, kThicknessFrame};
const Panel kTools{"tool", 8, toolButton, kToolFrame};

struct SelectorCase {
  const char* keys;  // the picture is taken while the selector waits
  const Panel* panel;
  int pressed;
};

// A fresh run has colour 16, pattern 1, thickness 1 and tool 1 pressed, and the moves count from
// there. F1 Up gives 16 - 1 = 15, F1 Down wraps from 16 to 1, and Left*16 goes once round to 16
// again. The characters ; < = > open the same selectors as F1 to F4, and H P K M move as the
// arrows do, while a lower-case h changes nothing.
TEST(Selectors, ArrowsMoveThePressedButtonAndWrapAround) {
  // clang-format off
  const SelectorCase cases[] = {
      {"F1 Down", &kColours, 1},           {"F1 Down Up", &kColours, 16},
      {"F1 Up", &kColours, 15},            {"F1 Right Right", &kColours, 2},
      {"F1 Left*16", &kColours, 16},       {"F1 x Enter F2", &kColours, 16},
      {"; M", &kColours, 1},               {"F1 H", &kColours, 15},
      {"F1 h", &kColours, 16},             {"F2 Up", &kPatterns, 10},
      {"F2 Up Down", &kPatterns, 1},       {"F2 Right*3", &kPatterns, 4},
      {"< P", &kPatterns, 2},              {"F3 Down", &kThickness, 2},
      {"F3 Down Down", &kThickness, 1},    {"F3 Up", &kThickness, 2},
      {"= K M K", &kThickness, 2},         {"F4 Left", &kTools, 8},
      {"F4 Right*7", &kTools, 8},          {"F4 Right*8", &kTools, 1},
      {"> Right", &kTools, 2},             {"F4 Left Right", &kTools, 1},
  };
  // clang-format on
  for (const SelectorCase& c : cases) {
    SCOPED_TRACE(c.keys);
    const Shot r = runPaint(std::string(c.keys) + " SNAP");
    ASSERT_TRUE(r.screen.ok()) << r.snapError << r.run.err;
    // Status 3 means the keys ran out while the program was still waiting, as they must here: no
    // case closes its selector.
    EXPECT_EQ(r.run.status, 3);
    EXPECT_EQ(frameColor(r.screen, c.panel->frame), bgi::White) << "the running selector's frame";
    // Looking at the whole panel, not just the pressed button, also shows that the button left
    // behind was drawn plain again.
    for (int n = 1; n <= c.panel->count; ++n) {
      const Rect b = c.panel->button(n);
      if (n == c.pressed) {
        EXPECT_TRUE(isPressed(r.screen, b)) << c.panel->name << " button " << n << " should be pressed";
      } else {
        EXPECT_TRUE(isPlain(r.screen, b)) << c.panel->name << " button " << n << " should be plain";
      }
    }
    for (const Panel* other : {&kColours, &kPatterns, &kThickness, &kTools})
      if (other != c.panel) {
        EXPECT_EQ(frameColor(r.screen, other->frame), bgi::Cyan) << other->name;
      }
  }
}

// Colour button n draws in colour n - 1, so Up*11 from button 16 reaches button 5 and colour 4,
// red. The pictures are taken with the colour selector still open, so the faces must change with
// the move itself and not wait for Esc.
TEST(Selectors, PatternFacesFollowTheDrawingColour) {
  struct Case {
    const char* keys;
    int faceColour;
    int pressedPattern;
  };
  const Case cases[] = {
      {"F1 Down", bgi::Black, 1},              // colour button 1: every face black
      {"F1 Up", bgi::Yellow, 1},               // button 15 draws in 14
      {"F2 Right Esc F1 Up*11", bgi::Red, 2},  // button 5, with pattern 2 still pressed
      {"F1 Down Up", bgi::White, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const Shot r = runPaint(std::string(c.keys) + " SNAP");
    ASSERT_TRUE(r.screen.ok()) << r.snapError << r.run.err;
    for (int n = 1; n <= 10; ++n) {
      EXPECT_TRUE(showsPattern(r.screen, patternButton(n), n, c.faceColour)) << "pattern button " << n;
      EXPECT_EQ(isPressed(r.screen, patternButton(n)), n == c.pressedPattern) << "pattern button " << n;
    }
  }
  // After colour button 1 the faces are black through and through.
  const Shot black = runPaint("F1 Down SNAP");
  ASSERT_TRUE(black.screen.ok());
  for (int n = 1; n <= 10; ++n) {
    // Two pixels are left off on each side to keep the button's edge lines out of the count.
    const Rect b = patternButton(n);
    EXPECT_EQ(countOther(black.screen, b.left + 2, b.top + 2, b.right - 2, b.bottom - 2, bgi::Black), 0) << n;
  }
}

TEST(Selectors, EscapeAloneChangesNothing) {
  // The x in the second run only ends the demonstration, which F1 does in the first, so both
  // pictures show the idle menu and must agree pixel for pixel.
  const Shot once = runPaint("F1 Esc F2 Esc F3 Esc F4 Esc SNAP");
  const Shot none = runPaint("x SNAP");
  ASSERT_TRUE(once.screen.ok() && none.screen.ok());
  EXPECT_EQ(once.screen.pixels, none.screen.pixels);
}

TEST(Selectors, ExitToolIsWiderAndPressedAtItsRealEdge) {
  const Shot r = runPaint("F4 Left SNAP");
  ASSERT_TRUE(r.screen.ok());
  // Three white columns make the pressed right edge, and column 618 just inside them is still the
  // cyan face.
  for (int x = 619; x <= 621; ++x) EXPECT_EQ(r.screen.at(x, 445), bgi::White) << x;
  EXPECT_EQ(r.screen.at(618, 445), bgi::Cyan);
  EXPECT_EQ(r.screen.at(597, 410), bgi::Black);
  std::string why;
  EXPECT_TRUE(showsText(r.screen, 578, 430, "al SO", bgi::Black, bgi::Cyan, 40, &why)) << why;
}

// Tool 8 is one step left of tool 1 by wrapping, or seven steps right. What counts is the tool
// pressed when Esc arrives: Left Left ends on tool 7, so the menu goes on waiting and the script
// runs out with status 3.
TEST(Selectors, ClosingOnTheExitToolEndsTheProgram) {
  struct Case {
    const char* keys;
    int status;
  };
  const Case cases[] = {
      {"F4 Left Esc", 0},          {"F4 Right*7 Esc", 0},
      {"F1 Down Esc F4 K Esc", 0}, {"F4 Left Right Esc F4 Left Esc", 0},
      {"F4 Left Right Esc", 3},  // moved past tool 8 before closing: still running
      {"F4 Left Left Esc", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const Shot r = runPaint(c.keys);
    EXPECT_EQ(r.run.status, c.status) << r.run.err;
    EXPECT_EQ(r.run.err.find("key script ended") != std::string::npos, c.status == 3) << r.run.err;
    EXPECT_EQ(r.run.out, "");
  }
  // Keys after the exit are never read.
  const Shot after = runPaint("F4 Left Esc F1 SNAP");
  EXPECT_EQ(after.run.status, 0);
  EXPECT_FALSE(after.screen.ok());
}

TEST(Selectors, AfterMovingOffTheExitToolTheMenuWaits) {
  const Shot r = runPaint("F4 Left Right Esc SNAP");
  ASSERT_TRUE(r.screen.ok());
  EXPECT_TRUE(isPressed(r.screen, toolButton(1)));
  EXPECT_TRUE(isPlain(r.screen, toolButton(8)));
  EXPECT_EQ(frameColor(r.screen, kToolFrame), bgi::Cyan);
  std::string why;
  EXPECT_TRUE(showsText(r.screen, 5, 464, kMenuLine, bgi::Black, bgi::Cyan, 630, &why)) << why;
}

}  // namespace
}  // namespace painttest
