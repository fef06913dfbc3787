/*
 * Judges each turn of the melody editor by comparing its record with a watch kept from the
 * previous check. The first check only fills the watch; later ones test the state, then the last
 * command by its kind, then a save, and at last bring the undo model and the watch up to date.
 * That order matters, since the tests need the table as it was before the command. The drive
 * functions tie the check to a fresh record and run the editor on it.
 */
#include "support/drive/tunedit_drive.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "tunedit/commands.h"
#include "tunedit/naming.h"

namespace drive {

namespace {

using melody::NoteRecord;

constexpr uint16_t kCopyKeys[] = {'A', 'a'};
constexpr uint16_t kSaveKeys[] = {'Q', 'q'};
constexpr uint16_t kChangeFileKey = 'o';

// The array's length is deduced from the argument, so a key list can grow without a count to keep
// in step.
template <size_t N>
bool isOneOf(uint16_t key, const uint16_t (&keys)[N]) {
  for (uint16_t k : keys)
    if (k == key) return true;
  return false;
}

bool same(const NoteRecord& a, const NoteRecord& b) {
  return a.frequency == b.frequency && a.duration == b.duration && a.frequencyRow == b.frequencyRow &&
         a.durationRow == b.durationRow;
}

// How far v lies beyond the nearer limit, 0 within them: 9000 against 0..8560 gives 440, and 5
// against 10..8570 gives 5.
int distance(int v, int low, int high) { return v < low ? low - v : v > high ? v - high : 0; }

// A changed field must end within its limits or closer to them than it was.
std::string movedBadly(const char* what, int before, int after, int low, int high) {
  // A duration loaded as 9000 may go to 8800, as its distance falls from 440 to 240, but going to
  // 9100 is reported. An unchanged value passes wherever it is.
  if (after == before || distance(after, low, high) == 0 || distance(after, low, high) < distance(before, low, high))
    return "";
  return std::string(what) + " went from " + std::to_string(before) + " to " + std::to_string(after) + ", outside " +
         std::to_string(low) + ".." + std::to_string(high);
}

std::string noteText(int n, const NoteRecord& r) {
  return "note " + std::to_string(n) + " {" + std::to_string(r.frequency) + ", " + std::to_string(r.duration) + ", " +
         std::to_string(r.frequencyRow) + ", " + std::to_string(r.durationRow) + "}";
}

// Accepts KT, one to four digits and .SND, from KT7.SND to KT1234.SND. The length is tested first
// because size() - 4 would wrap round on a shorter name.
bool isRandomName(const std::string& name) {
  if (name.size() < 7 || name.size() > 10 || name.compare(0, 2, "KT") != 0 ||
      name.compare(name.size() - 4, 4, ".SND") != 0)
    return false;
  for (size_t i = 2; i < name.size() - 4; ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

// Slot 0 is copied too, so an index means the same note here and in the editor.
NoteTable tableOf(const tunedit::EditorState& s) {
  return NoteTable(std::begin(s.melody.notes), std::end(s.melody.notes));
}

// The length compared comes from the editor's array, so t must have as many slots, as a table from
// tableOf has.
bool sameTable(const NoteTable& t, const tunedit::EditorState& s) {
  return std::memcmp(t.data(), s.melody.notes, sizeof s.melody.notes) == 0;
}

bool isHistoryKey(const tunedit::EditorState& s) {
  return !s.pointerTurn && (s.lastKey == kt::key::kCtrlZ || s.lastKey == kt::key::kCtrlY);
}

// Ins and Backspace: the notes from the current one on moved one place, a
// copy of the current note left before them or the default note after them.
std::string movedNotesBroken(const tunedit::EditorState& s, const TuneditWatch& w) {
  // The caller sends only R, r and Backspace here, so what is not Backspace is an insert.
  const bool insert = s.lastKey != kt::key::kBackspace;
  NoteTable want = w.notes;
  auto from = want.begin() + s.currentNote;
  const auto end = want.begin() + melody::kNoteSlots + 1;
  // The last slot alone decides whether the table is full, since an insert would push it out. In
  // that case want stays the old table, so the comparison below also proves that nothing moved.
  if (insert && melody::counts(want[melody::kNoteSlots])) {
    if (s.statusMessage != "Ya hay 600 notas") return "an insert into a full table says \"" + s.statusMessage + "\"";
  } else if (insert) {
    // Copying from the back keeps the overlapping ranges intact. An insert at note 3 moves notes
    // 3..599 to 4..600 and leaves note 3 in place as the copy.
    std::copy_backward(from, end - 1, end);
  } else {
    // With note 600 current the range is empty, and only the default note put in the last slot
    // changes the table.
    std::copy(from + 1, end, from);
    want[melody::kNoteSlots] = melody::kDefaultNote;
  }
  if (s.currentNote != w.note) return "an insert or a delete moved the current note";
  if (!sameTable(want, s))
    return std::string(insert ? "an insert" : "a delete") + " at note " + std::to_string(s.currentNote) +
           " left other notes than the moved ones";
  return "";
}

// The pointer changes only the notes on its way from the current note before
// to the current note now, each in the mode's value and row alone: a value
// within its limits on the row of the scale that holds it.
std::string pointerChangeBroken(const tunedit::EditorState& s, const TuneditWatch& w) {
  // The pointer may go either way: from note 7 to note 3 the allowed notes are 3..7, both ends
  // included.
  const int lo = std::min<int>(w.note, s.currentNote), hi = std::max<int>(w.note, s.currentNote);
  const bool duration = s.editMode == tunedit::kDurationMode;
  for (int n = 1; n <= melody::kNoteSlots; ++n) {
    const NoteRecord& before = w.notes[n];
    const NoteRecord& after = s.melody.notes[n];
    if (same(before, after)) continue;
    if (n < lo || n > hi) return noteText(n, after) + " changed off the pointer's way";
    if (duration ? (after.frequency != before.frequency || after.frequencyRow != before.frequencyRow)
                 : (after.duration != before.duration || after.durationRow != before.durationRow))
      return noteText(n, after) + " changed outside the mode in force";
    const int value = duration ? after.duration : after.frequency;
    const int row = duration ? after.durationRow : after.frequencyRow;
    // The division drops the remainder: a frequency of 1000 belongs on row 390, and 10 to 19 all
    // on row 440. Unlike a key's change, a value still beyond its limits is refused here even if
    // it came closer.
    if (value < (duration ? 0 : 10) || value > (duration ? 8560 : 8570) || row != 440 - value / 20)
      return noteText(n, after) + " is off its limits or off the row of its value";
  }
  return "";
}

// Ctrl+Z and Ctrl+Y against the model: the table and current note before
// (or after) the change, or nothing changed and a message when there is none.
std::string historyBroken(const tunedit::EditorState& s, const TuneditWatch& w) {
  const bool back = s.lastKey == kt::key::kCtrlZ;
  const std::vector<WatchedChange>& from = back ? w.undo : w.redo;
  // With no step in the model the table must be untouched and the message must say so; which
  // message depends on the key.
  if (from.empty()) {
    if (!sameTable(w.notes, s)) return back ? "an empty undo changed the table" : "an empty redo changed the table";
    if (s.statusMessage != (back ? "Nada que deshacer" : "Nada que rehacer"))
      return "an empty undo or redo says \"" + s.statusMessage + "\"";
    return "";
  }
  // The step is only looked at here. followHistory moves it to the other list once the command has
  // been judged.
  const WatchedChange& c = from.back();
  if (!sameTable(back ? c.before : c.after, s))
    return std::string(back ? "Ctrl+Z" : "Ctrl+Y") + " left another table than the model's";
  if (s.currentNote != (back ? c.noteBefore : c.noteAfter))
    return std::string(back ? "Ctrl+Z" : "Ctrl+Y") + " left note " + std::to_string(s.currentNote) + " current, not " +
           std::to_string(back ? c.noteBefore : c.noteAfter);
  return "";
}

// A command that left the table alike, such as a mere move of the current note, makes no step and
// keeps the redo list. A real change empties that list, and past kMostSteps the oldest step is
// dropped.
void keepChange(TuneditWatch& w, WatchedChange c) {
  if (std::memcmp(c.before.data(), c.after.data(), c.before.size() * sizeof(NoteRecord)) == 0) return;
  w.redo.clear();
  w.undo.push_back(std::move(c));
  if (w.undo.size() > tunedit::NoteHistory::kMostSteps) w.undo.erase(w.undo.begin());
}

// The model after the command: a change kept (a press's only at its release;
// tuneditBroken has closed one that Ctrl+Z or Ctrl+Y met), one taken back
// or brought back, all dropped by a new melody.
void followHistory(const tunedit::EditorState& s, TuneditWatch& w) {
  const NoteTable now = tableOf(s);
  const bool history = isHistoryKey(s), newMelody = !s.pointerTurn && s.lastKey == kChangeFileKey;
  // A press ends when it is no longer down, and the whole way from pressBefore to the present
  // table becomes one step. A new melody drops it instead, as there is nothing left to take back.
  if (w.pressOpen && (newMelody || !s.press.down)) {
    w.pressOpen = false;
    if (!newMelody) keepChange(w, {w.pressBefore, now, w.pressNote, s.currentNote});
  } else if (!w.pressOpen && !history && !newMelody) {
    // The press begins from the watch's table, which still holds the notes from before this turn.
    // Later turns with the press down add no step of their own.
    if (s.press.down) {
      w.pressOpen = true;
      w.pressBefore = w.notes;
      w.pressNote = w.note;
    } else {
      keepChange(w, {w.notes, now, w.note, s.currentNote});
    }
  }
  if (newMelody) w.undo.clear(), w.redo.clear();
  // Only Ctrl+Z and Ctrl+Y go on from here. Each moves the newest step of its list to the other,
  // so the opposite key finds it next; an empty list leaves both as they were.
  if (!history) return;
  std::vector<WatchedChange>& from = s.lastKey == kt::key::kCtrlZ ? w.undo : w.redo;
  std::vector<WatchedChange>& to = s.lastKey == kt::key::kCtrlZ ? w.redo : w.undo;
  if (from.empty()) return;
  to.push_back(std::move(from.back()));
  from.pop_back();
}

// Meant for a turn in which note n alone changed. That note must be the current one, and only the
// fields of the mode in force may differ.
std::string changedNoteBroken(const tunedit::EditorState& s, const TuneditWatch& w, int n) {
  const NoteRecord& before = w.notes[n];
  const NoteRecord& after = s.melody.notes[n];
  if (n != s.currentNote)
    return noteText(n, after) + " changed while note " + std::to_string(s.currentNote) + " is current";
  const bool duration = s.editMode == tunedit::kDurationMode;
  // The other mode's fields stay as they were.
  if (duration ? (after.frequency != before.frequency || after.frequencyRow != before.frequencyRow)
               : (after.duration != before.duration || after.durationRow != before.durationRow))
    return noteText(n, after) + " changed outside the mode in force";
  const int value = duration ? after.duration : after.frequency;
  const int row = duration ? after.durationRow : after.frequencyRow;
  // A copy is held to the note before and not to the limits, because that note may have been
  // loaded beyond them. Note 1 has no note before it, so a change there is refused.
  if (isOneOf(s.lastKey, kCopyKeys)) {
    const NoteRecord& prior = s.melody.notes[n - 1];
    if (n == 1 || value != (duration ? prior.duration : prior.frequency) ||
        row != (duration ? prior.durationRow : prior.frequencyRow))
      return noteText(n, after) + " is no copy of the note before";
    return "";
  }
  if (std::string e = duration ? movedBadly("duration", before.duration, value, 0, 8560)
                               : movedBadly("frequency", before.frequency, value, 10, 8570);
      !e.empty())
    return noteText(n, after) + ": " + e;
  // The row is judged apart from the value, by its own limits 11..440 and with the same leave to
  // come closer.
  if (std::string e = movedBadly("row", duration ? before.durationRow : before.frequencyRow, row, 11, 440); !e.empty())
    return noteText(n, after) + ": " + e;
  return "";
}

// A file that does not exist gives nullopt, which differs from the empty string of an empty file,
// so a failed save that creates an empty file is noticed. Binary mode keeps the bytes unaltered.
std::optional<std::string> onDisk(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Notes that do not count are skipped and the rest follow each other without gaps. The result
// serves both as the contents expected of a saved file and as the measure of unsaved changes.
std::string countingRecords(const tunedit::EditorState& s) {
  std::string bytes;
  for (int n = 1; n <= melody::kNoteSlots; ++n) {
    if (!melody::counts(s.melody.notes[n])) continue;
    uint8_t rec[melody::kRecordSize];
    melody::encodeRecord(s.melody.notes[n], rec);
    bytes.append(reinterpret_cast<const char*>(rec), sizeof rec);
  }
  return bytes;
}

// A save either leaves the file holding exactly the counting notes and says
// so, or says it failed and leaves the file as it was.
std::string savedBroken(const tunedit::EditorState& s, TuneditWatch& w) {
  const std::optional<std::string> now = onDisk(s.melody.fileName);
  // The expected message is passed through cutText as well, so that a long file name, cut on
  // display, still matches.
  if (s.statusMessage == tunedit::cutText("\x08 \x1b " + s.melody.fileName)) {
    const std::string expected = countingRecords(s);
    // A missing file is unequal to any expected string, even an empty one, so a save that claims
    // success must have left a file.
    if (now != expected)
      return "the saved file " + s.melody.fileName + " holds " + (now ? std::to_string(now->size()) : "no") +
             " bytes, not the " + std::to_string(expected.size()) + " of the counting notes";
    // Only a save proved good moves these two on; after a failed one they still describe the
    // earlier file and records.
    w.disk = now;
    w.saved = expected;
    return "";
  }
  if (s.statusMessage != tunedit::cutText("No se pudo grabar " + s.melody.fileName))
    return "a save ends with the message \"" + s.statusMessage + "\"";
  if (now != w.disk) return "a failed save changed " + s.melody.fileName;
  return "";
}

// These rules need no earlier turn. They run first because the later checks use currentNote as an
// index into the table.
std::string stateBroken(const tunedit::EditorState& s) {
  if (s.currentNote < 1 || s.currentNote > melody::kNoteSlots) return "currentNote " + std::to_string(s.currentNote);
  if (s.editMode != tunedit::kFrequencyMode && s.editMode != tunedit::kDurationMode)
    return "editMode " + std::to_string(s.editMode);
  if (s.melody.fileName.size() > tunedit::kMaxText) return "fileName of " + std::to_string(s.melody.fileName.size());
  if (s.statusMessage.size() > tunedit::kMaxText) return "statusMessage of " + std::to_string(s.statusMessage.size());
  if (s.shownMessage != s.statusMessage)
    return "the message line shows \"" + s.shownMessage + "\", not \"" + s.statusMessage + "\"";
  return "";
}

// "" or what is wrong with the command of the last turn, by its kind.
std::string commandBroken(const tunedit::EditorState& s, TuneditWatch& w) {
  // first means something only when changed ends at 1 or more; slot 0 is left out of the count.
  int changed = 0, first = 0;
  for (int n = 1; n <= melody::kNoteSlots; ++n)
    if (!same(w.notes[n], s.melody.notes[n])) {
      if (++changed == 1) first = n;
    }
  std::string e;
  // The order of the cases matters. A change of file may replace the name and the whole table, so
  // it comes before the test of the name; history, pointer, insert and delete may change many
  // notes, so they come before the limit of one. Inserts and deletes are tested even when no note
  // changed, which catches one that did nothing.
  if (s.lastKey == kChangeFileKey) {
    for (int n = 1; e.empty() && n <= melody::kNoteSlots; ++n)
      if (!same(s.melody.notes[n], melody::kDefaultNote))
        e = noteText(n, s.melody.notes[n]) + " after a change of file";
    if (e.empty() && !isRandomName(s.melody.fileName)) e = "new file name \"" + s.melody.fileName + "\"";
    if (e.empty() && (s.currentNote != 1 || s.editMode != tunedit::kFrequencyMode))
      e = "a change of file left note " + std::to_string(s.currentNote) + ", mode " + std::to_string(s.editMode);
  } else if (s.melody.fileName != w.fileName) {
    e = "the name changed by key " + std::to_string(s.lastKey);
  } else if (isHistoryKey(s)) {
    e = historyBroken(s, w);
  } else if (s.pointerTurn) {
    e = pointerChangeBroken(s, w);
  } else if (s.lastKey == 'R' || s.lastKey == 'r' || s.lastKey == kt::key::kBackspace) {
    e = movedNotesBroken(s, w);
  } else if (changed > 1) {
    e = std::to_string(changed) + " notes or the name changed by key " + std::to_string(s.lastKey);
  } else if (changed == 1) {
    e = changedNoteBroken(s, w, first);
  }
  return e;
}

}  // namespace

std::string tuneditBroken(const tunedit::EditorState& s, TuneditWatch& w) {
  if (std::string e = stateBroken(s); !e.empty()) return e;
  // The first call has no earlier table to compare with, so it only records the start. The loaded
  // notes count as saved, and their values are not held to the limits.
  if (!w.primed) {
    // What was loaded may hold anything.
    w.notes = tableOf(s);
    w.note = s.currentNote;
    w.fileName = s.melody.fileName;
    w.disk = onDisk(w.fileName);
    w.saved = countingRecords(s);
    w.primed = true;
    return "";
  }
  // A press still under way changes the table before Ctrl+Z takes it back.
  if (isHistoryKey(s) && w.pressOpen) {
    // The model closes the press first, with the table and note of the previous check, so that
    // historyBroken finds it as the newest step. Left open, it would make the undo be compared
    // with an older change.
    keepChange(w, {w.pressBefore, w.notes, w.pressNote, w.note});
    w.pressOpen = false;
  }
  std::string e = commandBroken(s, w);
  // Under a new name the watch needs that file's present contents, or a later failed save would be
  // compared with the old file.
  if (s.melody.fileName != w.fileName) w.disk = onDisk(s.melody.fileName);
  if (e.empty() && !s.pointerTurn && isOneOf(s.lastKey, kSaveKeys)) e = savedBroken(s, w);
  // With no records saved, the new melody has unsaved changes as soon as one note counts.
  if (!s.pointerTurn && s.lastKey == kChangeFileKey) w.saved.clear();
  // This has to come before the watch is refreshed below, because the model takes the table and
  // note from before the command out of it.
  followHistory(s, w);
  w.notes = tableOf(s);
  w.note = s.currentNote;
  w.fileName = s.melody.fileName;
  return e;
}

std::string tuneditDocumentBroken(const tunedit::EditorState& s, const TuneditWatch& w, const DocumentState& d) {
  // Contents are compared, not a flag, so edits taken back to the saved notes count as saved
  // again.
  return documentBroken(d, s.melody.fileName, countingRecords(s) != w.saved, "document", "edits");
}

namespace {

// The record and the watch live here until runDriven has made its last check, since the check
// holds plain pointers to them. The function follow is copied into the check and called only on
// turns where both checks passed.
int drive(Feed& feed, const std::vector<std::string>& args, uint64_t seed, const std::string& faults,
          const TuneditFollow& follow) {
  auto s = std::make_unique<tunedit::EditorState>();
  auto w = std::make_unique<TuneditWatch>();
  tunedit::EditorState* state = s.get();
  TuneditWatch* watch = w.get();
  std::vector<std::string> commandLine{"tunedit"};
  commandLine.insert(commandLine.end(), args.begin(), args.end());
  const auto check = [state, watch, follow] {
    std::string e = tuneditBroken(*state, *watch);
    if (e.empty()) e = tuneditDocumentBroken(*state, *watch, documentState());
    if (e.empty() && follow) follow(*state, *watch);
    return e;
  };
  startDriven(feed, check, commandLine, seed, faults);
  return runDriven([state] { return tunedit::runEditor(*state); });
}

}  // namespace

// The null becomes an empty function, which the check tests before calling it.
int driveTunedit(Feed& feed, const std::vector<std::string>& args, uint64_t seed, const std::string& faults) {
  return drive(feed, args, seed, faults, nullptr);
}

// A run that is followed gets no injected faults.
int driveTunedit(Feed& feed, const std::vector<std::string>& args, uint64_t seed, const TuneditFollow& follow) {
  return drive(feed, args, seed, "", follow);
}

}  // namespace drive
