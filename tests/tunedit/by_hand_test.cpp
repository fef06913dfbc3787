// tunedit by the pointer: a press on a column is the note the arrows would
// step to, a drag sets the mode's value at every row of the scale and stops
// at the limits with their message and one beep, a drag across columns sets
// every note it passes, the captions choose the mode, and a press that hardly
// moves sets nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_harness.h"

namespace tunedittest {
namespace {

std::string token(const char* action, int x, int y) {
  return std::string("ptr:") + action + ":" + std::to_string(x) + "," + std::to_string(y) + " ";
}
int column(int note) { return note + 38; }

// A press on the note's column a few rows off y, then a drag to y.
std::string setAt(int note, int y) {
  const int from = y <= 436 ? y + 3 : y - 3;
  return token("down", column(note), from) + token("move", column(note), y) + token("up", column(note), y);
}

int screenDifferences(const kttest::Screen& a, const kttest::Screen& b) {
  int n = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) n += a.at(x, y) != b.at(x, y);
  return n;
}

// Rows 12..440 of the scale, one note each (note y - 11), in each mode: a
// frequency of (440 - y) * 20 but at least 10, a duration of (440 - y) * 20,
// each point on its row.
TEST(TuneditByHand, EveryRowOfTheScaleGivesItsValue) {
  for (const bool duration : {false, true}) {
    SCOPED_TRACE(duration ? "duration" : "frequency");
    Editor e;
    // In frequency mode every note is given a duration first, so that all are saved.
    std::string keys =
        duration ? "D " : "D " + token("down", 39, 430) + token("move", 638, 430) + token("up", 638, 430) + "F ";
    for (int y = 12; y <= 440; ++y) keys += setAt(y - 11, y);
    const auto r = e.run(keys + "Q Esc");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<Note> saved = parseRecords(e.file("KTSONG.SND"));
    ASSERT_EQ(saved.size(), duration ? 428u : 600u);
    for (size_t i = 0; i < saved.size(); ++i) {
      const int note = static_cast<int>(i) + 1, y = note + 11;
      SCOPED_TRACE("note " + std::to_string(note));
      if (duration) {
        EXPECT_EQ(saved[i].duration, (440 - y) * 20);
        EXPECT_EQ(saved[i].durationRow, y);
        EXPECT_EQ(saved[i].frequency, 10);
      } else {
        const int want = note <= 429 ? std::max(10, (440 - y) * 20) : 10;
        EXPECT_EQ(saved[i].frequency, want);
        EXPECT_EQ(saved[i].frequencyRow, note <= 429 ? y : 440);
        EXPECT_EQ(saved[i].duration, 200);
        EXPECT_EQ(saved[i].durationRow, 430);
      }
    }
    EXPECT_EQ(e.soundLog(), "") << "no row of the scale is past a limit";
  }
}

// Past the top of the plot or under its zero line a value stops at its
// limit, with the limit's message; the beep comes once as the drag passes
// the limit, again only when it comes back and passes it again.
TEST(TuneditByHand, PastTheScaleTheValueStopsAtItsLimit) {
  struct Point {
    int x, y;
  };
  struct Case {
    const char* name;
    bool duration;
    std::vector<Point> drag;  // from a press at (100, 300), note 62; released at the last point
    const char* message;
    int beeps;
    Note note62;  // as saved; a duration of 0 saves nothing
  };
  const Case cases[] = {
      {"above the top", false, {{100, 5}}, "Frecuencia m\xa0xima", 1, {8570, 300, 12, 425}},
      {"along above the top", false, {{100, 5}, {100, 3}, {100, 0}}, "Frecuencia m\xa0xima", 1, {8570, 300, 12, 425}},
      {"above, back and above",
       false,
       {{100, 5}, {100, 200}, {100, 2}},
       "Frecuencia m\xa0xima",
       2,
       {8570, 300, 12, 425}},
      {"the top row", false, {{100, 12}}, "\x12 8560 Hz.", 0, {8560, 300, 12, 425}},
      {"the zero line", false, {{100, 440}}, "\x12 10 Hz.", 0, {10, 300, 440, 425}},
      {"under the zero line", false, {{100, 450}}, "Frecuencia m\xa1nima", 1, {10, 300, 440, 425}},
      {"duration's top row", true, {{100, 12}}, "\x12 8560 mseg.", 0, {10, 8560, 440, 12}},
      {"above duration's top", true, {{100, 11}}, "Duraci\xa2n m\xa0xima", 1, {10, 8560, 440, 12}},
      {"under duration's zero", true, {{100, 479}}, "Duraci\xa2n m\xa1nima", 1, {10, 0, 440, 440}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor e;
    // Note 62 first gets a duration of 300 (row 425), so that it is saved.
    std::string keys = "D " + setAt(62, 425) + (c.duration ? "" : "F ") + token("down", 100, 300);
    for (const Point& p : c.drag) keys += token("move", p.x, p.y);
    keys += token("up", c.drag.back().x, c.drag.back().y);
    const auto r = e.run(keys + e.snapToken("s.png") + " Q Esc");
    ASSERT_EQ(r.status, 0) << r.err;
    expectMessageLine(e.snap("s.png"), c.message);
    EXPECT_EQ(countOf(e.soundLog(), kBeep), c.beeps);
    const std::vector<Note> saved = parseRecords(e.file("KTSONG.SND"));
    if (c.note62.duration == 0) {
      EXPECT_TRUE(saved.empty());
      continue;
    }
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(record(saved[0]), record(c.note62));
  }
}

// A press on a column makes its note current as the arrows would, the plot
// drawn as their steps leave it (notes they pass are plotted again); in the
// position bar a drag goes along the notes and changes none.
TEST(TuneditByHand, APressOnAColumnIsTheArrowsWayToItsNote) {
  struct Case {
    const char* name;
    std::string byPointer, byKeys;
  };
  const Case cases[] = {
      {"right", token("down", column(90), 300) + token("up", column(90), 300), "Right*89"},
      {"left", "End " + token("down", column(30), 20) + token("up", column(30), 20), "End Left*570"},
      {"itself", token("down", column(1), 440) + token("up", column(1), 440), ""},
      {"along the bar",
       token("down", column(20), 450) + token("move", column(200), 441) + token("up", column(150), 458),
       "Right*199 Left*50"},
      {"a press that hardly moves",
       token("down", column(40), 200) + token("move", column(41), 201) + token("up", column(40), 199), "Right*39"},
      {"the frequency caption", "D " + token("down", 160, 5) + token("up", 160, 5), "D F"},
      {"the duration value", token("down", 410, 3) + token("up", 410, 3), "D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor p, k;
    for (Editor* e : {&p, &k})
      kttest::writeFile(e->path("KTDEMO.SND"),
                        kttest::readFile(std::filesystem::path(KT_SOURCE_DIR) / "examples/KTDEMO.SND"));
    const auto rp = p.run(c.byPointer + p.snapToken("s.png") + " Q Esc", {"DEMO"});
    const auto rk = k.run(c.byKeys + " " + k.snapToken("s.png") + " Q Esc", {"DEMO"});
    ASSERT_EQ(rp.status, 0) << rp.err;
    ASSERT_EQ(rk.status, 0) << rk.err;
    EXPECT_EQ(screenDifferences(p.snap("s.png"), k.snap("s.png")), 0);
    EXPECT_EQ(p.file("KTDEMO.SND"), k.file("KTDEMO.SND")) << "the pointer changed a note";
  }
}

// A drag across columns sets every note it passes, on the line between its
// points: from note 62 at row 300 to note 112 at row 200 (the values 2800 to
// 4800), a step down the rows at a time.
TEST(TuneditByHand, ADragAcrossColumnsSetsEveryNotePassed) {
  Editor e;
  const std::string durations = "D " + token("down", 39, 430) + token("move", 638, 430) + token("up", 638, 430) + "F ";
  const auto r = e.run(durations + token("down", column(62), 300) + token("move", column(80), 260) +
                       token("move", column(112), 200) + token("up", column(112), 200) + "Q Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<Note> saved = parseRecords(e.file("KTSONG.SND"));
  ASSERT_EQ(saved.size(), 600u);
  for (int n = 1; n <= 600; ++n) {
    const Note& note = saved[n - 1];
    SCOPED_TRACE("note " + std::to_string(n));
    if (n < 62 || n > 112) {
      EXPECT_EQ(note.frequency, 10);
      continue;
    }
    EXPECT_EQ(note.frequency, (440 - note.frequencyRow) * 20);
    if (n > 62) {
      EXPECT_LE(note.frequencyRow, saved[n - 2].frequencyRow) << "the line turned back";
      EXPECT_GE(note.frequencyRow, saved[n - 2].frequencyRow - 3) << "the line skipped rows";
    }
  }
  EXPECT_EQ(saved[61].frequencyRow, 300);
  EXPECT_EQ(saved[79].frequencyRow, 260);
  EXPECT_EQ(saved[111].frequencyRow, 200);
}

}  // namespace
}  // namespace tunedittest
