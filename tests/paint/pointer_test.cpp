// The pointer in paint draws what the keys draw: each pointer script here is
// held, pixel for pixel over the whole screen, to the keys that stand for it
// (a drag from A to B is the arrows from A to B, a press on a button the
// arrows to it, a press beside a panel Esc, the secondary button Esc); the
// pen's stroke is a line of one-pixel steps and one undo step; the menu's
// items are where their words are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "layout.h"
#include "paint/pointer.h"
#include "paint_harness.h"

namespace painttest {
namespace {

struct P {
  int x, y;  // drawing-area coordinates
};
constexpr P kStart{280, 196};  // where the cursor starts

std::string screenToken(const char* action, int x, int y) {
  return std::string("ptr:") + action + ":" + std::to_string(x) + "," + std::to_string(y) + " ";
}
std::string ptr(const char* action, P p) { return screenToken(action, areaX(p.x), areaY(p.y)); }
std::string tap(P p) { return ptr("down", p) + ptr("up", p); }
std::string tapAt(int x, int y) { return screenToken("down", x, y) + screenToken("up", x, y); }

std::string times(const char* key, int n) { return n > 0 ? std::string(key) + "*" + std::to_string(n) + " " : ""; }
// The arrows from one point to the other: across, then up or down.
std::string arrows(P from, P to) {
  return times(to.x > from.x ? "Right" : "Left", std::abs(to.x - from.x)) +
         times(to.y > from.y ? "Down" : "Up", std::abs(to.y - from.y));
}

// A point of the screen's centre of a rectangle.
std::string tapOn(const Rect& r) { return tapAt((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

std::string screenDifference(const kttest::Screen& a, const kttest::Screen& b) {
  if (!a.ok() || !b.ok()) return "a screen is missing";
  int n = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (a.at(x, y) != b.at(x, y) && n++ == 0) firstX = x, firstY = y;
  if (n == 0) return "";
  std::ostringstream m;
  m << n << " pixels differ, the first at (" << firstX << "," << firstY << "): " << a.at(firstX, firstY) << " against "
    << b.at(firstX, firstY);
  return m.str();
}

// The pointer's script and the keys' script, each ended by a snapshot, give the same screens.
void expectSameAsKeys(const std::string& byPointer, const std::string& byKeys) {
  const Shot p = runPaint(byPointer + " SNAP");
  const Shot k = runPaint(byKeys + " SNAP");
  ASSERT_TRUE(p.screen.ok()) << p.snapError << p.run.err;
  ASSERT_TRUE(k.screen.ok()) << k.snapError << k.run.err;
  EXPECT_EQ(screenDifference(p.screen, k.screen), "") << "pointer: " << byPointer << "\nkeys: " << byKeys;
}

struct ShapeCase {
  const char* name;
  std::string setup;  // from the start (the demonstration ended) to the tool chosen
  P a, b, c;          // c: the ellipse's third point
  bool threePoints = false;
  P cursor = kStart;  // where the setup leaves the cursor
};

TEST(PaintPointer, AShapeByDragOrByTapsIsTheKeysPathBetweenItsPoints) {
  const std::string box = tool(6) + "F5 Enter Right*150 Down*90 Enter Esc ";
  const ShapeCase cases[] = {
      {"line", tool(2), {100, 60}, {300, 250}, {}},
      {"line back left", tool(2), {400, 300}, {20, 5}, {}},
      {"thick line", "F3 Down Esc " + tool(2), {150, 150}, {160, 350}, {}},
      {"circle", tool(3), {280, 196}, {330, 230}, {}},
      {"ellipse", tool(4), {250, 200}, {330, 40}, {150, 260}, true},
      {"rectangle", "F1 Up*4 Esc " + tool(5), {500, 300}, {60, 80}, {}},
      {"filled box", "F1 Up*7 Esc F2 Down*4 Esc " + tool(6), {30, 30}, {200, 330}, {}},
      {"eraser", box + "F4 Right Esc", {300, 220}, {350, 250}, {}, false, {kStart.x + 150, kStart.y + 90}},
      {"to the area's edge", tool(2), {10, 10}, {571, 391}, {}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string keys = "x " + c.setup + " F5 ";
    std::string byDrag = keys, byTaps = keys;
    keys += arrows(c.cursor, c.a) + "Enter " + arrows(c.a, c.b) + "Enter ";
    byDrag += ptr("down", c.a) + ptr("move", {(c.a.x + c.b.x) / 2, c.a.y}) + ptr("move", c.b) + ptr("up", c.b);
    byTaps += tap(c.a) + tap(c.b);
    if (c.threePoints) {
      keys += arrows(c.b, c.c) + "Enter ";
      byDrag += tap(c.c);
      byTaps += tap(c.c);
    }
    expectSameAsKeys(byDrag + "Esc", keys + "Esc");
    expectSameAsKeys(byTaps + "Esc", keys + "Esc");
  }
}

// A drag's release at its press's pixel takes no point: the shape waits for
// the next press. Beyond the drawing area the cursor stops at its limits.
TEST(PaintPointer, AReleaseWhereThePressWasTakesNoPointAndTheCursorKeepsItsLimits) {
  const P a{100, 100}, away{200, 120}, b{260, 300};
  expectSameAsKeys("x " + tool(2) + "F5 " + ptr("down", a) + ptr("move", away) + ptr("up", a) + tap(b) + "Esc",
                   "x " + tool(2) + "F5 " + arrows(kStart, a) + "Enter " + arrows(a, b) + "Enter Esc");
  expectSameAsKeys(
      "x " + tool(5) + "F5 " + ptr("down", a) + screenToken("move", 700, 900) + screenToken("up", 639, 479) + "Esc",
      "x " + tool(5) + "F5 " + arrows(kStart, a) + "Enter " + arrows(a, {571, 391}) + "Enter Esc");
  expectSameAsKeys("x " + tool(2) + "F5 " + screenToken("down", 65, 0) + screenToken("up", 65, 0) + "Esc",
                   "x " + tool(2) + "F5 " + arrows(kStart, {1, 1}) + "Enter Esc");
}

// The pen: lowered at the press, along the drag in one-pixel steps, raised at
// the release. The keys' path: raise, go there, lower, step, raise.
TEST(PaintPointer, ThePensStrokeIsTheKeysSteps) {
  struct Case {
    const char* name;
    std::vector<P> path;
    std::string steps;  // the keys from the first point of the path on
  };
  const Case cases[] = {
      {"across", {{100, 100}, {160, 100}}, "Right*60"},
      {"down", {{100, 100}, {100, 140}}, "Down*40"},
      {"diagonals", {{200, 200}, {230, 230}, {200, 260}, {170, 230}, {200, 200}}, "PgDn*30 End*30 Home*30 PgUp*30"},
      {"a dot", {{50, 60}}, ""},
      {"back over itself", {{300, 50}, {320, 50}, {310, 50}}, "Right*20 Left*10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string byPointer = "x F5 " + ptr("down", c.path[0]);
    for (size_t i = 1; i < c.path.size(); ++i) byPointer += ptr("move", c.path[i]);
    byPointer += ptr("up", c.path.back());
    const std::string byKeys = "x F5 Del " + arrows(kStart, c.path[0]) + "Ins " + c.steps + " Del";
    expectSameAsKeys(byPointer + "Esc", byKeys + " Esc");
    // In a thick line too, and taken back as one step.
    expectSameAsKeys("F3 Down Esc " + byPointer + "Ctrl+Z", "F3 Down Esc " + byKeys + " Ctrl+Z");
  }
}

// Between any two points the stroke is a line of steps: one pixel for each
// column (or row) along its longer side, each a step from the one before,
// none further than half a pixel from the straight line; and one undo step.
TEST(PaintPointer, APenStrokeAtAnySlopeIsALineOfOnePixelSteps) {
  const P a{200, 200};
  const P ends[] = {{237, 211}, {211, 237}, {163, 189}, {189, 163}, {250, 199}, {201, 100}, {150, 230}, {226, 187}};
  for (const P& b : ends) {
    SCOPED_TRACE(std::to_string(b.x) + "," + std::to_string(b.y));
    const std::string stroke = "x F5 " + ptr("down", a) + ptr("move", b) + ptr("up", b);
    const Shot r = runPaint(stroke + "SNAP Ctrl+Z SNAP");
    ASSERT_EQ(r.screens.size(), 2u) << r.snapError << r.run.err;
    const std::vector<AreaPixel> drawn = drawnPixels(r.screens[0]);
    const int dx = b.x - a.x, dy = b.y - a.y, n = std::max(std::abs(dx), std::abs(dy));
    ASSERT_EQ(drawn.size(), static_cast<size_t>(n + 1));
    const bool acrossLonger = std::abs(dx) >= std::abs(dy);
    std::map<int, P> byStep;  // each step's pixel, by its place along the longer side
    for (const AreaPixel& p : drawn) {
      const int t = acrossLonger ? (p.x - a.x) * (dx < 0 ? -1 : 1) : (p.y - a.y) * (dy < 0 ? -1 : 1);
      ASSERT_TRUE(t >= 0 && t <= n) << p.x << "," << p.y;
      ASSERT_TRUE(byStep.emplace(t, P{p.x, p.y}).second) << "two pixels at step " << t;
      const double ideal = acrossLonger ? a.y + static_cast<double>(dy) * t / n : a.x + static_cast<double>(dx) * t / n;
      EXPECT_LE(std::fabs((acrossLonger ? p.y : p.x) - ideal), 0.5 + 1e-9) << "step " << t;
    }
    for (int t = 1; t <= n; ++t)
      EXPECT_LE(std::max(std::abs(byStep[t].x - byStep[t - 1].x), std::abs(byStep[t].y - byStep[t - 1].y)), 1);
    EXPECT_EQ(drawnPixels(r.screens[1]).size(), 1u) << "the stroke was not one undo step (the cursor stays)";
  }
}

// In the menu a press on an item is its key: every pixel of the status line
// belongs to the item whose word is nearest, from the middle of each gap.
TEST(PaintPointer, TheMenusItemsAreWhereTheirWordsAre) {
  for (int x = 0; x < 640; ++x) {
    const int item = paint::menuItemAt(x);
    ASSERT_GE(item, 1);
    ASSERT_LE(item, 5);
    const int column = (x - 5) / 8;  // the status line's character there
    if (x >= 5 && column < static_cast<int>(kMenuLine.size()) && kMenuLine[column] != ' ') {
      // A word's letter: its own item, the one of the F before it.
      const size_t f = kMenuLine.rfind('F', column);
      EXPECT_EQ(item, kMenuLine[f + 1] - '0') << "x " << x;
    }
    if (x > 0) {
      EXPECT_GE(item, paint::menuItemAt(x - 1)) << "x " << x;
    }
  }
  for (int k = 1; k <= 5; ++k) {
    const size_t at = kMenuLine.find("F" + std::to_string(k));
    const int x = 5 + 8 * static_cast<int>(at) + 12;
    SCOPED_TRACE("F" + std::to_string(k));
    expectSameAsKeys("x " + tapAt(x, 470), "x F" + std::to_string(k));
  }
}

// Every panel's every button: a press on it in the menu opens its panel with
// it chosen, as the panel's key and the arrows to it would; a press on it
// again closes the panel, as Escape. The exit tool pressed twice leaves.
TEST(PaintPointer, EveryPanelButtonIsChosenAsTheArrowsWouldAndClosedAsEscape) {
  struct Panel {
    const char* key;
    int count, shown;  // its buttons, and the one pressed at the start
    Rect (*face)(int);
  };
  const Panel panels[] = {{"F1", 16, 16, colorButton},
                          {"F2", 10, 1, patternButton},
                          {"F3", 2, 1, thicknessButton},
                          {"F4", 8, 1, toolButton}};
  for (const Panel& p : panels) {
    for (int n = 1; n <= p.count; ++n) {
      SCOPED_TRACE(std::string(p.key) + " button " + std::to_string(n));
      const std::string toIt = std::string("x ") + p.key + " " + times("Down", (n - p.shown + p.count) % p.count);
      const std::string opened = "x " + tapOn(p.face(n));
      expectSameAsKeys(opened, toIt);
      if (std::string(p.key) == "F4" && n == paint::kExitTool) {
        const Shot left = runPaint(opened + tapOn(p.face(n)));
        EXPECT_EQ(left.run.status, 0) << left.run.err;
        continue;
      }
      expectSameAsKeys(opened + tapOn(p.face(n)), toIt + "Esc");
    }
  }
}

// A press beside the open panel closes it, and the menu then takes the press:
// another panel's button, a menu item, the picture (drawing with the pen).
TEST(PaintPointer, APressBesideAPanelIsEscapeAndThenTheMenus) {
  const P a{300, 150};
  expectSameAsKeys("x F1 " + tapOn(patternButton(3)), "x F1 Esc F2 Down*2");
  expectSameAsKeys("x F4 " + tapAt(5 + 8 * 20, 470), "x F4 Esc F2");
  expectSameAsKeys("x F3 " + tap(a), "x F3 Esc F5 Del " + arrows(kStart, a) + "Ins Del");
  // Between the buttons of the panel itself nothing happens.
  expectSameAsKeys("x F1 " + tapAt(30, 120), "x F1");
}

// In drawing mode a press beside the picture is Escape, then the menu's; the
// secondary button is Escape everywhere; a press on the picture in the menu
// is F5 and then the tool's press.
TEST(PaintPointer, BesideThePictureAndTheSecondaryButtonAreEscape) {
  const P a{120, 90}, b{400, 300};
  const std::string second =
      screenToken("down", 300, 200).replace(0, 3, "ptr2") + screenToken("up", 300, 200).replace(0, 3, "ptr2");
  expectSameAsKeys("x " + tool(2) + "F5 " + tap(a) + tapOn(colorButton(5)),
                   "x " + tool(2) + "F5 " + arrows(kStart, a) + "Enter Esc F1 Down*5");
  expectSameAsKeys("x " + tool(2) + "F5 " + tap(a) + second, "x " + tool(2) + "F5 " + arrows(kStart, a) + "Enter Esc");
  expectSameAsKeys("x F2 " + second, "x F2 Esc");
  expectSameAsKeys("x " + tool(5) + tap(a) + tap(b),
                   "x " + tool(5) + "F5 " + arrows(kStart, a) + "Enter " + arrows(a, b) + "Enter");
}

// The press that ends the demonstration only ends it, as an ordinary key.
TEST(PaintPointer, APressEndsTheDemonstrationAndDoesNothingElse) {
  expectSameAsKeys(tapOn(colorButton(3)), "x");
  expectSameAsKeys(tap({200, 200}) + ptr("move", {250, 250}), "x");
  expectSameAsKeys(tap({200, 200}) + tapOn(colorButton(3)), "x F1 Down*3");
}

}  // namespace
}  // namespace painttest
