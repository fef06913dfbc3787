// Ctrl+Z and Ctrl+Y: each tool's action taken back and brought back to the
// exact pixels, in drawing mode between shapes and in the menu; the cursor
// kept where it is; a beep when there is nothing; the redo steps dropped by
// a new action; at least 64 steps of the whole area kept. And the recovery
// file that unsaved changes go to when paint ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <utility>

#include "layout.h"
#include "paint_harness.h"

namespace painttest {
namespace {

namespace fs = std::filesystem;

using Points = std::set<std::pair<int, int>>;  // drawing-area points

std::string leaveFrom(int toolNumber) { return " F4 Left*" + std::to_string(toolNumber) + " Esc"; }

// The pixels where two screens differ, outside the given drawing-area points.
int differences(const kttest::Screen& a, const kttest::Screen& b, const Points& ignored = {}) {
  int n = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (a.at(x, y) != b.at(x, y) && !ignored.count({x - kAreaLeft, y - kAreaTop})) ++n;
  return n;
}

// The same, but for the position readout and the status line, which tell
// where the cursor is and which pick or pen state is going.
int pictureDifferences(const kttest::Screen& a, const kttest::Screen& b, const Points& ignored) {
  int n = differences(a, b, ignored);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool readout = x >= kCoordinateFrame.left && x <= kCoordinateFrame.right && y >= kCoordinateFrame.top &&
                           y <= kCoordinateFrame.bottom;
      if ((readout || y >= 460) && a.at(x, y) != b.at(x, y)) --n;
    }
  return n;
}

struct ActionCase {
  const char* label;
  std::string setup;                 // from the start, ends in the menu with the tool chosen
  int toolNumber;                    // chosen at the end of setup
  std::pair<int, int> cursorBefore;  // where the setup leaves the cursor
  std::string action;                // after F5: one whole action, then the keys back to its first pick
  std::pair<int, int> cursorAfter;
  int drawingColour = bgi::White;
};

// The cursor's colour over a picture's colour (one lower over its own).
int cursorOver(int picture, int drawing) { return picture == drawing ? (picture + 15) % 16 : drawing; }

std::vector<ActionCase> actionCases() {
  const std::pair<int, int> start{280, 196};
  // A filled box to draw over, with the cursor left at its corner.
  const std::string box = "x " + tool(6) + "F5 Enter Right*60 Down*40 Enter Esc ";
  return {
      {"Pen", "x ", 1, start, "Right*20 Down*10 Del", {300, 206}},
      {"ThickPen", "x F3 Down Esc ", 1, start, "Right*20 Down*10 Right*5 Del", {305, 206}},
      {"PenLoweredAgain", "x ", 1, start, "Del Right*9 Ins Down*8 Del", {289, 204}},
      {"Line", "x " + tool(2), 2, start, "Enter Right*40 Down*20 Enter", {320, 216}},
      {"ThickLineOnTheFrame",
       "x F1 Right*2 Esc F3 Down Esc " + tool(2),
       2,
       start,
       "Left*279 Enter Down*50 Up*150 Enter",
       {1, 96},
       bgi::Blue},
      {"Circle", "x " + tool(3), 3, start, "Enter Right*30 Enter", {310, 196}},
      {"CirclePastTheEdges", "x " + tool(3), 3, start, "Enter Right*290 Enter", {570, 196}},
      {"Ellipse", "x " + tool(4), 4, start, "Enter Right*40 Enter Down*20 Enter", {320, 216}},
      {"Rectangle", "x " + tool(5), 5, start, "Enter Left*40 Up*30 Enter", {240, 166}},
      {"PatternBox",
       "x F1 Right*5 Esc F2 Right*3 Esc " + tool(6),
       6,
       start,
       "Enter Right*50 Down*45 Enter",
       {330, 241},
       bgi::Red},
      {"Eraser", box + "F4 Right Esc ", 7, {340, 236}, "Up*20 Left*30 Enter Right*50 Down*30 Enter", {360, 246}},
  };
}

void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.label; }

class Undo : public testing::TestWithParam<ActionCase> {};

// In drawing mode: the screen before the action (at its first pick), after
// it (at the next pass's first pick), taken back, brought back, and taken
// back with the cursor moved off its place.
TEST_P(Undo, TakesTheActionBackAndBringsItBackInDrawingMode) {
  const ActionCase& c = GetParam();
  const Shot r = runPaint(
      c.setup + "F5 SNAP " + c.action + " SNAP Ctrl+Z SNAP Ctrl+Y SNAP Ctrl+Z Right SNAP Esc" + leaveFrom(c.toolNumber),
      "7");
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  ASSERT_EQ(r.screens.size(), 5u) << r.snapError;
  const auto& [before, after, undone, redone, away] =
      std::tie(r.screens[0], r.screens[1], r.screens[2], r.screens[3], r.screens[4]);
  ASSERT_GT(differences(before, after), 3) << "the action drew nothing";
  EXPECT_EQ(frameColor(undone, kDrawingFrame), bgi::White);
  // Taken back: as before, but for where the cursor stood then and stands now.
  const Points cursors = {c.cursorBefore, c.cursorAfter};
  EXPECT_EQ(pictureDifferences(undone, before, cursors), 0);
  // The cursor is drawn again where it stands, over the picture's colour
  // there, which a shape drawn over it hides until it moves; and the frame
  // again, over what a shape drew on its inner line (no part of the picture).
  Points frameLine = {c.cursorAfter};
  for (int x = 0; x <= 572; ++x) frameLine.insert({x, 0});
  for (int y = 0; y <= 392; ++y) frameLine.insert({0, y}), frameLine.insert({572, y});
  EXPECT_EQ(differences(redone, after, frameLine), 0);
  for (int y = 0; y <= 392; ++y) ASSERT_EQ(areaAt(redone, 0, y), bgi::White) << y;
  EXPECT_EQ(areaAt(redone, c.cursorAfter.first, c.cursorAfter.second),
            areaAt(undone, c.cursorAfter.first, c.cursorAfter.second));
  // With the cursor moved on, its old place shows the picture as it was.
  const std::pair<int, int> next{std::min(c.cursorAfter.first + 1, 571), c.cursorAfter.second};
  EXPECT_EQ(pictureDifferences(away, before, {c.cursorBefore, next}), 0);
  // Taken back and brought back, the cursor shows where it stands.
  const int under = areaAt(away, c.cursorAfter.first, c.cursorAfter.second);
  EXPECT_EQ(areaAt(undone, c.cursorAfter.first, c.cursorAfter.second), cursorOver(under, c.drawingColour));
  EXPECT_EQ(areaAt(redone, c.cursorAfter.first, c.cursorAfter.second), cursorOver(under, c.drawingColour));
}

// The same in the menu, after Esc.
TEST_P(Undo, TakesTheActionBackAndBringsItBackInTheMenu) {
  const ActionCase& c = GetParam();
  const Shot r =
      runPaint(c.setup + "SNAP F5 " + c.action + " Esc SNAP Ctrl+Z SNAP Ctrl+Y SNAP" + leaveFrom(c.toolNumber), "7");
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  ASSERT_EQ(r.screens.size(), 4u) << r.snapError;
  const kttest::Screen &before = r.screens[0], &after = r.screens[1], &undone = r.screens[2], &redone = r.screens[3];
  EXPECT_EQ(frameColor(undone, kDrawingFrame), bgi::Cyan);
  // Before the first F5 the frame's inner line is the demonstration's black.
  Points ignored = {c.cursorBefore, c.cursorAfter};
  for (int x = 0; x <= 572; ++x) ignored.insert({x, 0});
  for (int y = 0; y <= 392; ++y) ignored.insert({0, y}), ignored.insert({572, y});
  EXPECT_EQ(pictureDifferences(undone, before, ignored), 0);
  for (int x = 0; x <= 572; ++x) EXPECT_EQ(areaAt(undone, x, 0), bgi::Cyan) << x;
  EXPECT_EQ(differences(redone, after, {c.cursorAfter}), 0);
}

INSTANTIATE_TEST_SUITE_P(EachTool, Undo, testing::ValuesIn(actionCases()),
                         [](const auto& i) { return std::string(i.param.label); });

TEST(UndoKeys, WithNothingToTakeBackOrBringBackTheyBeepAndChangeNothing) {
  kttest::TempDir dir;
  PaintRun how;
  how.dir = dir.path();
  how.env["KT_SOUND_LOG"] = (dir / "sound.log").string();
  const Shot r = runPaint("x SNAP Ctrl+Z SNAP Ctrl+Y SNAP" + leaveFrom(1), how);
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  ASSERT_EQ(r.screens.size(), 3u);
  EXPECT_EQ(differences(r.screens[0], r.screens[1]), 0);
  EXPECT_EQ(differences(r.screens[0], r.screens[2]), 0);
  EXPECT_EQ(kttest::readFile(dir / "sound.log"), "sound 500\ndelay 80\nnosound\nsound 500\ndelay 80\nnosound\n");
}

// While a shape's points are half picked, or the pen is down, Ctrl+Z gives
// up what is under way as Escape would, without a beep; the next Ctrl+Z then
// takes back the last step, and Ctrl+Y there is no command.
TEST(UndoKeys, InsideAShapeOrAStrokeCtrlZIsEscape) {
  struct Case {
    const char* name;
    std::string before;  // the keys up to the half-done shape or the stroke
    int toolNumber;
  };
  const Case cases[] = {
      {"second point", tool(2) + "F5 Enter Right*30 Enter Down*10 Enter", 2},
      {"third point", tool(4) + "F5 Enter Right*30 Enter Down*10 Enter Down*5 Enter Up*60 Enter Right*8", 4},
      {"pen down", "F5 Right*10", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kttest::TempDir dir;
    PaintRun how;
    how.dir = dir.path();
    how.env["KT_SOUND_LOG"] = (dir / "sound.log").string();
    const Shot byEsc = runPaint("x " + c.before + " Esc SNAP" + leaveFrom(c.toolNumber), how);
    const Shot byUndo =
        runPaint("x " + c.before + " Ctrl+Y Ctrl+Z SNAP Ctrl+Z SNAP Ctrl+Y SNAP" + leaveFrom(c.toolNumber), how);
    ASSERT_EQ(byUndo.run.status, 0) << byUndo.run.err;
    ASSERT_EQ(byUndo.screens.size(), 3u) << byUndo.snapError;
    EXPECT_EQ(differences(byEsc.screen, byUndo.screens[0]), 0) << "Ctrl+Z is not Escape there";
    EXPECT_GT(differences(byUndo.screens[0], byUndo.screens[1]), 3) << "the next Ctrl+Z took nothing back";
    EXPECT_EQ(differences(byUndo.screens[0], byUndo.screens[2]), 0) << "Ctrl+Y did not bring it back";
    EXPECT_FALSE(fs::exists(dir / "sound.log") && !kttest::readFile(dir / "sound.log").empty()) << "a beep";
  }
}

TEST(UndoKeys, ANewActionAfterAnUndoDropsTheRedoSteps) {
  kttest::TempDir dir;
  PaintRun how;
  how.dir = dir.path();
  how.env["KT_SOUND_LOG"] = (dir / "sound.log").string();
  // Lines A, B; B taken back; line C; nothing to bring back; C and A taken back.
  const Shot r = runPaint("x " + tool(2) + "F5 Enter Right*20 Enter Down*5 Enter Right*20 Enter Ctrl+Z " +
                              "Down*5 Enter Right*20 Enter Ctrl+Y Esc F6 SNAP Ctrl+Z Ctrl+Z F6 Ctrl+Z" + leaveFrom(2),
                          how);
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  EXPECT_EQ(kttest::readFile(dir / "sound.log"), "sound 500\ndelay 80\nnosound\nsound 500\ndelay 80\nnosound\n")
      << "one beep for Ctrl+Y, one for the third Ctrl+Z";
  const kttest::Screen saved = kttest::readPng(dir / "DIBUJO01.PNG");
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(countOther(saved, 1, 1, 571, 392, bgi::Black), 0) << "A and C taken back, B gone";
}

// 70 boxes over the whole area, each in another colour: the last 64 are kept.
TEST(UndoKeys, AtLeastSixtyFourStepsOfTheWholeAreaAreKept) {
  std::string keys = "x " + tool(6) + "F5 Home*300 Esc ";
  for (int n = 0; n < 70; ++n)
    keys +=
        std::string("F1 Right Esc F5 Enter ") + (n % 2 ? "Home*400 Left*200" : "PgDn*400 Right*200") + " Enter Esc ";
  keys += "Ctrl+Z*64 SNAP Ctrl+Z SNAP";
  kttest::TempDir dir;
  PaintRun how;
  how.dir = dir.path();
  how.env["KT_SOUND_LOG"] = (dir / "sound.log").string();
  const Shot r = runPaint(keys + leaveFrom(6), how);
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  ASSERT_EQ(r.screens.size(), 2u);
  // Box n is in colour n - 1 (colour button 16, white, plus n, wrapped), so
  // box 1 is black on black and no step; boxes 2..6 are the steps dropped.
  EXPECT_EQ(areaAt(r.screens[0], 300, 200), 5) << "boxes 7..70 taken back";
  EXPECT_EQ(differences(r.screens[0], r.screens[1]), 0) << "box 6 is no step";
  EXPECT_EQ(kttest::readFile(dir / "sound.log"), "sound 500\ndelay 80\nnosound\n");
}

// The recovery file: written on each way out when there are unsaved changes,
// never without.
struct EndCase {
  const char* label;
  std::string keys;
  int status;
  bool kept;
};

TEST(Recovery, UnsavedChangesAreKeptOnEachWayOutAndNothingWithout) {
  const std::string draw = "x F5 Right*10 Esc ";
  const EndCase cases[] = {
      {"ExitTool", draw + "F4 Left Esc", 0, true},
      {"EndOfTheScript", draw, 3, true},
      {"StrokeGoingAtTheEnd", "x F5 Right*10", 3, true},
      {"NoChange", "x F5 Del Ins Del Esc F4 Left Esc", 0, false},
      {"SavedFirst", draw + "F6 F4 Left Esc", 0, false},
      {"TakenBackToTheSaved", draw + "F6 F5 Down*5 Esc Ctrl+Z F4 Left Esc", 0, false},
      {"ChangedAfterTheSave", draw + "F6 F5 Down*5 Esc F4 Left Esc", 0, true},
      {"NeverDrawn", "x F4 Left Esc", 0, false},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.label);
    kttest::TempDir dir;
    PaintRun how;
    how.dir = dir / "work";
    fs::create_directory(how.dir);
    how.env["KT_RECOVERY_DIR"] = (dir / "kept").string();
    const Shot r = runPaint(c.keys + " SNAP", how);
    EXPECT_EQ(r.run.status, c.status) << r.run.err;
    const std::vector<fs::path> kept = kttest::filesIn(dir / "kept");
    if (!c.kept) {
      EXPECT_TRUE(kept.empty());
      EXPECT_EQ(r.run.err.find("kept"), std::string::npos) << r.run.err;
      continue;
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(std::regex_match(kept[0].filename().string(), std::regex("paint-[0-9]{8}-[0-9]{6}\\.png"))) << kept[0];
    EXPECT_NE(r.run.err.find("the unsaved changes of DIBUJO01.PNG are kept in " + kept[0].string()), std::string::npos)
        << r.run.err;
    const kttest::Screen picture = kttest::readPng(kept[0]);
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(countOther(picture, 280, 196, 289, 196, bgi::White), 0);
  }
}

TEST(Recovery, HeadlessWithoutTheSettingWritesNothing) {
  kttest::TempDir dir;
  PaintRun how;
  how.dir = dir.path();
  how.env["XDG_STATE_HOME"] = (dir / "state").string();
  const Shot r = runPaint("x F5 Right*10 Esc F4 Left Esc", how);
  EXPECT_EQ(r.run.status, 0);
  EXPECT_EQ(r.run.err, "");
  EXPECT_FALSE(fs::exists(dir / "state"));
}

}  // namespace
}  // namespace painttest
