// Start-up with and without an argument, the screen layout and the exit.
#include <gtest/gtest.h>

#include <regex>

#include "editor_harness.h"

namespace tunedittest {
namespace {

std::vector<std::string> melodyFiles(const Editor& e) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(e.path("")))
    if (entry.path().extension() == ".SND") names.push_back(entry.path().filename().string());
  return names;
}

TEST(TuneditStartUp, WithoutArgumentGetsRandomNameAndEmptyMelody) {
  Editor e;
  const auto r = e.run(e.snapToken("start.png") + " q Esc", {});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto names = melodyFiles(e);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(std::regex_match(names[0], std::regex("KT(0|[1-9][0-9]{0,3})\\.SND"))) << names[0];
  EXPECT_EQ(e.file(names[0]), "");  // no note counts
  const auto s = e.snap("start.png");
  expectFileField(s, names[0]);
  // Nothing is plotted without a loaded melody: the zero line is whole but
  // for the current note's column, plotted by the first turn.
  EXPECT_EQ(s.at(39, 440), 2);
  for (int x = 40; x <= 638; ++x) ASSERT_EQ(s.at(x, 440), 3) << x;

  // The same seed gives the same name.
  Editor again;
  ASSERT_EQ(again.run("q Esc", {}).status, 0);
  EXPECT_EQ(melodyFiles(again), names);
}

TEST(TuneditStartUp, LoadsNamedMelodyAndPlotsIt) {
  Editor e;
  e.writeMelody("KTSONG.SND", {{440, 250, 418, 428}, {500, 100, 100, 300}, {30, 30, 200, 200}});
  const auto r = e.run(e.snapToken("start.png") + " Esc", {"SONG", "IGNORED"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto s = e.snap("start.png");
  // Rows are plotted as stored, whatever the values.
  EXPECT_EQ(s.at(39, 418), 15);
  EXPECT_EQ(s.at(39, 428), 14);
  EXPECT_EQ(s.at(40, 100), 15);
  EXPECT_EQ(s.at(40, 300), 14);
  EXPECT_EQ(s.at(41, 200), 2);  // equal rows: one green point
  // The default notes behind them were plotted before the zero line was drawn.
  EXPECT_EQ(s.at(42, 440), 3);
  expectNoteFields(s, 1, 440, 250);
  expectFileField(s, "KTSONG.SND");
  expectMessageLine(s, "Inicio de programa");
  expectPositionBar(s, 1);
}

TEST(TuneditStartUp, MissingFileGivesBuiltNameAndEmptyMelody) {
  Editor e;
  const auto r = e.run(e.snapToken("start.png") + " q Esc", {"NEW"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(e.path("KTNEW.SND")));
  EXPECT_EQ(e.file("KTNEW.SND"), "");
  const auto s = e.snap("start.png");
  expectFileField(s, "KTNEW.SND");
  expectNoteFields(s, 1, 10, 0);
}

TEST(TuneditStartUp, ScreenLayout) {
  Editor e;
  ASSERT_EQ(e.run(e.snapToken("start.png") + " Esc").status, 0);
  const auto s = e.snap("start.png");
  // Frame, header underline, scale edge, zero line, message line edge.
  for (int x = 0; x <= 639; ++x) {
    ASSERT_EQ(s.at(x, 0), 3) << x;
    ASSERT_EQ(s.at(x, 479), 3) << x;
  }
  for (int y = 0; y <= 479; ++y) {
    ASSERT_EQ(s.at(0, y), 3) << y;
    ASSERT_EQ(s.at(639, y), 3) << y;
    ASSERT_EQ(s.at(38, y), 3) << y;
  }
  for (int x = 38; x <= 639; ++x) ASSERT_EQ(s.at(x, 11), 3) << x;
  for (int x = 40; x <= 638; ++x) ASSERT_EQ(s.at(x, 440), 3) << x;
  EXPECT_EQ(s.at(39, 440), 2);  // note 1, plotted by the first turn
  for (int x = 1; x <= 638; ++x) ASSERT_EQ(s.at(x, 459), 3) << x;
  // The plot area is black.
  for (int y = 12; y < 440; ++y)
    for (int x = 39; x <= 638; ++x) ASSERT_EQ(s.at(x, y), 0) << x << "," << y;
  // Captions: frequency mode is the active one.
  expectCaptions(s, 15, 3);
  // Scale labels and credit lines in cyan; the scale column's own pixels are
  // blue interleave.
  struct Label {
    const char* text;
    int x, y;
  };
  for (const Label& l : {Label{"Herz", 4, 2},
                         {"mseg", 4, 11},
                         {"8000", 5, 37},
                         {"7000", 5, 87},
                         {"6000", 5, 137},
                         {"5000", 5, 187},
                         {"4000", 5, 237},
                         {"3000", 5, 287},
                         {"2000", 5, 337},
                         {"1000", 5, 387},
                         {"500", 13, 412},
                         {"10", 21, 437}})
    expectText(s, l.x, l.y, l.text, 3);
  int blue = 0, cyanInCorner = 0;
  for (int y = 1; y <= 458; ++y)
    for (int x = 1; x <= 37; ++x) blue += s.at(x, y) == 1;
  for (int y = 460; y <= 478; ++y)
    for (int x = 1; x <= 37; ++x) {
      EXPECT_TRUE(s.at(x, y) == 0 || s.at(x, y) == 3) << x << "," << y;
      cyanInCorner += s.at(x, y) == 3;
    }
  EXPECT_GT(blue, 37 * 458 / 3);
  EXPECT_GT(cyanInCorner, 20);  // the two credit lines
  expectPositionBar(s, 1);
  expectNoteFields(s, 1, 10, 0);
}

TEST(TuneditStartUp, LongNameIsCutAtTheScreenEdge) {
  Editor e;
  const std::string part(100, 'N');
  const auto r = e.run("q " + e.snapToken("s.png") + " Esc", {part});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string name = "KT" + part + ".SND";
  EXPECT_EQ(e.file(name), "");
  const auto s = e.snap("s.png");
  // Inside its area each text is drawn as the whole text would be; the
  // frame at column 639 stays whole.
  expectFileField(s, name);
  expectMessageLine(s, "\x08 \x1b " + name);
}

TEST(TuneditStartUp, EscapeClearsAndExitsZeroWithoutSaving) {
  Editor e;
  const auto r = e.run("Up Right Up Esc");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(std::filesystem::exists(e.path("KTSONG.SND")));
  EXPECT_EQ(e.soundLog(), "");
}

TEST(TuneditStartUp, WithoutGraphicsEndsWithStatus1) {
  kttest::TempDir dir;
  kttest::RunOptions o;
  o.headless = false;
  o.env["DISPLAY"] = "";  // no display: the window can't open
  o.args = {"SONG"};
  o.cwd = dir.path();
  const auto r = kttest::run("tunedit", o);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, "BGI Error: Graphics not initialized (use InitGraph)\n");
}

}  // namespace
}  // namespace tunedittest
