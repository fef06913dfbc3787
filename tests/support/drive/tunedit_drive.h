// The melody editor driven in-process by key bytes, its invariants checked
// before every key against what the table held before the last command.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/drive/checking_backend.h"
#include "tunedit/editor_state.h"

namespace drive {

using NoteTable = std::vector<melody::NoteRecord>;  // slots 0..600, as the editor's table

// A model of the changes that can be taken back: each the table before and
// after it, with the current note then.
struct WatchedChange {
  NoteTable before, after;
  int16_t noteBefore = 1, noteAfter = 1;
};

// The table and name as the previous check saw them, and the model of undo.
struct TuneditWatch {
  bool primed = false;
  NoteTable notes;
  int16_t note = 1;  // the current note
  std::string fileName;
  std::optional<std::string> disk;  // what the file of that name holds, if it exists
  std::string saved;                // the counting notes' records as the last save (or the start) left them
  std::vector<WatchedChange> undo, redo;
  bool pressOpen = false;  // a press of the pointer is one change from pressBefore
  NoteTable pressBefore;
  int16_t pressNote = 1;
};

// "" or what is wrong: currentNote 1..600, editMode 0 or 1, the message on
// display; at most the current note changed by a key's command, and a value
// or row it changed within its limits (a value loaded beyond them may only
// come closer), or copied from the note before; an insert or a delete moving
// the notes from the current one on, or refused at a full table; the
// pointer changing only the notes it passed, each to a value within its
// limits on its scale row; Ctrl+Z and Ctrl+Y giving back exactly the table
// and current note of the model, or a beep with nothing; a change of file
// gives a fresh table; a save leaves the file holding exactly the counting
// notes, and one that failed says so and leaves the file as it was.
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

// The same with a check of the caller's after each of tunedit's own checks
// (the editor's record and the watch), for a test that follows the run.
using TuneditFollow = std::function<void(const tunedit::EditorState&, const TuneditWatch&)>;
int driveTunedit(Feed& feed, const std::vector<std::string>& args, uint64_t seed, const TuneditFollow& follow);

}  // namespace drive
