// The storms' and fuzzers' checks themselves: each flags the record it must.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

#include "in_directory.h"
#include "support/drive/paint_drive.h"
#include "support/drive/screen_check.h"
#include "support/drive/tunedit_drive.h"
#include "support/run_program.h"

namespace {

// One way to spoil a paint state: spoil makes the change the name tells of, and the name is
// printed when the check fails to notice.
struct PaintCase {
  const char* name;
  std::function<void(paint::PaintState&)> spoil;
};

TEST(Invariants, PaintRecordOutsideItsRanges) {
  paint::PaintState fresh;
  // The untouched state has to pass first. Without this a check that flagged everything would
  // satisfy all the cases below.
  EXPECT_EQ(drive::paintBroken(fresh), "");
  const PaintCase cases[] = {
      {"colour 17", [](paint::PaintState& s) { s.currentColor = 17; }},
      {"shown pattern 0", [](paint::PaintState& s) { s.previousPattern = 0; }},
      {"thickness 3", [](paint::PaintState& s) { s.currentThickness = 3; }},
      {"tool 9", [](paint::PaintState& s) { s.previousTool = 9; }},
      {"cursor column 0", [](paint::PaintState& s) { s.cursorX = 0; }},
      {"cursor row 392", [](paint::PaintState& s) { s.cursorY = 392; }},
      {"next column 572", [](paint::PaintState& s) { s.cursorFirstStep = false, s.nextX = 572, s.nextY = 5; }},
      {"status of 256", [](paint::PaintState& s) { s.statusText.assign(256, 'x'); }},
  };
  for (const PaintCase& c : cases) {
    // A new state for each case, so that an earlier case's spoiling can't be what the check finds.
    paint::PaintState s;
    c.spoil(s);
    EXPECT_NE(drive::paintBroken(s), "") << c.name;
  }
}

TEST(Invariants, ScreenStateOutsideItsRanges) {
  // Static, as the state holds the pixels of a whole 640 by 480 screen, which is a lot to put on
  // the stack.
  static raster::State s;
  raster::reset(s);
  EXPECT_EQ(drive::screenBroken(s), "");
  EXPECT_EQ(drive::pixelsBroken(s), "");
  // The last column of the last row, so a scan that stopped one short either way would miss it.
  s.pixels[479][639] = 16;
  EXPECT_NE(drive::pixelsBroken(s), "");
  s.view.right = 640;
  EXPECT_NE(drive::screenBroken(s), "");
  // Without this reset the view's right edge of 640 would still be flagged, and the pattern's
  // expectation would hold whatever the pattern was.
  raster::reset(s);
  s.fillPattern = 12;
  EXPECT_NE(drive::screenBroken(s), "");
}

// A change made between two looks of the watch, and whether the second look must accept it. Only
// an empty or non-empty verdict is compared, not which complaint it is.
struct TuneditCase {
  const char* name;
  std::function<void(tunedit::EditorState&)> change;
  bool fine;
};

// From a primed watch over a table of default notes, with note 5 current.
TEST(Invariants, TuneditChangesAllowedAndNot) {
  // In order frequency, duration and their two rows. It stands in note 4, right before the current
  // note, so it serves both as a loaded value beyond the limits and as the source of a copy.
  const melody::NoteRecord wild{9000, -40, 500, 5};
  // The limits show in the cases: frequencies 8571 and 9 and row 10 are refused on a default note,
  // while a loaded value already past them may stay or come nearer.
  const TuneditCase cases[] = {
      {"nothing", [](tunedit::EditorState&) {}, true},
      {"+20 on the current note",
       [](tunedit::EditorState& s) { s.melody.notes[5].frequency = 30, s.melody.notes[5].frequencyRow = 439; }, true},
      {"another note", [](tunedit::EditorState& s) { s.melody.notes[6].frequency = 30; }, false},
      {"two notes", [](tunedit::EditorState& s) { s.melody.notes[5].frequency = 30, s.melody.notes[6].frequency = 30; },
       false},
      {"past the maximum", [](tunedit::EditorState& s) { s.melody.notes[5].frequency = 8571; }, false},
      {"below the minimum", [](tunedit::EditorState& s) { s.melody.notes[5].frequency = 9; }, false},
      {"row above 11", [](tunedit::EditorState& s) { s.melody.notes[5].frequencyRow = 10; }, false},
      {"the other mode's value", [](tunedit::EditorState& s) { s.melody.notes[5].duration = 20; }, false},
      {"a loaded value closer",
       [](tunedit::EditorState& s) {
         // From 9000 to 8990 is still above the maximum but nearer to it, so it passes; 9020 in
         // the next case goes the other way and is flagged.
         s.currentNote = 4, s.melody.notes[4].frequency = 8990, s.melody.notes[4].frequencyRow = 499;
       },
       true},
      {"a loaded value further", [](tunedit::EditorState& s) { s.currentNote = 4, s.melody.notes[4].frequency = 9020; },
       false},
      {"current note 601", [](tunedit::EditorState& s) { s.currentNote = 601; }, false},
      {"mode 2", [](tunedit::EditorState& s) { s.editMode = 2; }, false},
      {"message not shown", [](tunedit::EditorState& s) { s.statusMessage = "x"; }, false},
      {"copy of the note before",
       [](tunedit::EditorState& s) {
         // Beyond the limits, yet allowed, because 'a' copies note 4 as it is. The value and its
         // row go together: the next case takes 9000 without row 500 and must be flagged.
         s.lastKey = 'a', s.melody.notes[5].frequency = 9000, s.melody.notes[5].frequencyRow = 500;
       },
       true},
      {"copy of another", [](tunedit::EditorState& s) { s.lastKey = 'a', s.melody.notes[5].frequency = 9000; }, false},
      {"new file keeping a note",
       [](tunedit::EditorState& s) { s.lastKey = 'o', s.currentNote = 1, s.melody.fileName = "KT12.SND"; }, false},
      {"new file",
       [](tunedit::EditorState& s) {
         // The reset is what makes this case pass: it clears the wild note 4, which the case
         // before keeps under the new name.
         s.lastKey = 'o', s.currentNote = 1, s.melody.fileName = "KT12.SND", melody::resetTable(s.melody);
       },
       true},
      {"save not on disk",
       [](tunedit::EditorState& s) { s.lastKey = 'q', s.statusMessage = s.shownMessage = "\x08 \x1b KTNONE.SND"; },
       false},
  };
  for (const TuneditCase& c : cases) {
    tunedit::EditorState s;
    melody::resetTable(s.melody);
    // The test writes no file of this name, so the last case's message of a finished save has
    // nothing on disk to bear it out.
    s.melody.fileName = "KTNONE.SND";
    s.melody.notes[4] = wild;
    s.currentNote = 5;
    // Both are set alike because a status message that differs from the shown one is itself
    // flagged, as the case "message not shown" has it.
    s.statusMessage = s.shownMessage = "m";
    drive::TuneditWatch w;
    // The first call primes the watch with the state that later calls compare against. It must
    // pass even with the wild note in the table, since loaded values may lie outside the limits.
    ASSERT_EQ(drive::tuneditBroken(s, w), "");
    c.change(s);
    EXPECT_EQ(drive::tuneditBroken(s, w).empty(), c.fine) << c.name << ": " << drive::tuneditBroken(s, w);
  }
}

// Inserts, deletes, the pointer's drags and undo against the watch's model,
// each case a turn or two from a primed watch over notes 1..3 of their own,
// with note 2 current; the last turn's verdict counts.
TEST(Invariants, TuneditMovedNotesPointerAndUndo) {
  using Turn = std::function<void(tunedit::EditorState&)>;
  // Ctrl+Z with nothing to take back may only give its message. With changes set it alters note 2
  // as well, which must be flagged. The inner lambda captures by value because it outlives this
  // call.
  const auto emptyUndo = [](bool changes) {
    return [changes](tunedit::EditorState& s) {
      s.lastKey = kt::key::kCtrlZ, s.statusMessage = s.shownMessage = "Nada que deshacer";
      if (changes) s.melody.notes[2].frequency = 1;
    };
  };
  // One step up on note 2: frequency 200 becomes 220 and its row goes from 430 to 429, as a higher
  // value lies on a smaller row.
  const auto upOnNote2 = [](tunedit::EditorState& s) {
    s.lastKey = kt::key::kUp, s.melody.notes[2].frequency += 20, --s.melody.notes[2].frequencyRow;
  };
  // The frequency and row always go to note 2; note only says where the cursor ends up. So
  // undoTo(3, 200) restores the table exactly and is wrong just by its current note.
  const auto undoTo = [](int note, int frequency) {
    return [note, frequency](tunedit::EditorState& s) {
      s.lastKey = kt::key::kCtrlZ, s.currentNote = static_cast<int16_t>(note),
      s.melody.notes[2].frequency = static_cast<int16_t>(frequency), ++s.melody.notes[2].frequencyRow;
      s.statusMessage = s.shownMessage = "Deshacer";
    };
  };
  // A drag that ends on note, while the value lands in changed. From note 2 to note 4 the way
  // passes note 3, so a change there is allowed and one in note 5 is not. Frequency 4000 belongs
  // on row 440 - 4000 / 20 = 240, which makes 241 an error.
  const auto dragTo = [](int note, int frequency, int row, int changed) {
    return [=](tunedit::EditorState& s) {
      s.pointerTurn = true, s.lastKey = 0, s.currentNote = static_cast<int16_t>(note);
      s.melody.notes[changed].frequency = static_cast<int16_t>(frequency);
      s.melody.notes[changed].frequencyRow = static_cast<int16_t>(row);
    };
  };
  struct Case {
    const char* name;
    std::vector<Turn> turns;
    bool fine;
  };
  const Case cases[] = {
      {"an insert",
       {[](tunedit::EditorState& s) {
         // Note 2 is doubled into 3 and the old note 3 moves to 4. That one is written out in full
         // because its slot has already been overwritten.
         s.lastKey = 'R', s.melody.notes[3] = s.melody.notes[2], s.melody.notes[4] = {300, 30, 425, 438};
       }},
       true},
      {"an insert without its copy",
       {[](tunedit::EditorState& s) { s.lastKey = 'R', s.melody.notes[4] = s.melody.notes[3]; }},
       false},
      {"a delete",
       {[](tunedit::EditorState& s) {
         // Note 3 moves down to 2, and the default note from behind it fills slot 3. The next case
         // leaves the old note 3 in place, so it would stand there twice.
         s.lastKey = 8, s.melody.notes[2] = s.melody.notes[3], s.melody.notes[3] = melody::kDefaultNote;
       }},
       true},
      {"a delete that keeps the last note",
       {[](tunedit::EditorState& s) { s.lastKey = 8, s.melody.notes[2] = s.melody.notes[3]; }},
       false},
      {"an empty undo", {emptyUndo(false)}, true},
      {"an empty undo that changes", {emptyUndo(true)}, false},
      {"an undo", {upOnNote2, undoTo(2, 200)}, true},
      {"an undo to another note", {upOnNote2, undoTo(3, 200)}, false},
      {"an undo to another value", {upOnNote2, undoTo(2, 180)}, false},
      {"a drag on its way", {dragTo(4, 4000, 240, 3)}, true},
      {"a drag off its way", {dragTo(4, 4000, 240, 5)}, false},
      {"a drag off the value's row", {dragTo(4, 4000, 241, 3)}, false},
  };
  for (const Case& c : cases) {
    tunedit::EditorState s;
    melody::resetTable(s.melody);
    s.melody.fileName = "KTNONE.SND";
    // The frequencies lie on the rows 440 less a twentieth of the value: 100 on 435, 200 on 430
    // and 300 on 425.
    s.melody.notes[1] = {100, 10, 435, 440};
    s.melody.notes[2] = {200, 20, 430, 439};
    s.melody.notes[3] = {300, 30, 425, 438};
    s.currentNote = 2;
    s.statusMessage = s.shownMessage = "m";
    drive::TuneditWatch w;
    ASSERT_EQ(drive::tuneditBroken(s, w), "");
    std::string verdict;
    for (const Turn& turn : c.turns) {
      turn(s);
      // Every turn is judged, not just the last, because each call also carries the watch's model
      // on: an undo can only be held to a step the watch has seen.
      verdict = drive::tuneditBroken(s, w);
    }
    EXPECT_EQ(verdict.empty(), c.fine) << c.name << ": " << verdict;
  }
}

// A failed save must leave the file as it was; a good one must hold the notes.
TEST(Invariants, TuneditSavesAgainstTheFile) {
  // The state names its file without a directory, so the current directory must be the one this
  // test writes to.
  const storm::InFreshDirectory dir;
  struct Case {
    const char* name;
    const char* message;
    // What the file holds once the save is over. The table has only default notes, for which an
    // empty file counts as a good save.
    const char* fileAfter;
    bool fine;
  };
  const Case cases[] = {
      {"failed, file kept", "No se pudo grabar KTSONG.SND", "old", true},
      {"failed, file changed", "No se pudo grabar KTSONG.SND", "", false},
      {"saved, file changed", "\x08 \x1b KTSONG.SND", "", true},
      {"saved, file kept", "\x08 \x1b KTSONG.SND", "old", false},
      {"saved, other message", "Imprimir datos", "", false},
  };
  for (const Case& c : cases) {
    // Written again for each case, since the one before may have left the file empty, and before
    // the priming call, so that "old" is what a failed save must keep.
    kttest::writeFile(dir / "KTSONG.SND", "old");
    tunedit::EditorState s;
    melody::resetTable(s.melody);
    s.melody.fileName = "KTSONG.SND";
    s.statusMessage = s.shownMessage = "m";
    drive::TuneditWatch w;
    ASSERT_EQ(drive::tuneditBroken(s, w), "");
    // Plays the part of the save itself, between the two looks of the watch.
    kttest::writeFile(dir / "KTSONG.SND", c.fileAfter);
    s.lastKey = 'q';
    s.statusMessage = s.shownMessage = c.message;
    EXPECT_EQ(drive::tuneditBroken(s, w).empty(), c.fine) << c.name;
  }
}

// What the platform is told of the document, against the table and the last save.
TEST(Invariants, TuneditDocumentAgainstTheTable) {
  const storm::InFreshDirectory dir;
  struct Case {
    const char* name;
    bool edit;   // note 1 given a duration, which a save would write
    bool saved;  // then saved, as the file and the message show
    // In order: whether the platform was told at all, the document's name, and whether it has
    // unsaved changes. An empty one is a platform never told.
    drive::DocumentState told;
    bool fine;
  };
  const Case cases[] = {
      {"no edit, told saved", false, false, {true, "KTSONG.SND", false}, true},
      {"no edit, told unsaved", false, false, {true, "KTSONG.SND", true}, false},
      {"never told", false, false, {}, false},
      {"another name", false, false, {true, "KTOTHER.SND", false}, false},
      {"an edit, told unsaved", true, false, {true, "KTSONG.SND", true}, true},
      {"an edit, told saved", true, false, {true, "KTSONG.SND", false}, false},
      {"an edit saved, told saved", true, true, {true, "KTSONG.SND", false}, true},
      {"an edit saved, told unsaved", true, true, {true, "KTSONG.SND", true}, false},
  };
  for (const Case& c : cases) {
    tunedit::EditorState s;
    melody::resetTable(s.melody);
    s.melody.fileName = "KTSONG.SND";
    s.statusMessage = s.shownMessage = "m";
    drive::TuneditWatch w;
    ASSERT_EQ(drive::tuneditBroken(s, w), "");
    if (c.edit) {
      // The edit has to be one the watch allows: on the current note, in the mode of the value
      // changed, and with the row to match, 440 - 20 / 20 = 439.
      s.currentNote = 1;
      s.editMode = tunedit::kDurationMode;
      s.melody.notes[1].duration = 20, s.melody.notes[1].durationRow = 439;
      ASSERT_EQ(drive::tuneditBroken(s, w), "") << c.name;
    }
    if (c.saved) {
      // One record is the whole file, as the notes after the first are still default ones.
      uint8_t rec[melody::kRecordSize];
      melody::encodeRecord(s.melody.notes[1], rec);
      // The length is given because the record may hold zero bytes, at which a plain C string
      // would end.
      kttest::writeFile(dir / "KTSONG.SND", std::string(reinterpret_cast<const char*>(rec), sizeof rec));
      s.lastKey = 'q';
      s.statusMessage = s.shownMessage = "\x08 \x1b KTSONG.SND";
      // The save must pass the watch as a turn of its own before the document is judged against
      // it.
      ASSERT_EQ(drive::tuneditBroken(s, w), "") << c.name;
    }
    EXPECT_EQ(drive::tuneditDocumentBroken(s, w, c.told).empty(), c.fine) << c.name;
  }
}

}  // namespace
