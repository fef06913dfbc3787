// The melody editor driven in-process by key bytes, its invariants checked
// before every key against what the table held before the last command.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/drive/checking_backend.h"
#include "tunedit/editor_state.h"

namespace drive {

// The table and name as the previous check saw them.
struct TuneditWatch {
  bool primed = false;
  melody::NoteRecord notes[melody::kNoteSlots + 1] = {};
  std::string fileName;
  std::optional<std::string> disk;  // what the file of that name holds, if it exists
  std::string saved;                // the counting notes' records as the last save (or the start) left them
};

// "" or what is wrong: currentNote 1..600, editMode 0 or 1, the message on
// display; at most the current note changed by a command, and a value or row
// it changed within its limits (a value loaded beyond them may only come
// closer), or copied from the note before; a change of file gives a fresh
// table; a save leaves the file holding exactly the counting notes, and one
// that failed says so and leaves the file as it was.
std::string tuneditBroken(const tunedit::EditorState& s, TuneditWatch& w);

// "" or what is wrong with what the platform was last told of the document
// (after tuneditBroken has seen the same turn): the melody's file name, and
// unsaved exactly when a save would write other records than the last save
// (or the start) left.
std::string tuneditDocumentBroken(const tunedit::EditorState& s, const TuneditWatch& w, const DocumentState& d);

// Runs tunedit with these arguments on a fresh record from feed.next until it
// ends or the bytes run out; returns its exit status (3 when they ran out).
// faults: injected into the file and printer layers, as KT_FAULT takes them.
int driveTunedit(Feed& feed, const std::vector<std::string>& args, uint64_t seed, const std::string& faults = "");

}  // namespace drive
