/*
 * Runs the tune editor over a feed and judges each key by what it changed. A TuneditWatch keeps
 * the notes, the file name, the file's content and the last saved records as they stood at the
 * previous check; tuneditBroken compares the editor with it, then moves it forward. The last key
 * decides which changes are allowed: a change of file may reset everything, a save must match the
 * disk, and other keys may alter one note at most. tuneditDocumentBroken relies on the saved
 * records that tuneditBroken has just updated, so it runs second.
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

// Zero inside the range, otherwise the steps to the nearer end: 9000 against 0..8560 gives 440.
int distance(int v, int low, int high) { return v < low ? low - v : v > high ? v - high : 0; }

// A changed field must end within its limits or closer to them than it was.
std::string movedBadly(const char* what, int before, int after, int low, int high) {
  // Loaded notes may start far outside, so 9000 to 8980 passes with a limit of 8560, while 9000 to
  // 9020 or 8560 to 8561 is reported.
  if (after == before || distance(after, low, high) == 0 || distance(after, low, high) < distance(before, low, high))
    return "";
  return std::string(what) + " went from " + std::to_string(before) + " to " + std::to_string(after) + ", outside " +
         std::to_string(low) + ".." + std::to_string(high);
}

std::string noteText(int n, const NoteRecord& r) {
  return "note " + std::to_string(n) + " {" + std::to_string(r.frequency) + ", " + std::to_string(r.duration) + ", " +
         std::to_string(r.frequencyRow) + ", " + std::to_string(r.durationRow) + "}";
}

bool isRandomName(const std::string& name) {
  // These lengths leave one to four digits between KT and .SND, as in KT7.SND or KT1234.SND.
  if (name.size() < 7 || name.size() > 10 || name.compare(0, 2, "KT") != 0 ||
      name.compare(name.size() - 4, 4, ".SND") != 0)
    return false;
  for (size_t i = 2; i < name.size() - 4; ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

// Called when n is the only note that differs from the watch. It must be the current note, and
// only the two fields of the mode in force may differ.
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
  // A copy is compared with the note before and not with the limits, since that note may itself
  // have been loaded with values outside them. Note 1 has none before it, so a change there by a
  // copy key is reported.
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
  if (std::string e = movedBadly("row", duration ? before.durationRow : before.frequencyRow, row, 11, 440); !e.empty())
    return noteText(n, after) + ": " + e;
  return "";
}

// A missing file gives nullopt and an empty one an empty string, so creating or removing an empty
// file still shows as a difference.
std::optional<std::string> onDisk(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Joins the encoded records in slot order, leaving out the notes that do not count. The result is
// compared byte for byte with the file, and also serves to tell whether there are unsaved edits.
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
  // The status message says which outcome the editor claims, and the disk is then held to that
  // claim. The names go through cutText because the message itself is cut to the same limit.
  const std::optional<std::string> now = onDisk(s.melody.fileName);
  if (s.statusMessage == tunedit::cutText("\x08 \x1b " + s.melody.fileName)) {
    const std::string expected = countingRecords(s);
    // A missing file differs from the expected bytes even when no note counts and those bytes are
    // empty.
    if (now != expected)
      return "the saved file " + s.melody.fileName + " holds " + (now ? std::to_string(now->size()) : "no") +
             " bytes, not the " + std::to_string(expected.size()) + " of the counting notes";
    w.disk = now;
    // Only a confirmed save moves this baseline; after a failed one the edits still count as
    // unsaved.
    w.saved = expected;
    return "";
  }
  if (s.statusMessage != tunedit::cutText("No se pudo grabar " + s.melody.fileName))
    return "a save ends with the message \"" + s.statusMessage + "\"";
  if (now != w.disk) return "a failed save changed " + s.melody.fileName;
  return "";
}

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

}  // namespace

std::string tuneditBroken(const tunedit::EditorState& s, TuneditWatch& w) {
  if (std::string e = stateBroken(s); !e.empty()) return e;
  // The first check has nothing to compare with, so it takes the loaded state as it is, even with
  // values outside the limits. The notes as loaded count as saved.
  if (!w.primed) {
    // What was loaded may hold anything.
    std::memcpy(w.notes, s.melody.notes, sizeof w.notes);
    w.fileName = s.melody.fileName;
    w.disk = onDisk(w.fileName);
    w.saved = countingRecords(s);
    w.primed = true;
    return "";
  }
  // Counts the changed notes but keeps only the first, which is enough because two or more are
  // already a fault.
  int changed = 0, first = 0;
  for (int n = 1; n <= melody::kNoteSlots; ++n)
    if (!same(w.notes[n], s.melody.notes[n])) {
      if (++changed == 1) first = n;
    }
  std::string e;
  // Every note must be back at its default and the editor back at note 1 in frequency mode,
  // whatever was there before.
  if (s.lastKey == kChangeFileKey) {
    for (int n = 1; e.empty() && n <= melody::kNoteSlots; ++n)
      if (!same(s.melody.notes[n], melody::kDefaultNote))
        e = noteText(n, s.melody.notes[n]) + " after a change of file";
    if (e.empty() && !isRandomName(s.melody.fileName)) e = "new file name \"" + s.melody.fileName + "\"";
    if (e.empty() && (s.currentNote != 1 || s.editMode != tunedit::kFrequencyMode))
      e = "a change of file left note " + std::to_string(s.currentNote) + ", mode " + std::to_string(s.editMode);
  } else if (changed > 1 || s.melody.fileName != w.fileName) {
    e = std::to_string(changed) + " notes or the name changed by key " + std::to_string(s.lastKey);
  } else if (changed == 1) {
    e = changedNoteBroken(s, w, first);
  }
  // A new name needs a new picture of the disk, or a later failed save would be compared with the
  // content of the old file.
  if (s.melody.fileName != w.fileName) w.disk = onDisk(s.melody.fileName);
  if (e.empty() && isOneOf(s.lastKey, kSaveKeys)) e = savedBroken(s, w);
  // Nothing has been saved under the new name, so the edits are unsaved as soon as one note
  // counts.
  if (s.lastKey == kChangeFileKey) w.saved.clear();
  // The watch moves on after each check, so the next one sees the changes of a single key.
  std::memcpy(w.notes, s.melody.notes, sizeof w.notes);
  w.fileName = s.melody.fileName;
  return e;
}

std::string tuneditDocumentBroken(const tunedit::EditorState& s, const TuneditWatch& w, const DocumentState& d) {
  // Unsaved means that the bytes differ, not that a key was pressed: a note raised and brought
  // back to its saved fields counts as saved again.
  return documentBroken(d, s.melody.fileName, countingRecords(s) != w.saved, "document", "edits");
}

int driveTunedit(Feed& feed, const std::vector<std::string>& args, uint64_t seed, const std::string& faults) {
  auto s = std::make_unique<tunedit::EditorState>();
  // The watch is new for each run, so its first check primes it from the melody this run has
  // loaded.
  auto w = std::make_unique<TuneditWatch>();
  tunedit::EditorState* state = s.get();
  TuneditWatch* watch = w.get();
  std::vector<std::string> commandLine{"tunedit"};
  commandLine.insert(commandLine.end(), args.begin(), args.end());
  const auto check = [state, watch] {
    std::string e = tuneditBroken(*state, *watch);
    return e.empty() ? tuneditDocumentBroken(*state, *watch, documentState()) : e;
  };
  startDriven(feed, check, commandLine, seed, faults);
  return runDriven([state] { return tunedit::runEditor(*state); });
}

}  // namespace drive
