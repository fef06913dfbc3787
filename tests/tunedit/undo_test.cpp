// Undo and redo of the melody's changes, insert and delete: each kind of
// change taken back to the loaded file byte for byte and brought back, the
// screen as the change's own keys leave it, the beeps when there is nothing,
// the history kept by a save and dropped by a new melody, at least 256
// steps; a note inserted and deleted at the first, a middle and the last
// note and at 600 notes, in the file, the listing and the player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_harness.h"

namespace tunedittest {
namespace {

const std::vector<Note> kFive = {
    {100, 10, 435, 440}, {200, 20, 430, 439}, {300, 30, 425, 438}, {400, 40, 420, 438}, {500, 50, 415, 438}};

std::string token(const char* action, int x, int y) {
  return std::string("ptr:") + action + ":" + std::to_string(x) + "," + std::to_string(y) + " ";
}

// The pixels outside the message line where two screens differ.
int differencesBesideTheMessage(const kttest::Screen& a, const kttest::Screen& b) {
  int n = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) n += (y < 461 || y > 478) && a.at(x, y) != b.at(x, y);
  return n;
}

struct ChangeCase {
  const char* name;
  std::string change;   // from note 2, in frequency mode
  std::string inverse;  // keys that leave the melody and the screen as taking the change back does
};

TEST(TuneditUndo, EachChangeGoesBackToTheLoadedFileAndComesAgain) {
  const ChangeCase cases[] = {
      {"+20", "Up", "Down"},
      {"+1", "F1", ""},  // F2 after it would move the row: 200 is a multiple of 20
      {"copy", "Right A", ""},
      {"duration", "D Up", "Down"},
      {"insert", "Ins", "Backspace"},
      {"delete", "Backspace", ""},
      {"a drag", token("down", 40, 200) + token("move", 45, 100) + token("up", 46, 90), ""},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Editor e;
    e.writeMelody("KTSONG.SND", kFive);
    const std::string loaded = e.file("KTSONG.SND");
    // Changed and saved, taken back and saved, brought back and saved again.
    ASSERT_EQ(e.run("Right " + c.change + " Q " + e.snapToken("changed.png") + " Esc").status, 0);
    const std::string changed = e.file("KTSONG.SND");
    ASSERT_NE(changed, loaded) << "the change changed nothing";
    e.writeMelody("KTSONG.SND", kFive);
    ASSERT_EQ(e.run("Right " + c.change + " Ctrl+Z " + e.snapToken("back.png") + " Q Ctrl+Y " +
                    e.snapToken("again.png") + " q Esc")
                  .status,
              0);
    EXPECT_EQ(e.file("KTSONG.SND"), changed) << "Ctrl+Y did not bring the change back";
    expectMessageLine(e.snap("back.png"), "Deshacer");
    expectMessageLine(e.snap("again.png"), "Rehacer");
    e.writeMelody("KTSONG.SND", kFive);
    ASSERT_EQ(e.run("Right " + c.change + " Ctrl+Z Q Esc").status, 0);
    EXPECT_EQ(e.file("KTSONG.SND"), loaded) << "Ctrl+Z did not give back the loaded melody";
    if (c.inverse.empty()) continue;
    e.writeMelody("KTSONG.SND", kFive);
    ASSERT_EQ(e.run("Right " + c.change + " " + c.inverse + " " + e.snapToken("inverse.png") + " Esc").status, 0);
    EXPECT_EQ(differencesBesideTheMessage(e.snap("back.png"), e.snap("inverse.png")), 0)
        << "the screen is not as the change's own keys leave it";
  }
}

// Nothing to take back or bring back: a beep and a message, nothing else; a
// save keeps the history, a new melody drops it.
TEST(TuneditUndo, EmptyHistoriesBeepAndOnlyANewMelodyEmptiesIt) {
  struct Case {
    const char* keys;
    const char* message;
    int beeps;
    bool changed;  // the saved melody differs from the loaded one
  };
  const Case cases[] = {
      {"Ctrl+Z", "Nada que deshacer", 1, false},
      {"Ctrl+Y", "Nada que rehacer", 1, false},
      {"Up Ctrl+Z Ctrl+Z", "Nada que deshacer", 1, false},
      {"Up Ctrl+Z Ctrl+Y Ctrl+Y", "Nada que rehacer", 1, true},
      {"Up q Ctrl+Z", "Deshacer", 0, false},
      {"Up Ctrl+Z Down Ctrl+Y", "Nada que rehacer", 1, true},  // a new change drops what could come back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Editor e;
    e.writeMelody("KTSONG.SND", kFive);
    const auto r = e.run(std::string(c.keys) + " " + e.snapToken("s.png") + " Q Esc");
    ASSERT_EQ(r.status, 0) << r.err;
    expectMessageLine(e.snap("s.png"), c.message);
    EXPECT_EQ(countOf(e.soundLog(), kBeep), c.beeps);
    EXPECT_EQ(e.file("KTSONG.SND") != records(kFive), c.changed);
  }
  Editor e;
  const auto r = e.run("Up o Ctrl+Z " + e.snapToken("s.png") + " Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  expectMessageLine(e.snap("s.png"), "Nada que deshacer");
}

// 300 steps back to the start, one at a time, and the 301st beeps; the
// current note is put back where each change was made.
TEST(TuneditUndo, KeepsAtLeast256StepsAndPutsTheCurrentNoteBack) {
  Editor e;
  e.writeMelody("KTSONG.SND", kFive);
  std::string keys;
  for (int i = 0; i < 300; ++i) keys += "F1 Right ";
  const auto r = e.run(keys + "Ctrl+Z*299 " + e.snapToken("one.png") + " Ctrl+Z*2 Q Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(e.file("KTSONG.SND"), records(kFive));
  EXPECT_EQ(countOf(e.soundLog(), kBeep), 1);
  expectNoteFields(e.snap("one.png"), 2, 200, 20);
}

// Insert and delete at the first, a middle and the last note, deleting the
// only note, and inserting into 600 notes, which moves nothing and says so.
TEST(TuneditUndo, InsertAndDeleteMoveTheNotesAfter) {
  struct Case {
    const char* name;
    std::vector<Note> melody;
    std::string keys;
    std::vector<int> order;  // the saved notes, by their place in the melody (from 1)
    const char* message;
    int beeps;
  };
  const Case cases[] = {
      {"insert at the first", kFive, "Ins", {1, 1, 2, 3, 4, 5}, "Insertar nota", 0},
      {"insert in the middle", kFive, "Right*2 r", {1, 2, 3, 3, 4, 5}, "Insertar nota", 0},
      {"insert at the last", kFive, "Right*4 R", {1, 2, 3, 4, 5, 5}, "Insertar nota", 0},
      {"delete the first", kFive, "Backspace", {2, 3, 4, 5}, "Borrar nota", 0},
      {"delete in the middle", kFive, "Right*2 Ctrl+H", {1, 2, 4, 5}, "Borrar nota", 0},
      {"delete the last", kFive, "Right*4 Backspace", {1, 2, 3, 4}, "Borrar nota", 0},
      {"delete the only note", {kFive[0]}, "Backspace", {}, "Borrar nota", 0},
      {"delete past the last", kFive, "End Backspace", {1, 2, 3, 4, 5}, "Borrar nota", 1},  // End beeps
      {"insert into 600", std::vector<Note>(600, kFive[2]), "Right*9 Ins", std::vector<int>(600, 1), "Ya hay 600 notas",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor e;
    e.writeMelody("KTSONG.SND", c.melody);
    const auto r = e.run(c.keys + " " + e.snapToken("s.png") + " Q I Esc");
    ASSERT_EQ(r.status, 0) << r.err;
    expectMessageLine(e.snap("s.png"), c.message);
    EXPECT_EQ(countOf(e.soundLog(), kBeep), c.beeps);
    std::vector<Note> want;
    for (int place : c.order) want.push_back(c.melody[place - 1]);
    EXPECT_EQ(e.file("KTSONG.SND"), records(want));
    // The listing has the same notes, slot by slot.
    const std::string printed = e.printed();
    for (size_t i = 0; i < want.size() && i < 6; ++i) {
      const std::string frequency = std::to_string(want[i].frequency);
      const std::string line =
          std::to_string(i + 1) + " -   -   -  " + std::string(5 - frequency.size(), ' ') + frequency;
      EXPECT_NE(printed.find(line), std::string::npos) << "the listing's note " << i + 1;
    }
  }
}

// From the current note on the plot shows the moved notes, each column as a
// fresh plot of its note draws it; the player plays the new order.
TEST(TuneditUndo, TheMovedNotesAreDrawnAndPlayedInTheirNewPlaces) {
  Editor e;
  e.writeMelody("KTSONG.SND", kFive);
  const auto r = e.run("Right*2 Ins " + e.snapToken("s.png") + " Q Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  const kttest::Screen s = e.snap("s.png");
  const std::vector<Note> now = parseRecords(e.file("KTSONG.SND"));
  ASSERT_EQ(now.size(), 6u);
  for (int n = 3; n <= 600; ++n) {
    const Note note = n <= 6 ? now[n - 1] : Note{10, 0, 440, 440};
    for (int y = 12; y <= 440; ++y) {
      int want = 0;
      if (y == note.frequencyRow) want = 15;
      if (y == note.durationRow) want = note.durationRow == note.frequencyRow ? 2 : 14;
      ASSERT_EQ(s.at(n + 38, y), want) << "note " << n << " row " << y;
    }
  }
  kttest::RunOptions o;
  o.args = {"SONG"};
  o.env = {{"KT_HEADLESS", "1"}, {"KT_SOUND_LOG", e.path("play.log").string()}};
  o.cwd = e.path("");
  ASSERT_EQ(kttest::run("tuneplay", o).status, 0);
  std::string want;
  for (const Note& n : now)
    want += "sound " + std::to_string(n.frequency) + "\ndelay " + std::to_string(n.duration) + "\nnosound\n";
  EXPECT_EQ(e.file("play.log"), want);
}

}  // namespace
}  // namespace tunedittest
