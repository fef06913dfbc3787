#include "tunedit/recovery.h"

#include <string>

#include "platform/platform.h"

namespace tunedit {

namespace {

bool sameNote(const melody::NoteRecord& a, const melody::NoteRecord& b) {
  return a.frequency == b.frequency && a.duration == b.duration && a.frequencyRow == b.frequencyRow &&
         a.durationRow == b.durationRow;
}

// The slot of the next counting note from slot on, or past the last slot.
int nextCounting(const melody::NoteRecord* notes, int slot) {
  while (slot <= melody::kNoteSlots && !melody::counts(notes[slot])) ++slot;
  return slot;
}

}  // namespace

void markSaved(EditorState& s) {
  for (int n = 1; n <= melody::kNoteSlots; ++n) s.savedNotes[n] = s.melody.notes[n];
}

// Only counting notes reach the file, and only their order, not their slots:
// a change to a note that does not count is no edit.
bool hasUnsavedEdits(const EditorState& s) {
  int now = nextCounting(s.melody.notes, 1);
  int saved = nextCounting(s.savedNotes, 1);
  while (now <= melody::kNoteSlots && saved <= melody::kNoteSlots) {
    if (!sameNote(s.melody.notes[now], s.savedNotes[saved])) return true;
    now = nextCounting(s.melody.notes, now + 1);
    saved = nextCounting(s.savedNotes, saved + 1);
  }
  return (now <= melody::kNoteSlots) != (saved <= melody::kNoteSlots);
}

void recoverUnsavedEdits(const EditorState& s) {
  if (!hasUnsavedEdits(s)) return;
  const std::string& name = s.melody.fileName;
  const std::string extension = ".SND";
  // KTSONG.SND is kept as KTSONG-<time>.SND; a name cut short keeps all it has.
  const std::string stem = name.ends_with(extension) ? name.substr(0, name.size() - extension.size()) : name;
  const kt::RecoveryFile file = kt::newRecoveryFile(stem, extension);
  kt::IoError error = file.error;
  if (!error && file.path.empty()) return;
  if (!error) error = melody::saveMelodyAs(s.melody, file.path);
  if (error) {
    kt::errorLine("the unsaved edits of " + kt::shownText(name) + " could not be kept: " + error.text);
  } else {
    kt::errorLine("the unsaved edits of " + kt::shownText(name) + " are kept in " + file.path);
  }
}

bool keepUnsavedEdits(const EditorState& s, const std::string& path) {
  return hasUnsavedEdits(s) && !melody::saveMelodyAs(s.melody, path);
}

}  // namespace tunedit
